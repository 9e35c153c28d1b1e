// Preferences: the file "prefs.json" of the data folder, read by the preference
// store and the saved values mirrored in it.
#include "SaveFolder.h"

namespace {
fuzz::SaveFolder* g_folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Start([](const std::string& out) { fuzz::SaveFolder().WriteSeeds(out, "prefs.json"); });
    g_folder = new fuzz::SaveFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_folder->Load("prefs.json", data, size);
    return 0;
}
