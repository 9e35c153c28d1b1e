// Decoders and encoders of the asset file formats: PNG, model (.mesh), WAV, JSON.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"
#include "engine/resources/StbFailure.h"

namespace engine {

namespace {

// Converts between raw bytes and pictures, models, sounds and JSON values. Decoders work on data
// already in memory, use the label only in log messages, and return false after logging the
// reason. Encoders return the finished bytes and write no file. Writer and Reader must handle the
// model fields in exactly the same order, so a change to EncodeModel needs the same change in
// DecodeModel and a new version number. Merged relies on the part order that DecodeModel enforces.
constexpr size_t kMaxJsonBytes = 16u << 20;
constexpr int kMaxJsonDepth = 64;
constexpr uint32_t kModelVersion = 1;
constexpr uint32_t kMaxModelParts = 256;
constexpr uint32_t kMaxVertices = 1u << 20;
constexpr uint32_t kMaxIndices = 3u << 20;
// Raw size a compressed model may state: far above any generated one (the largest is
// well under 1 MiB), far below what the vertex and index caps would allow.
constexpr size_t kMaxModelBytes = 32u << 20;

// Bits of a part's flags word, telling which optional vertex arrays follow the positions; normals
// and colors without uvs give 1 + 4 = 5.
enum : uint32_t { kHasNormals = 1, kHasUvs = 2, kHasColors = 4 };

// Appends values low byte first whatever the host's byte order, so U16(0x1234) adds 0x34 and then
// 0x12.
struct Writer {
    std::vector<uint8_t> out;
    void U8(uint8_t v) { out.push_back(v); }
    void U16(uint16_t v) { U8(uint8_t(v)); U8(uint8_t(v >> 8)); }
    void U32(uint32_t v) { for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i))); }
    void I32(int32_t v) { U32(uint32_t(v)); }
    void F32(float f) { uint32_t u; std::memcpy(&u, &f, 4); U32(u); }
    void Bytes(const void* p, size_t n) { auto* b = static_cast<const uint8_t*>(p); out.insert(out.end(), b, b + n); }
};

// Reads what Writer wrote. The first read past the end clears ok for good and later reads return
// zero, so a caller can read several fields and test ok once. It keeps a reference, so the byte
// vector must outlive it.
struct Reader {
    const std::vector<uint8_t>& in;
    size_t pos = 0;
    bool ok = true;
    bool Need(size_t n) { if (!ok || in.size() - pos < n) ok = false; return ok; }
    uint8_t U8() { return Need(1) ? in[pos++] : 0; }
    uint16_t U16() { uint16_t a = U8(); return uint16_t(a | (U8() << 8)); }
    uint32_t U32() { uint32_t v = 0; for (int i = 0; i < 4; ++i) v |= uint32_t(U8()) << (8 * i); return v; }
    int32_t I32() { return int32_t(U32()); }
    float F32() { uint32_t u = U32(); float f; std::memcpy(&f, &u, 4); return f; }
};

void PngSink(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* b = static_cast<uint8_t*>(data);
    out->insert(out->end(), b, b + size);
}

}  // namespace

// Replaces out with the whole file; on failure out is left empty and the reason is logged. An
// empty file succeeds with zero bytes.
bool Resources::ReadFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    std::error_code ec;
    const auto type = std::filesystem::status(path, ec).type();
    // A directory can be opened as a stream on Linux, so the type is tested first. A missing path
    // goes on to the open below, which reports it.
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found && !ec)
        return Log::Fail(false, "Resources: {0} is not a file", path);
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f) return Log::Fail(false, "Resources: missing file {0}", path);
    const std::streamoff size = f.tellg();
    if (size < 0 || size_t(size) > maxBytes)
        return Log::Fail(false, "Resources: file {0} is too large ({1} bytes)", path, int64_t(size));
    out.resize(size_t(size));
    f.seekg(0);
    if (size > 0 && !f.read(reinterpret_cast<char*>(out.data()), size)) {
        Log::Errorf("Resources: could not read {0}", path);
        out.clear();
        return false;
    }
    return true;
}

bool Resources::DecodePng(const std::vector<uint8_t>& bytes, ImageData& out, const std::string& label) {
    int w = 0, h = 0;
    std::string why;
    bool outOfMemory = false;
    unsigned char* data = DecodePictureRgba(bytes.data(), bytes.size(), w, h, why, outOfMemory);
    if (!data) {
        if (outOfMemory)
            Log::Errorf("Resources: out of memory decoding picture {0}", label);
        else if (why == "too large")
            Log::Errorf("Resources: picture {0} is too large", label);
        else
            Log::Errorf("Resources: damaged picture {0} ({1})", label, why);
        return false;
    }
    out.width = w;
    out.height = h;
    // Four bytes per pixel, so 256 x 128 copies 131,072 bytes; widening to size_t first keeps the
    // product from overflowing int.
    out.pixels.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return true;
}

