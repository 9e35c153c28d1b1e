/*
 * Turns code points into metrics and into regions of a distance-field atlas. Load reads a whole
 * font file into memory and hands the bytes to a rasterizer; after that, Advance, Kerning and
 * GetGlyph ask the rasterizer once per key and answer repeats from the maps in Impl. Display and
 * Body choose installed faces through one process-wide cache. A Font whose _impl is null still
 * answers with fixed multiples of the size, so callers can measure text without a special case.
 */
#include "engine/ui/Font.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/detail/GlyphRasterizer.h"

namespace engine::ui {

// ---- UTF-8 ----------------------------------------------------------------------------------

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    // A byte yields at most one code point, so the byte count is an upper bound and the vector
    // does not regrow.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const uint8_t c = uint8_t(s[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) cp = c;
        else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0) cp = c & 0x07, extra = 3;
        else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; ok && k <= extra; ++k) {
            // The bounds test comes first, so a sequence cut off by the end of the text is
            // rejected without reading past it. For E2 82 AC, cp goes 0x2, 0x82, 0x20AC.
            if (i + k >= s.size() || (uint8_t(s[i + k]) & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3F);
        }
        // Smallest value allowed for each count of continuation bytes. It rejects overlong forms:
        // C0 80 decodes to 0 with one extra byte, which is below 0x80.
        static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Steps over the lead byte only, so a valid character right after a broken sequence
            // survives: E2 41 gives U+FFFD, then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// Writes the value as given, without a range or surrogate test, so the caller supplies a valid
// code point. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) out += char(cp);
    else if (cp < 0x800) out += char(0xC0 | (cp >> 6)), out += char(0x80 | (cp & 0x3F));
    else if (cp < 0x10000)
        out += char(0xE0 | (cp >> 12)), out += char(0x80 | ((cp >> 6) & 0x3F)), out += char(0x80 | (cp & 0x3F));
    else
        out += char(0xF0 | (cp >> 18)), out += char(0x80 | ((cp >> 12) & 0x3F)),
            out += char(0x80 | ((cp >> 6) & 0x3F)), out += char(0x80 | (cp & 0x3F));
}

// Decodes the text, so the count matches DecodeUtf8's indexes even when malformed bytes are
// replaced.
size_t Utf8Length(std::string_view text) { return DecodeUtf8(text).size(); }

// ---- Font -------------------------------------------------------------------------------------

struct Font::Impl {
    // Set in any Impl that Load attaches to a font, so the methods test _impl alone.
    std::unique_ptr<detail::GlyphRasterizer> face;
    std::unordered_map<uint32_t, Glyph> glyphs;
    std::unordered_map<uint32_t, float> advances;  // at size 1
    std::unordered_map<uint64_t, float> kerning;   // at size 1, by (left << 32 | right)
    // Shelf packing state: the next free texel and the tallest glyph in the current row. Starting
    // at 1 leaves an empty texel along the atlas edge.
    int penX = 1, penY = 1, rowHeight = 0;
    LogOnce atlasFull;
};

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Log::Fail(nullptr, "Font not found: {0}", path);
    std::vector<unsigned char> bytes;
    char chunk[1 << 16];
    // A short final read fails but still reports its bytes through gcount. A 70000-byte file
    // arrives as 65536, then 4464, then a read of 0 that ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        if (bytes.size() + size_t(in.gcount()) > detail::GlyphRasterizer::MaxFileBytes)
            return Log::Fail(nullptr, "Font file is not a usable font: {0}: file too large", path);
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    auto impl = std::make_unique<Impl>();
    std::string why;
    impl->face = detail::GlyphRasterizer::Open(std::move(bytes), why);
    if (!impl->face) return Log::Fail(nullptr, "Font file is not a usable font: {0}: {1}", path, why);
    // The constructor is private, so std::make_shared cannot be used here.
    std::shared_ptr<Font> font(new Font());
    font->_impl = std::move(impl);
    font->_path = path;
    font->_atlas = std::make_shared<UITexture>();
    font->_atlas->width = font->_atlas->height = kAtlasSize;
    font->_atlas->channels = 1;
    font->_atlas->pixels.assign(size_t(kAtlasSize) * kAtlasSize, 0);
    return font;
}

const std::vector<std::string>& Font::DisplayCandidates() {
    static const std::vector<std::string> list = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansMono-Bold.ttf",
    };
    return list;
}

const std::vector<std::string>& Font::BodyCandidates() {
    static const std::vector<std::string> list = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansMono-Regular.ttf",
    };
    return list;
}

std::shared_ptr<Font> Font::FirstLoadable(const std::vector<std::string>& candidates) {
    for (const std::string& path : candidates) {
        // Load logs a missing file, so absent candidates are probed first and skipped silently.
        std::ifstream probe(path, std::ios::binary);
        if (!probe) continue;
        if (auto f = Font::Load(path)) return f;
    }
    return nullptr;
}

namespace {

struct FontCache {
    bool searched = false;
    std::shared_ptr<Font> display, body, fallback;
    void Search() {
        if (searched) return;
        // Set before the search so that a failed search is remembered too, and its message is
        // logged once.
        searched = true;
        display = Font::FirstLoadable(Font::DisplayCandidates());
        body = Font::FirstLoadable(Font::BodyCandidates());
        if (!display && !body) Log::Error("No font found: text is measured with a fixed advance and not drawn (install fonts-dejavu-core)");
        else if (!display) Log::Error("No bold display font found: titles use the body font");
        else if (!body) Log::Error("No body font found: labels use the display font");
        // After these two lines either both faces are set or neither is, which is why AnyFontFound
        // can test body alone.
        if (!display) display = body;
        if (!body) body = display;
    }
};
FontCache& Cache() {
    static FontCache cache;
    return cache;
}
}  // namespace

