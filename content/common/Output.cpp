/*
 * Encodes generated pictures, models, sounds and JSON into files under the asset folder and
 * gathers one manifest entry per resource name. The typed methods pass their bytes to Write, which
 * either finds an identical earlier output or hands them to WriteFile. An entry stores the path
 * Write returns, which may belong to another name. A failed write only clears _ok and the run
 * carries on, so Finish must come last to save the gathered entries and report that flag.
 */
#include "Output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace content {

namespace fs = std::filesystem;

Output::Output(std::string assetDir, std::string generator) : _dir(std::move(assetDir)), _generator(std::move(generator)) {}

std::string Output::Write(const std::string& relative, const std::vector<uint8_t>& bytes, bool share) {
    if (share) {
        // The key is the whole content, so a match is exact. If a.png and then b.png carry the
        // same bytes, emplace keeps a.png, b.png is removed and "a.png" is returned.
        const auto [it, first] = _written.emplace(std::string(bytes.begin(), bytes.end()), relative);
        if (!first && it->second != relative) {
            // Same bytes as an earlier output: no second copy (and none left from an older build).
            std::error_code ec;
            fs::remove(fs::path(_dir) / relative, ec);
            return it->second;
        }
    }
    WriteFile(relative, bytes);
    return relative;
}

void Output::WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
    const fs::path path = fs::path(_dir) / relative;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // Unchanged files are left alone so their timestamps (and what depends on them) stay put.
    std::vector<uint8_t> old;
    {
        // The inner scope closes this reader before the same path is opened for truncation.
        std::ifstream in(path, std::ios::binary);
        if (in) old.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (old == bytes) return;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open also leaves the stream in a failed state, so one test covers both.
    if (!out) {
        std::fprintf(stderr, "content: could not write %s\n", path.string().c_str());
        _ok = false;
    }
}

void Output::Picture(const std::string& name, const engine::ImageData& image) {
    _entries[name] = {{"file", Write(name + ".png", engine::Resources::EncodePng(image))}, {"kind", "texture"}};
}

void Output::Model(const std::string& name, const engine::ModelData& model) {
    _entries[name] = {{"file", Write(name + ".mesh", engine::Resources::Compress(engine::Resources::EncodeModel(model)))}, {"kind", "model"}};
}

void Output::Sound(const std::string& name, const std::vector<int16_t>& samples, int sampleRate) {
    // Synthesized effects and loops: quality 0.3 keeps them clean at a tenth of PCM.
    const std::string file = Write(name + ".ogg", EncodeVorbis(samples, sampleRate, 1, 0.3f, name));
    // One channel was encoded, so the sample count equals the frame count.
    _entries[name] = {{"file", file}, {"kind", "sound"}, {"frames", samples.size()}, {"rate", sampleRate}};
    std::error_code ec;
    fs::remove(fs::path(_dir) / (name + ".wav"), ec);  // PCM left by older builds
}

void Output::Json(const std::string& name, const nlohmann::json& value) {
    const std::string text = value.dump(1);
    _entries[name] = {{"file", Write(name + ".json", std::vector<uint8_t>(text.begin(), text.end()))}, {"kind", "json"}};
}

void Output::Raw(const std::string& name, const std::string& relative, const std::vector<uint8_t>& bytes, const char* kind) {
    _entries[name] = {{"file", Write(relative, bytes)}, {"kind", kind}};
}

void Output::Sheet(const std::string& name, const engine::ImageData& image) {
    // Bypasses Write so that no resource entry can end up pointing at a sheet.
    WriteFile("sheets/" + name + ".png", engine::Resources::EncodePng(image));
}

bool Output::Finish() {
    const std::string text = _entries.dump(1);
    WriteFile("manifest.d/" + _generator + ".json", std::vector<uint8_t>(text.begin(), text.end()));
    // Read after the manifest is written, so that its failure counts too.
    return _ok;
}

}  // namespace content
