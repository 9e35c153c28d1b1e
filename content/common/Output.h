#pragma once
// Where a generator writes: files under the asset folder by resource name, each
// recorded for the manifest (resource name -> file, kind). Identical outputs are
// written once: later names with the same bytes point at the first one's file.
// Sounds are stored as Ogg Vorbis; contact sheets go outside the manifest (they
// are for review, not for the game).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/MeshData.h"
#include "engine/resources/Resources.h"

namespace content {

class Output {
public:
    /// `generator` names this generator's manifest part (manifest.d/<generator>.json).
    Output(std::string assetDir, std::string generator);
    void Picture(const std::string& name, const engine::ImageData& image);
    void Model(const std::string& name, const engine::ModelData& model);
    /// Mono samples, stored as Ogg Vorbis; the manifest records the length in frames.
    void Sound(const std::string& name, const std::vector<int16_t>& samples, int sampleRate);
    /// A contact sheet for review: sheets/<name>.png, not listed in the manifest.
    void Sheet(const std::string& name, const engine::ImageData& image);
    void Json(const std::string& name, const nlohmann::json& value);
    /// Any other file (a bundle, a sheet): `relative` includes its extension.
    void Raw(const std::string& name, const std::string& relative, const std::vector<uint8_t>& bytes, const char* kind);
    /// Writes the manifest part; returns false when any file could not be written.
    bool Finish();
    const std::string& Dir() const { return _dir; }

private:
    /// Writes (or finds the identical earlier file); returns the file that holds the bytes.
    std::string Write(const std::string& relative, const std::vector<uint8_t>& bytes, bool share = true);
    void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes);
    std::string _dir, _generator;
    std::unordered_map<std::string, std::string> _written;  // bytes -> file
    nlohmann::json _entries = nlohmann::json::object();
    bool _ok = true;
};

/// Ogg Vorbis bytes of interleaved 16-bit samples (VBR `quality` -0.1..1); the
/// stream serial comes from `name`, so the same input gives the same bytes.
std::vector<uint8_t> EncodeVorbis(const std::vector<int16_t>& samples, int sampleRate, int channels, float quality,
                                  const std::string& name);

/// Small deterministic generator (splitmix64), independent of the game's Random.
class Rng {
public:
    explicit Rng(uint64_t seed) : _s(seed) {}
    uint64_t Next() {
        uint64_t z = (_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Float() { return float(Next() >> 40) / float(1 << 24); }           ///< [0, 1)
    float Range(float a, float b) { return a + (b - a) * Float(); }
    int Int(int a, int b) { return b <= a ? a : a + int(Next() % uint64_t(b - a)); }  ///< [a, b)
private:
    uint64_t _s;
};

}  // namespace content
