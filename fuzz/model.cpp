// Models: the generated block-model format, compressed as stored or plain, decoded
// and merged into one mesh as the resource loader does for LoadMesh.
#include "FuzzSupport.h"

namespace {
void WriteSeeds(const std::string& folder) {
    int n = 0;
    // The files as stored (compressed), and inflated so the plain format is reached too.
    for (const auto& path : fuzz::SmallestAssets(".mesh", 16)) {
        const std::vector<uint8_t> file = fuzz::ReadBytes(path.string());
        fuzz::WriteSeed(folder, "model" + std::to_string(n), file);
        std::vector<uint8_t> raw;
        std::string why;
        if (engine::Resources::Inflate(file, raw, 32u << 20, why)) fuzz::WriteSeed(folder, "plain" + std::to_string(n), raw);
        ++n;
    }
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