std::vector<uint8_t> Resources::EncodePng(const ImageData& image) {
    std::vector<uint8_t> out;
    if (!image.IsValid()) return out;
    // Opaque pictures are stored without their alpha channel (a quarter fewer bytes to
    // deflate); readers ask for RGBA and get alpha 255 back.
    const size_t pixels = size_t(image.width) * size_t(image.height);
    bool opaque = true;
    for (size_t i = 0; i < pixels && opaque; ++i) opaque = image.pixels[i * 4 + 3] == 255;
    std::vector<uint8_t> rgb;
    if (opaque) {
        rgb.resize(pixels * 3);
        for (size_t i = 0; i < pixels; ++i) std::memcpy(&rgb[i * 3], &image.pixels[i * 4], 3);
    }
    const int channels = opaque ? 3 : 4;
    const uint8_t* data = opaque ? rgb.data() : image.pixels.data();
    // stb picks a filter per row by a guess; one filter for the whole picture often
    // deflates smaller, so each is tried and the smallest file kept. The filter is
    // stb's one global setting, hence the lock.
    static std::mutex lock;
    std::lock_guard<std::mutex> held(lock);
    // -1 leaves the choice per row to stb, 0 to 4 force one PNG filter on all rows. On equal sizes
    // the earlier attempt stays.
    for (int filter : {-1, 0, 1, 2, 3, 4}) {
        std::vector<uint8_t> tried;
        stbi_write_force_png_filter = filter;
        stbi_write_png_to_func(PngSink, &tried, image.width, image.height, channels, data, image.width * channels);
        if (!tried.empty() && (out.empty() || tried.size() < out.size())) out.swap(tried);
    }
    stbi_write_force_png_filter = -1;
    return out;
}

// After the 12-byte header each part stores its name, parent, pivot, three counts, flags and
// arrays. The result is uncompressed, which DecodeModel accepts too.
std::vector<uint8_t> Resources::EncodeModel(const ModelData& model) {
    Writer w;
    w.Bytes("FFMD", 4);
    w.U32(kModelVersion);
    w.U32(uint32_t(model.parts.size()));
    for (const ModelPart& p : model.parts) {
        const MeshData& m = p.mesh;
        w.U16(uint16_t(p.name.size()));
        w.Bytes(p.name.data(), p.name.size());
        w.I32(p.parent);
        for (int i = 0; i < 3; ++i) w.F32(p.pivot[i]);
        uint32_t flags = 0;
        // Only the position count is stored, so a non-empty normals, uvs or colors array must have
        // one entry per position; otherwise the decoder would read what follows shifted.
        if (!m.normals.empty()) flags |= kHasNormals;
        if (!m.uvs.empty()) flags |= kHasUvs;
        if (!m.colors.empty()) flags |= kHasColors;
        w.U32(uint32_t(m.positions.size()));
        w.U32(uint32_t(m.indices.size()));
        w.U32(uint32_t(m.submeshes.size()));
        w.U32(flags);
        for (const Vector3& v : m.positions) for (int i = 0; i < 3; ++i) w.F32(v[i]);
        for (const Vector3& v : m.normals) for (int i = 0; i < 3; ++i) w.F32(v[i]);
        for (const Vector2& v : m.uvs) for (int i = 0; i < 2; ++i) w.F32(v[i]);
        for (const Color& c : m.colors) { w.F32(c.r); w.F32(c.g); w.F32(c.b); w.F32(c.a); }
        for (uint32_t i : m.indices) w.U32(i);
        for (const auto& s : m.submeshes) { w.U32(s.firstIndex); w.U32(s.indexCount); }
    }
    return w.out;
}

