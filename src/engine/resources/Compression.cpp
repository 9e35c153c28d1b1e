// The compressed file container: "FFZ1", u32 raw size, u32 stream size, zlib stream.
#include <cstring>
#include <new>

#include <zlib.h>

#include "engine/resources/Resources.h"

namespace engine {

namespace {

constexpr char kMagic[4] = {'F', 'F', 'Z', '1'};
constexpr size_t kHeaderSize = 12;

void PutU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}
uint32_t GetU32(const uint8_t* at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(at[i]) << (8 * i);
    return v;
}

}  // namespace

bool Resources::IsCompressed(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= sizeof kMagic && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0;
}

std::vector<uint8_t> Resources::Compress(const std::vector<uint8_t>& raw) {
    uLongf bound = compressBound(uLong(raw.size()));
    std::vector<uint8_t> out(kHeaderSize + bound);
    // An empty input still gets a valid stream, so Inflate needs no special case.
    const int rc = compress2(out.data() + kHeaderSize, &bound, raw.empty() ? reinterpret_cast<const Bytef*>("") : raw.data(),
                             uLong(raw.size()), Z_BEST_COMPRESSION);
    if (rc != Z_OK) return {};  // only when memory runs out
    out.resize(kHeaderSize + bound);
    std::memcpy(out.data(), kMagic, sizeof kMagic);
    PutU32(out.data() + 4, uint32_t(raw.size()));
    PutU32(out.data() + 8, uint32_t(bound));
    return out;
}

bool Resources::Inflate(const std::vector<uint8_t>& packed, std::vector<uint8_t>& out, size_t maxRawBytes,
                        std::string& why) {
    out.clear();
    auto fail = [&](const char* reason) {
        why = reason;
        out.clear();
        out.shrink_to_fit();
        return false;
    };
    if (packed.size() < kHeaderSize) return fail("truncated header");
    if (!IsCompressed(packed)) return fail("not a compressed file");
    const uint32_t rawSize = GetU32(packed.data() + 4);
    const uint32_t streamSize = GetU32(packed.data() + 8);
    if (rawSize > maxRawBytes) return fail("raw size over the limit");
    if (streamSize != packed.size() - kHeaderSize)
        return fail(streamSize > packed.size() - kHeaderSize ? "truncated stream" : "trailing bytes");

    try {
        out.resize(rawSize);
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return fail("out of memory");
    z.next_in = const_cast<Bytef*>(packed.data() + kHeaderSize);
    z.avail_in = streamSize;
    // One spare byte of room: a stream longer than its header says fills it instead of
    // stopping exactly at the stated size and passing for a complete one.
    uint8_t spare = 0;
    z.next_out = rawSize ? out.data() : &spare;
    z.avail_out = rawSize;
    int rc = rawSize ? inflate(&z, Z_FINISH) : Z_BUF_ERROR;
    if (rc == Z_BUF_ERROR && z.avail_out == 0) {
        z.next_out = &spare;
        z.avail_out = 1;
        rc = inflate(&z, Z_FINISH);
    }
    const uLong produced = z.total_out;
    const uInt leftIn = z.avail_in;
    inflateEnd(&z);
    if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT) return fail("corrupt stream");
    if (rc == Z_MEM_ERROR) return fail("out of memory");
    if (produced > rawSize) return fail("stream longer than its raw size");
    if (rc != Z_STREAM_END) return fail("stream cut short");
    if (produced != rawSize) return fail("stream shorter than its raw size");
    if (leftIn != 0) return fail("trailing bytes after the stream");
    return true;
}

}  // namespace engine
