// Sounds: WAV bytes through both readers of the game, the resource decoder and
// the audio clip loader.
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
    const std::vector<uint8_t> bytes(data, data + size);
    engine::SoundClip clip;
    engine::Resources::DecodeWav(bytes, clip, "fuzz input");
    engine::AudioClip::FromWavBytes(bytes, "fuzz input");
    return 0;
}
