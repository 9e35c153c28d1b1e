// Ogg Vorbis sounds, decoded with the reference decoder (libvorbisfile) from bytes in memory.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Read cursor over bytes the caller owns. Read and Seek keep pos between 0 and size inclusive, so
// size - pos cannot wrap below zero.
struct MemoryFile {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

// Copies whole items only, like fread. With 10 bytes left, size 4 and count 5, n is 2: 8 bytes are
// copied and the last 2 stay unread.
size_t Read(void* into, size_t size, size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    const size_t n = std::min(count, (f->size - f->pos) / size);
    std::memcpy(into, f->data + f->pos, n * size);
    f->pos += n * size;
    return n;
}

// From the end, size 100 and offset -10 give 90. Landing exactly on size is allowed; a refused
// seek leaves pos as it was.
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

bool Resources::DecodeVorbis(const std::vector<uint8_t>& bytes, SoundClip& out, const std::string& label) {
    auto fail = [&](const char* why) {
        Log::Errorf("Resources: damaged sound {0}: {1}", label, why);
        return false;
    };
    MemoryFile file{bytes.data(), bytes.size()};
    const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return fail("not an Ogg Vorbis stream");
    // Created only after a successful open, so each later return clears vf. Declared after vf and
    // file, it is destroyed before them.
    struct Closer {
        OggVorbis_File* vf;
        ~Closer() { ov_clear(vf); }
    } closer{&vf};
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || (info->channels != 1 && info->channels != 2)) return fail("only mono and stereo are read");
    if (info->rate <= 0 || info->rate > AudioClip::MaxFrequency) return fail("sample rate out of range");
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total < 0 || uint64_t(total) > AudioClip::MaxSampleFrames) return fail("length out of range");
    std::vector<int16_t> samples;
    samples.reserve(size_t(total) * size_t(info->channels));
    char buffer[8192];
    int section = 0;
    for (;;) {
        const long got = ov_read(&vf, buffer, sizeof buffer, 0 /* little-endian */, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) return fail("a damaged packet");
        // A chained stream can change format between sections, while the clip has one channel
        // count.
        if (ov_info(&vf, section)->channels != info->channels) return fail("the channel count changes");
        // ov_read counts bytes: a full 8192-byte buffer holds 4096 values, or 2048 stereo frames.
        const size_t values = size_t(got) / 2;
        if (samples.size() + values > size_t(AudioClip::MaxSampleFrames) * 2) return fail("longer than it says");
        const size_t at = samples.size();
        samples.resize(at + values);
        std::memcpy(samples.data() + at, buffer, values * 2);
    }
    if (samples.empty()) return fail("no samples");
    // Written only once everything has decoded, so a failure leaves out unchanged.
    out.sampleRate = int(info->rate);
    out.channels = info->channels;
    out.samples = std::move(samples);
    return true;
}

}  // namespace engine