// Accepts plain or compressed bytes. Every failure clears the parts already decoded, so the caller
// gets a whole model or none.
bool Resources::DecodeModel(const std::vector<uint8_t>& packed, ModelData& out, const std::string& label) {
    out.parts.clear();
    auto fail = [&](const std::string& why) {
        Log::Errorf("Resources: damaged model {0} ({1})", label, why);
        out.parts.clear();
        return false;
    };
    std::vector<uint8_t> inflated;
    if (IsCompressed(packed)) {
        std::string why;
        if (!Inflate(packed, inflated, kMaxModelBytes, why)) return fail(why);
    }
    const std::vector<uint8_t>& bytes = IsCompressed(packed) ? inflated : packed;
    Reader r{bytes};
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "FFMD", 4) != 0) return fail("bad header");
    r.pos = 4;
    if (r.U32() != kModelVersion) return fail("unknown version");
    const uint32_t partCount = r.U32();
    if (partCount == 0 || partCount > kMaxModelParts) return fail("bad part count");
    out.parts.resize(partCount);
    for (uint32_t pi = 0; pi < partCount; ++pi) {
        ModelPart& p = out.parts[pi];
        const uint16_t nameLen = r.U16();
        if (!r.Need(nameLen)) return fail("truncated");
        p.name.assign(reinterpret_cast<const char*>(bytes.data() + r.pos), nameLen);
        r.pos += nameLen;
        p.parent = r.I32();
        // A parent must come earlier in the list: part 2 may name 0, 1 or -1 for none. That rules
        // out cycles and lets Merged finish in one pass.
        if (p.parent < -1 || p.parent >= int(pi)) return fail("bad parent");
        for (int i = 0; i < 3; ++i) p.pivot[i] = r.F32();
        const uint32_t vc = r.U32(), ic = r.U32(), sc = r.U32(), flags = r.U32();
        if (!r.ok) return fail("truncated");
        if (vc > kMaxVertices || ic > kMaxIndices || sc > 64 || (flags & ~7u)) return fail("bad sizes");
        size_t floatsPerVertex = 3 + ((flags & kHasNormals) ? 3 : 0) + ((flags & kHasUvs) ? 2 : 0) + ((flags & kHasColors) ? 4 : 0);
        // Checked before the arrays are sized, so a short file with large counts allocates nothing
        // for them. For 24 vertices with normals and uvs, 36 indices and one submesh it asks for
        // 24 * 8 * 4 + 36 * 4 + 8 = 920 bytes.
        if (!r.Need(size_t(vc) * floatsPerVertex * 4 + size_t(ic) * 4 + size_t(sc) * 8)) return fail("truncated");
        MeshData& m = p.mesh;
        m.positions.resize(vc);
        for (auto& v : m.positions) for (int i = 0; i < 3; ++i) v[i] = r.F32();
        if (flags & kHasNormals) { m.normals.resize(vc); for (auto& v : m.normals) for (int i = 0; i < 3; ++i) v[i] = r.F32(); }
        if (flags & kHasUvs) { m.uvs.resize(vc); for (auto& v : m.uvs) for (int i = 0; i < 2; ++i) v[i] = r.F32(); }
        if (flags & kHasColors) { m.colors.resize(vc); for (auto& c : m.colors) { c.r = r.F32(); c.g = r.F32(); c.b = r.F32(); c.a = r.F32(); } }
        m.indices.resize(ic);
        for (auto& i : m.indices) i = r.U32();
        m.submeshes.resize(sc);
        for (auto& s : m.submeshes) { s.firstIndex = r.U32(); s.indexCount = r.U32(); }
        if (!r.ok) return fail("truncated");
        if (!m.IsValid()) return fail("indices out of range");
    }
    // The parts must use up the input exactly; leftover bytes mean that counts and data disagree.
    if (r.pos != bytes.size()) return fail("trailing bytes");
    return true;
}

// Writes 16-bit PCM behind a 44-byte header. The samples are interleaved, so their number counts
// single values, not frames.
std::vector<uint8_t> Resources::EncodeWav(const std::vector<int16_t>& samples, int sampleRate, int channels) {
    Writer w;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    w.Bytes("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the samples.
    w.U32(36 + dataBytes);
    w.Bytes("WAVEfmt ", 8);
    w.U32(16);
    w.U16(1);
    w.U16(uint16_t(channels));
    w.U32(uint32_t(sampleRate));
    // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
    w.U32(uint32_t(sampleRate * channels * 2));
    w.U16(uint16_t(channels * 2));
    w.U16(16);
    w.Bytes("data", 4);
    w.U32(dataBytes);
    for (int16_t s : samples) w.U16(uint16_t(s));
    return w.out;
}

// Parses under the limits set above, 16 MiB of text and 64 levels of nesting.
bool Resources::ParseJson(const std::string& text, nlohmann::json& out, const std::string& label) {
    std::string why;
    JsonLimits limits;
    limits.maxBytes = kMaxJsonBytes;
    limits.maxDepth = kMaxJsonDepth;
    if (ParseJsonText(text, out, why, limits)) return true;
    Log::Errorf("Resources: damaged JSON {0} ({1})", label, why);
    return false;
}

// With duplicate names the lowest index wins; -1 means no such part.
int ModelData::FindPart(const std::string& name) const {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == name) return int(i);
    return -1;
}

// Flattens the parts into one mesh, moving each by the sum of the pivots up its parent chain.
MeshData ModelData::Merged() const {
    MeshData merged;
    std::vector<Vector3> world(parts.size(), Vector3(0.0f));
    for (size_t i = 0; i < parts.size(); ++i) {
        const int parent = parts[i].parent;
        // The parent's offset is already known, since it stands earlier. Pivot (0, 0.5, 0) under a
        // root at (0, 1, 0) lands at (0, 1.5, 0). A parent index that is not earlier counts as
        // none.
        world[i] = parts[i].pivot + ((parent >= 0 && size_t(parent) < i) ? world[size_t(parent)] : Vector3(0.0f));
        merged.Append(parts[i].mesh, glm::translate(Matrix4x4(1.0f), world[i]));
    }
    return merged;
}

}  // namespace engine
