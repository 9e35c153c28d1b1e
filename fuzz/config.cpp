// The configuration: the game's tables read from configuration.json text.
#include "FuzzSupport.h"
#include "game/data/Configuration.h"

namespace {
void WriteSeeds(const std::string& folder) {
    // ReadBytes yields no bytes when the file cannot be opened, leaving an empty seed.
    fuzz::WriteSeed(folder, "configuration", fuzz::ReadBytes(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json"));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Start(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built from pointer and length, since the input has no terminating zero and may contain zero
    // bytes.
    game::LoadConfigurationText(std::string(reinterpret_cast<const char*>(data), size), "fuzz input");
    return 0;
}
