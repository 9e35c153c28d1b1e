// Saved data: the file "data" of the data folder, read by the game's loader.
#include "SaveFolder.h"

namespace {
fuzz::SaveFolder* g_folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Start([](const std::string& out) { fuzz::SaveFolder().WriteSeeds(out, "data"); });
    g_folder = new fuzz::SaveFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_folder->Load("data", data, size);
    return 0;
}
