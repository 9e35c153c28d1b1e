// Sounds: WAV bytes through the audio clip loader every sound goes through.
#include "FuzzSupport.h"
#include "engine/audio/Audio.h"

namespace {
// The smallest generated sounds (mono and stereo, several rates).
void WriteSeeds(const std::string& folder) {
    int n = 0;
    for (const auto& path : fuzz::SmallestAssets(".wav", 12)) fuzz::WriteSeed(folder, "sound" + std::to_string(n++), fuzz::ReadBytes(path.string()));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Start(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::AudioClip::FromWavBytes(std::span<const uint8_t>(data, size), "fuzz input");
    return 0;
}
