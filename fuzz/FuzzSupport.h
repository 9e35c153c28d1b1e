#pragma once
// What every fuzz target shares: quiet logs, and the seeds made from the
// generated content. A target run with FLATFACE_FUZZ_SEEDS=<folder> writes its
// seeds there (reading the content under FLATFACE_ASSETS) and ends; scripts/fuzz.sh
// does that once before the first run.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace fuzz {

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Writes `bytes` as folder/name (or as the path `name` when `folder` is empty).
inline void WriteSeed(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder.empty() ? name : folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

/// Files under the asset root whose names end with `suffix`, smallest first, at most `count`.
inline std::vector<std::filesystem::path> SmallestAssets(const std::string& suffix, size_t count) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(engine::Resources::Root(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string p = it->path().string();
        if (it->is_regular_file() && p.size() >= suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::filesystem::file_size(a) < std::filesystem::file_size(b);
    });
    if (found.size() > count) found.resize(count);
    return found;
}

/// Called from LLVMFuzzerInitialize: silences the log and writes the seeds when asked.
template <typename WriteSeeds>
void Start(WriteSeeds write) {
    engine::Log::SetQuiet(true);
    if (const char* folder = std::getenv("FLATFACE_FUZZ_SEEDS")) {
        std::filesystem::create_directories(folder);
        write(std::string(folder));
        std::exit(0);
    }
}

}  // namespace fuzz
