// Merges the generators' manifest parts (manifest.d/*.json) into manifest.json:
// resource name -> {file, kind}. Fails when a listed file does not exist.
//   gen_manifest <source dir> <asset dir>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3) { std::fprintf(stderr, "usage: gen_manifest <source dir> <asset dir>\n"); return 2; }
    const fs::path dir = argv[2];
    std::map<std::string, fs::path> parts;  // sorted: the same inputs give the same bytes
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir / "manifest.d", ec))
        if (e.path().extension() == ".json") parts[e.path().filename().string()] = e.path();
    nlohmann::json all = nlohmann::json::object();
    int missing = 0;
    for (const auto& [name, path] : parts) {
        std::ifstream f(path);
        const nlohmann::json part = nlohmann::json::parse(f, nullptr, false);
        if (part.is_discarded() || !part.is_object()) { std::fprintf(stderr, "gen_manifest: damaged %s\n", path.string().c_str()); return 1; }
        for (const auto& [key, value] : part.items()) {
            if (!fs::exists(dir / value.value("file", ""))) { std::fprintf(stderr, "gen_manifest: %s lists a missing file %s\n", name.c_str(), key.c_str()); ++missing; }
            all[key] = value;
        }
    }
    const std::string text = all.dump(1);
    std::ofstream(dir / "manifest.json", std::ios::binary) << text;
    std::printf("content manifest: %zu resources\n", all.size());
    return missing ? 1 : 0;
}