// The fallback is a Font without an implementation: fixed metrics, no glyphs.
std::shared_ptr<Font> Font::Display() {
    FontCache& c = Cache();
    c.Search();
    if (c.display) return c.display;
    if (!c.fallback) c.fallback.reset(new Font());
    return c.fallback;
}

std::shared_ptr<Font> Font::Body() {
    FontCache& c = Cache();
    c.Search();
    if (c.body) return c.body;
    if (!c.fallback) c.fallback.reset(new Font());
    return c.fallback;
}

bool Font::AnyFontFound() {
    Cache().Search();
    return Cache().body != nullptr;
}

float Font::Ascent(float size) const { return _impl ? _impl->face->Ascent() * size : 0.8f * size; }
float Font::Descent(float size) const { return _impl ? _impl->face->Descent() * size : -0.2f * size; }
float Font::LineHeight(float size) const {
    if (!_impl) return 1.2f * size;
    // Descent is negative, so subtracting it adds its depth to the ascent.
    return (_impl->face->Ascent() - _impl->face->Descent() + _impl->face->LineGap()) * size;
}

float Font::Advance(uint32_t cp, float size) const {
    if (!_impl) return 0.55f * size;
    auto it = _impl->advances.find(cp);
    // _impl points to a non-const Impl, so this const method can fill the map. The stored value is
    // for size 1 and serves every size by multiplication.
    if (it == _impl->advances.end()) it = _impl->advances.emplace(cp, _impl->face->Advance(cp)).first;
    return it->second * size;
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    if (!_impl) return 0;
    // The pair is ordered: 0x41 then 0x56 gives key 0x0000004100000056, distinct from the reverse
    // pair.
    const uint64_t key = (uint64_t(left) << 32) | right;
    auto it = _impl->kerning.find(key);
    if (it == _impl->kerning.end())
        it = _impl->kerning.emplace(key, _impl->face->Kerning(left, right)).first;
    return it->second * size;
}

float Font::EdgeFor(float growPixels, float size) {
    // Display pixels are converted to baked pixels, since the field's slope is fixed at baking.
    // Growing by 2 at size 24 is 4 baked pixels, giving (128 - 4 * 21.33) / 255, about 0.17; no
    // growth gives about 0.5. The lower clamp keeps the edge above the zero that fills empty atlas
    // texels.
    const float bakedGrow = growPixels * kBakeSize / std::max(1.0f, size);
    const float onEdge = 128.0f, perPixel = 128.0f / kPadding;
    return Mathf::Clamp((onEdge - bakedGrow * perPixel) / 255.0f, 0.04f, 0.9f);
}

const Font::Glyph& Font::GetGlyph(uint32_t cp) {
    static const Glyph kNone;
    if (!_impl) return kNone;
    auto it = _impl->glyphs.find(cp);
    if (it != _impl->glyphs.end()) return it->second;
    Glyph g;
    detail::GlyphRasterizer::Field field;
    const bool inked = _impl->face->DistanceField(cp, kBakeSize, kPadding, field);
    const unsigned char* sdf = inked ? field.pixels.data() : nullptr;
    const int w = field.width, h = field.height, xoff = field.left, yoff = field.top;
    if (sdf && w > 0 && h > 0) {
        Impl& m = *_impl;
        // With penX at 1000, a glyph 30 wide needs 1031 columns including its gap, so it opens a
        // new row below the tallest glyph so far.
        if (m.penX + w + 1 > kAtlasSize) {
            m.penX = 1;
            m.penY += m.rowHeight + 1;
            m.rowHeight = 0;
        }
        if (m.penY + h + 1 > kAtlasSize) {
            // The glyph is still stored below, as not drawable, so it is not rasterized again on
            // each request.
            m.atlasFull.Error("Glyph atlas full for {0}", _path);
        } else {
            for (int y = 0; y < h; ++y)
                std::copy(sdf + y * w, sdf + (y + 1) * w,
                          _atlas->pixels.begin() + (size_t(m.penY + y) * kAtlasSize + size_t(m.penX)));
            g.drawable = true;
            g.uv0 = {float(m.penX) / kAtlasSize, float(m.penY) / kAtlasSize};
            g.uv1 = {float(m.penX + w) / kAtlasSize, float(m.penY + h) / kAtlasSize};
            // The field's offsets count downwards from the baseline, the box upwards. With yoff
            // -34 and h 40 the box runs from -6 to 34.
            g.boxMin = {float(xoff), float(-(yoff + h))};
            g.boxMax = {float(xoff + w), float(-yoff)};
            m.penX += w + 1;
            m.rowHeight = std::max(m.rowHeight, h);
            // A changed version tells the renderer to upload the atlas again.
            ++_atlas->version;
        }
    }
    // Blank glyphs are cached as well. References into an unordered_map survive rehashing, so the
    // returned one stays valid as more glyphs are added.
    return _impl->glyphs.emplace(cp, g).first->second;
}

}  // namespace engine::ui
