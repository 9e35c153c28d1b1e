// Models: the generated block-model format, decoded and merged into one mesh as
// the resource loader does for LoadMesh.
#include "FuzzSupport.h"

namespace {
void WriteSeeds(const std::string& folder) {
    int n = 0;
    for (const auto& path : fuzz::SmallestAssets(".mesh", 16)) fuzz::WriteSeed(folder, "model" + std::to_string(n++), fuzz::ReadBytes(path.string()));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Start(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ModelData model;
    if (!engine::Resources::DecodeModel(std::vector<uint8_t>(data, data + size), model, "fuzz input")) return 0;
    (void)model.Merged();
    return 0;
}
