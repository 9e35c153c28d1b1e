// JSON resources: the capped, depth-checked parser every JSON resource goes through.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"

namespace {
void WriteSeeds(const std::string& folder) {
    int n = 0;
    // Numbered names keep equally named files from different folders from overwriting each other.
    for (const auto& path : fuzz::SmallestAssets(".json", 40)) fuzz::WriteSeed(folder, "json" + std::to_string(n++), fuzz::ReadBytes(path.string()));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Start(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc;
    // Only an accepted document is written back to text, which walks the whole parsed tree as well
    // as testing the parser.
    if (engine::Resources::ParseJson(std::string(reinterpret_cast<const char*>(data), size), doc, "fuzz input"))
        (void)doc.dump();
    return 0;
}
