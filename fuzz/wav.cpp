// Sounds: WAV bytes through the audio clip loader every sound goes through.
#include "FuzzSupport.h"
#include "engine/audio/Audio.h"
#include "engine/resources/Resources.h"

namespace {
// The smallest generated sounds (shipped as Ogg Vorbis), written back as PCM WAV.
void WriteSeeds(const std::string& folder) {
    int n = 0;
    for (const auto& path : fuzz::SmallestAssets(".ogg", 12))
        if (auto clip = engine::AudioClip::LoadVorbis(path.string()))
            fuzz::WriteSeed(folder, "sound" + std::to_string(n++),
                            engine::Resources::EncodeWav(clip->Samples(), clip->Frequency(), clip->Channels()));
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
