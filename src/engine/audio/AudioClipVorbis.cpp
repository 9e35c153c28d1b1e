// Ogg Vorbis clips, decoded with the reference decoder (libvorbisfile) from bytes in memory.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/ClipFiles.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::shared_ptr<AudioClip> Reject(const std::string& name, const char* why) { return detail::RejectClip(name, why); }

// The decoder's read position over bytes it does not own; they must outlive the decoder. Read and
// Seek keep pos <= size, so size - pos cannot wrap.
struct MemoryFile {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

// Follows fread: counts whole items, not bytes. With 10 bytes left, size 4 and count 5, it copies
// 8 bytes and returns 2.
size_t Read(void* into, size_t size, size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    const size_t n = std::min(count, (f->size - f->pos) / size);
    std::memcpy(into, f->data + f->pos, n * size);
    f->pos += n * size;
    return n;
}

// A target outside the data fails and leaves the position alone. Landing exactly on the end is
// allowed, since vorbisfile seeks there to find the stream's length.
int Seek(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(source);
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(f->pos) : int64_t(f->size);
    const int64_t to = base + offset;
    if (to < 0 || to > int64_t(f->size)) return -1;
    f->pos = size_t(to);
    return 0;
}

long Tell(void* source) { return long(static_cast<MemoryFile*>(source)->pos); }

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromVorbisBytes(std::span<const uint8_t> bytes, std::string name) {
    if (bytes.size() > MaxFileBytes) return Reject(name, "file too large");
    MemoryFile file{bytes.data(), bytes.size()};
    // The close callback is null because the bytes belong to the caller.
    const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return Reject(name, "not an Ogg Vorbis stream");
    // Declared only once the open has succeeded; from here on every return, rejections included,
    // runs ov_clear.
    struct Closer {
        OggVorbis_File* vf;
        ~Closer() { ov_clear(vf); }
    } closer{&vf};
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || (info->channels != 1 && info->channels != 2)) return Reject(name, "channels must be 1 or 2");
    if (info->rate <= 0 || info->rate > MaxFrequency) return Reject(name, "sample rate out of range");
    // The total spans all the chained streams in the file. It serves as an early limit and a
    // reservation; the loop still checks the count really decoded.
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total < 0 || uint64_t(total) > MaxSampleFrames) return Reject(name, "length out of range");
    const int channels = info->channels;
    std::vector<int16_t> samples;
    samples.reserve(size_t(total) * size_t(channels));
    char buffer[8192];
    int section = 0;
    for (;;) {
        // Asks for 2-byte signed samples. The result is a byte count that may be less than the
        // buffer, 0 at the end or negative on an error.
        const long got = ov_read(&vf, buffer, sizeof buffer, 0 /* little-endian */, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) return Reject(name, "a damaged packet");
        // A chained file can switch format between its streams, and `section` tells which one this
        // block came from. Another channel count would break the interleaving of the samples
        // gathered so far.
        const vorbis_info* now = ov_info(&vf, section);
        if (!now || now->channels != channels) return Reject(name, "the channel count changes");
        // A full buffer of 8192 bytes holds 4096 values, or 2048 stereo frames.
        const size_t values = size_t(got) / 2;
        if (samples.size() + values > size_t(MaxSampleFrames) * size_t(channels)) return Reject(name, "too long");
        const size_t at = samples.size();
        samples.resize(at + values);
        std::memcpy(samples.data() + at, buffer, values * 2);
    }
    return Create(std::move(name), std::move(samples), channels, int(info->rate));
}

std::shared_ptr<AudioClip> AudioClip::LoadVorbis(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (const char* why = detail::ReadClipFile(path, bytes)) return Reject(path, why);
    return FromVorbisBytes(bytes, path);
}

}  // namespace engine
