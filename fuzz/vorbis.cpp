// Sounds: Ogg Vorbis bytes through the audio clip decoder every shipped sound goes through.
#include "FuzzSupport.h"
#include "engine/audio/Audio.h"

namespace {
// The smallest generated sounds.
void WriteSeeds(const std::string& folder) {
    int n = 0;
    for (const auto& path : fuzz::SmallestAssets(".ogg", 12)) fuzz::WriteSeed(folder, "sound" + std::to_string(n++), fuzz::ReadBytes(path.string()));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Start(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::AudioClip::FromVorbisBytes(std::span<const uint8_t>(data, size), "fuzz input");
    return 0;
}
