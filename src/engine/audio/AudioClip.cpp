/*
 * Builds audio clips from WAV files, WAV bytes, float samples or 16-bit samples, and gives each
 * clip a device buffer on demand. LoadWav reads the file and hands its bytes to FromWavBytes,
 * which decodes them to 16-bit samples. That path and CreateFromFloats both end in Create, which
 * checks the limits before a clip is constructed. Rejected input is logged with its reason and
 * gives a null pointer, so callers must test the result.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/ClipFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Assembles the bytes lowest first, whatever the host's byte order or the pointer's alignment: 44
// AC 00 00 (hex) gives 44100.
uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

std::shared_ptr<AudioClip> Reject(const std::string& name, const char* why) { return detail::RejectClip(name, why); }
}  // namespace

std::shared_ptr<AudioClip> detail::RejectClip(const std::string& name, const char* why) {
    Log::Errorf("Audio: clip {0} rejected: {1}", name, why);
    return nullptr;
}

// Returns null on success and the reason on failure. After a failed read `out` may already be
// resized, so its contents count only on success.
const char* detail::ReadClipFile(const std::string& path, std::vector<uint8_t>& out) {
    std::error_code ec;
    // Checked first because some platforms let a stream open a folder and fail only later. The
    // error_code overload keeps the check from throwing.
    if (std::filesystem::is_directory(path, ec)) return "a folder, not a file";
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return "cannot open the file";
    const std::streamoff size = in.tellg();
    if (size < 0) return "cannot read the file";
    // Tested before the resize, so an oversized file costs no allocation.
    if (size_t(size) > AudioClip::MaxFileBytes) return "file too large";
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(out.data()), size)) return "cannot read the file";
    return nullptr;
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency)
    : _name(std::move(name)), _samples(std::move(samples)), _channels(channels), _frequency(frequency) {
    int peak = 0;
    // Widened to int because 32768, the magnitude of the lowest sample, does not fit in int16_t;
    // the min below then caps that peak at 1.
    for (int16_t v : _samples) peak = std::max(peak, std::abs(int(v)));
    _peak = std::min(1.0f, float(peak) / 32767.0f);
}

AudioClip::~AudioClip() { AudioDevice::DeleteBuffer(_buffer, _bufferEpoch); }

uint32_t AudioClip::DeviceBuffer() const {
    if (!AudioDevice::IsOpen()) return 0;
    // A buffer belongs to the epoch it was made in, so a changed epoch forces a new one. An id of
    // 0 counts as no buffer, and the next call tries again.
    if (_buffer == 0 || _bufferEpoch != AudioDevice::Epoch()) {
        _buffer = AudioDevice::MakeBuffer(*this);
        _bufferEpoch = AudioDevice::Epoch();
    }
    return _buffer;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> samples, int channels,
                                             int frequency) {
    // Must come first: the checks below divide by the channel count.
    if (channels != 1 && channels != 2) return Reject(name, "channels must be 1 or 2");
    if (frequency <= 0 || frequency > MaxFrequency) return Reject(name, "sample rate out of range");
    if (samples.empty()) return Reject(name, "no samples");
    if (samples.size() % size_t(channels) != 0) return Reject(name, "samples are not whole frames");
    if (samples.size() / size_t(channels) > MaxSampleFrames) return Reject(name, "too long");
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::CreateFromFloats(std::string name, std::span<const float> samples,
                                                       int channels, int frequency) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Clamping would let NaN through, so non-finite samples become silence, infinities
        // included. 0.5 becomes 16384, and -1 becomes -32767.
        const float v = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        pcm[i] = int16_t(std::lround(v * 32767.0f));
    }
    return Create(std::move(name), std::move(pcm), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::span<const uint8_t> bytes, std::string name) {
    if (bytes.size() > MaxFileBytes) return Reject(name, "file too large");
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Reject(name, "no RIFF/WAVE header");
    int channels = 0, frequency = 0, bits = 0;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataBytes = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const size_t size = ReadU32(chunk + 4);
        // Compares with the bytes left, which the loop condition keeps from wrapping below zero;
        // adding the size to the position could overflow a 32-bit size_t.
        if (size > bytes.size() - pos - 8) return Reject(name, "a chunk runs past the end of the file");
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return Reject(name, "format chunk too short");
            uint16_t tag = ReadU16(body);
            channels = ReadU16(body + 2);
            frequency = int(ReadU32(body + 4));
            const int blockAlign = ReadU16(body + 12);
            bits = ReadU16(body + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
            if (tag == 0xFFFE && size >= 40) tag = ReadU16(body + 24);
            // An extensible header shorter than 40 bytes keeps its 0xFFFE tag and is refused here.
            if (tag != 1) return Reject(name, "not PCM");
            if (channels != 1 && channels != 2) return Reject(name, "channels must be 1 or 2");
            if (bits != 8 && bits != 16) return Reject(name, "bits per sample must be 8 or 16");
            // A rate too big for int has turned negative in the conversion, so the lower bound
            // catches it.
            if (frequency <= 0 || frequency > MaxFrequency) return Reject(name, "sample rate out of range");
            // Decoding assumes tightly packed samples, so 16-bit stereo must state 4 bytes.
            if (blockAlign != channels * bits / 8) return Reject(name, "block alignment does not match the format");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = body;
            dataBytes = size;
            break;
        }
        // A 5-byte chunk advances 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    // Also guards the division below, since without a format frameBytes would be 0.
    if (!haveFormat) return Reject(name, "no format chunk before the data");
    if (!data) return Reject(name, "no data chunk");
    const size_t frameBytes = size_t(channels) * size_t(bits / 8);
    // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames.
    const size_t frames = dataBytes / frameBytes;
    if (frames == 0) return Reject(name, "no samples");
    if (frames > MaxSampleFrames) return Reject(name, "too long");
    std::vector<int16_t> pcm(frames * size_t(channels));
    if (bits == 16) {
        for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(ReadU16(data + 2 * i));
    } else {
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t((int(data[i]) - 128) << 8);
    }
    return Create(std::move(name), std::move(pcm), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (const char* why = detail::ReadClipFile(path, bytes)) return Reject(path, why);
    return FromWavBytes(bytes, path);
}

}  // namespace engine
