#include "Output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace content {

namespace fs = std::filesystem;

Output::Output(std::string assetDir, std::string generator) : _dir(std::move(assetDir)), _generator(std::move(generator)) {}

void Output::Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    const fs::path path = fs::path(_dir) / relative;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // Unchanged files are left alone so their timestamps (and what depends on them) stay put.
    std::vector<uint8_t> old;
    {
        std::ifstream in(path, std::ios::binary);
        if (in) old.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (old == bytes) return;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "content: could not write %s\n", path.string().c_str());
        _ok = false;
    }
}

void Output::Picture(const std::string& name, const engine::ImageData& image) {
    Write(name + ".png", engine::Resources::EncodePng(image));
    _entries[name] = {{"file", name + ".png"}, {"kind", "texture"}};
}

void Output::Model(const std::string& name, const engine::ModelData& model) {
    Write(name + ".mesh", engine::Resources::EncodeModel(model));
    _entries[name] = {{"file", name + ".mesh"}, {"kind", "model"}};
}

void Output::Sound(const std::string& name, const std::vector<int16_t>& samples, int sampleRate) {
    Write(name + ".wav", engine::Resources::EncodeWav(samples, sampleRate, 1));
    _entries[name] = {{"file", name + ".wav"}, {"kind", "sound"}};
}

void Output::Json(const std::string& name, const nlohmann::json& value) {
    const std::string text = value.dump(1);
    Write(name + ".json", std::vector<uint8_t>(text.begin(), text.end()));
    _entries[name] = {{"file", name + ".json"}, {"kind", "json"}};
}

void Output::Raw(const std::string& name, const std::string& relative, const std::vector<uint8_t>& bytes, const char* kind) {
    Write(relative, bytes);
    _entries[name] = {{"file", relative}, {"kind", kind}};
}

bool Output::Finish() {
    const std::string text = _entries.dump(1);
    Write("manifest.d/" + _generator + ".json", std::vector<uint8_t>(text.begin(), text.end()));
    return _ok;
}

}  // namespace content
