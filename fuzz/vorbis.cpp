// Sounds: Ogg Vorbis bytes through the audio clip decoder every shipped sound goes through.
//
// The leak check stays on for every input the decoder opens: everything the reader does after
// a successful open (decoding, the checks that reject, the close on every way out) must free
// what it made. It is off only while an open fails. libvorbisfile 1.3.7 (Debian 12) loses the
// serial number list, info and comment of a chained stream's link when a later link of the
// chain is damaged (_bisect_forward_serialno returns without freeing its locals; reported
// upstream as xiph/vorbis issue 125). The open then fails and the library has already cleared
// everything it keeps in the OggVorbis_File: the reader holds nothing to free, and no call of
// the public interface reaches the lost blocks.
#include <sanitizer/lsan_interface.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "FuzzSupport.h"
#include "engine/audio/Audio.h"

namespace {
// The smallest generated sounds, and two of them chained (a stream of two links).
void WriteSeeds(const std::string& folder) {
    int n = 0;
    std::vector<uint8_t> chained;
    for (const auto& path : fuzz::SmallestAssets(".ogg", 12)) {
        const std::vector<uint8_t> bytes = fuzz::ReadBytes(path.string());
        if (n < 2) chained.insert(chained.end(), bytes.begin(), bytes.end());
        fuzz::WriteSeed(folder, "sound" + std::to_string(n++), bytes);
    }
    fuzz::WriteSeed(folder, "chained", chained);
}

struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

size_t Read(void* into, size_t size, size_t count, void* source) {
    auto* b = static_cast<Bytes*>(source);
    if (size == 0) return 0;
    const size_t n = std::min(count, (b->size - b->pos) / size);
    std::memcpy(into, b->data + b->pos, n * size);
    b->pos += n * size;
    return n;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
    auto* b = static_cast<Bytes*>(source);
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(b->pos) : int64_t(b->size);
    const int64_t to = base + offset;
    if (to < 0 || to > int64_t(b->size)) return -1;
    b->pos = size_t(to);
    return 0;
}

long Tell(void* source) { return long(static_cast<Bytes*>(source)->pos); }

// Whether libvorbisfile opens the bytes (a probe outside the leak check, closed when it opened).
bool Opens(const uint8_t* data, size_t size) {
    __lsan::ScopedDisabler unchecked;
    Bytes bytes{data, size};
    OggVorbis_File vf;
    if (ov_open_callbacks(&bytes, &vf, nullptr, 0, ov_callbacks{Read, Seek, nullptr, Tell}) != 0) return false;
    ov_clear(&vf);
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Start(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    if (Opens(data, size)) {
        engine::AudioClip::FromVorbisBytes(input, "fuzz input");
    } else {
        // The reader rejects it at the open; what the failed open loses is the library's.
        __lsan::ScopedDisabler unchecked;
        engine::AudioClip::FromVorbisBytes(input, "fuzz input");
    }
    return 0;
}
