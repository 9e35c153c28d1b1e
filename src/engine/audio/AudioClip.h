#pragma once
/// Sound data: 16-bit PCM samples, mono or stereo, at any rate. Clips come from
/// Ogg Vorbis files made by the content generators, PCM WAV files or straight from samples that
/// a generator synthesizes in memory. A clip never changes once made; sources
/// share it through std::shared_ptr (a playing voice keeps its clip alive).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// Limits on what a clip may hold (a damaged file never allocates past them).
    static constexpr int MaxFrequency = 192000;
    static constexpr size_t MaxFileBytes = 64u << 20;        // 64 MiB
    static constexpr size_t MaxSampleFrames = 192000u * 600;  // ten minutes at the top rate

    /// Reads a PCM WAV file (8 or 16 bits, mono or stereo, any rate up to
    /// MaxFrequency). A missing, oversized or malformed file logs one line
    /// naming the file and returns nullptr.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    /// Same, from the bytes of a WAV file; `name` names the clip and the log line.
    static std::shared_ptr<AudioClip> FromWavBytes(std::span<const uint8_t> bytes, std::string name);
    /// Reads an Ogg Vorbis file (mono or stereo, limits as above) through the
    /// reference decoder. A missing, oversized or damaged file logs one line naming
    /// the file and returns nullptr.
    static std::shared_ptr<AudioClip> LoadVorbis(const std::string& path);
    /// Same, from the bytes of an Ogg Vorbis file; `name` names the clip and the log line.
    static std::shared_ptr<AudioClip> FromVorbisBytes(std::span<const uint8_t> bytes, std::string name);
    /// A clip from interleaved 16-bit samples (frames × channels values).
    /// Bad shapes (no samples, channels not 1 or 2, a rate out of range, a count
    /// that is not a whole number of frames) log one line and return nullptr.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<int16_t> samples, int channels,
                                             int frequency);
    /// Same from floats in [-1, 1] (values outside are clipped).
    static std::shared_ptr<AudioClip> CreateFromFloats(std::string name, std::span<const float> samples,
                                                       int channels, int frequency);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    /// Seconds of sound at pitch 1.
    float Length() const { return float(double(SampleFrames()) / _frequency); }
    /// Sample frames (one value per channel each).
    size_t SampleFrames() const { return _samples.size() / size_t(_channels); }
    /// Frames per second.
    int Frequency() const { return _frequency; }
    /// 1 (mono) or 2 (stereo). Only mono clips are placed in 3D by the device.
    int Channels() const { return _channels; }
    /// Interleaved samples.
    const std::vector<int16_t>& Samples() const { return _samples; }
    /// The largest sample, 0..1 of full scale (the mix's limiter budgets with it).
    float Peak() const { return _peak; }

    /// The device's buffer for this clip (audio module only; 0 when none).
    uint32_t DeviceBuffer() const;

private:
    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency);
    std::string _name;
    std::vector<int16_t> _samples;
    int _channels = 1;
    int _frequency = 44100;
    float _peak = 0.0f;
    mutable uint32_t _buffer = 0;        // device buffer, uploaded on first play
    mutable uint32_t _bufferEpoch = 0;   // which opening of the device made it
};

}  // namespace engine
