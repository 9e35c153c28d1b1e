#include "engine/ui/detail/GlyphRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>

namespace engine::ui::detail {

namespace {

// One FreeType library for every face; each face keeps it alive.
struct Library {
    FT_Library handle = nullptr;
    Library() {
        if (FT_Init_FreeType(&handle) != 0) handle = nullptr;
    }
    ~Library() {
        if (handle) FT_Done_FreeType(handle);
    }
};

std::shared_ptr<Library> SharedLibrary() {
    static std::weak_ptr<Library> shared;
    std::shared_ptr<Library> lib = shared.lock();
    if (!lib) {
        lib = std::make_shared<Library>();
        shared = lib;
    }
    return lib;
}

// Glyph ink larger than this (pixels) is refused: no real glyph at the bake size comes close.
constexpr int kMaxInk = 1024;

}  // namespace

struct GlyphRasterizer::State {
    std::shared_ptr<Library> library;
    std::vector<unsigned char> bytes;
    FT_Face face = nullptr;
    float sizeSet = -1.0f;
    ~State() {
        if (face) FT_Done_Face(face);
    }
};

GlyphRasterizer::~GlyphRasterizer() = default;

std::unique_ptr<GlyphRasterizer> GlyphRasterizer::Open(std::vector<unsigned char> bytes, std::string& why) {
    auto state = std::make_unique<State>();
    state->library = SharedLibrary();
    if (!state->library->handle) {
        why = "the font engine cannot start";
        return nullptr;
    }
    if (bytes.empty() || bytes.size() > MaxFileBytes) {
        why = bytes.empty() ? "empty file" : "file too large";
        return nullptr;
    }
    state->bytes = std::move(bytes);
    if (FT_New_Memory_Face(state->library->handle, state->bytes.data(), FT_Long(state->bytes.size()), 0, &state->face) != 0) {
        state->face = nullptr;
        why = "not a font file FreeType reads";
        return nullptr;
    }
    FT_Face face = state->face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || face->ascender - face->descender <= 0) {
        why = "no scalable outlines";
        return nullptr;
    }
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        why = "no Unicode character map";
        return nullptr;
    }
    std::unique_ptr<GlyphRasterizer> r(new GlyphRasterizer());
    r->_state = std::move(state);
    r->_unitScale = 1.0f / float(face->ascender - face->descender);
    r->_ascent = float(face->ascender) * r->_unitScale;
    r->_descent = float(face->descender) * r->_unitScale;
    r->_lineGap = std::max(0.0f, float(face->height - (face->ascender - face->descender)) * r->_unitScale);
    // A damaged file often opens and fails on its first glyphs: draw a few before accepting it.
    for (uint32_t cp : {uint32_t('A'), uint32_t('g'), uint32_t('0'), uint32_t('?')}) {
        Field probe;
        if (!r->DistanceField(cp, 48.0f, 4, probe)) {
            why = "its glyphs cannot be drawn";
            return nullptr;
        }
    }
    return r;
}

float GlyphRasterizer::Advance(uint32_t codepoint) const {
    FT_Face face = _state->face;
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(codepoint));
    if (index == 0) return 0.0f;
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0) return 0.0f;
    return float(advance) * _unitScale;
}

float GlyphRasterizer::Kerning(uint32_t left, uint32_t right) const {
    FT_Face face = _state->face;
    if (!FT_HAS_KERNING(face)) return 0.0f;
    const FT_UInt a = FT_Get_Char_Index(face, FT_ULong(left)), b = FT_Get_Char_Index(face, FT_ULong(right));
    if (a == 0 || b == 0) return 0.0f;
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(face, a, b, FT_KERNING_UNSCALED, &k) != 0) return 0.0f;
    return float(k.x) * _unitScale;
}

bool GlyphRasterizer::DistanceField(uint32_t codepoint, float pixelSize, int padding, Field& out) {
    out = Field();
    FT_Face face = _state->face;
    if (!std::isfinite(pixelSize) || pixelSize < 1.0f || pixelSize > 512.0f || padding < 1 || padding > 64) return false;
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(codepoint));
    if (index == 0) return false;
    if (_state->sizeSet != pixelSize) {
        // Pixels per em for the wanted ascent-to-descent height, in 26.6 fixed point.
        const double ppem = double(pixelSize) * double(face->units_per_EM) * double(_unitScale);
        if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(ppem * 64.0)), 72, 72) != 0) return false;
        _state->sizeSet = pixelSize;
    }
    // Light hinting keeps the outlines' shapes and snaps their heights to the pixel grid.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) != 0) return false;
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int bw = int(bm.width), bh = int(bm.rows);
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bw <= 0 || bh <= 0 || bw > kMaxInk || bh > kMaxInk ||
        bm.pitch < bw || !bm.buffer)
        return false;

    // Coverage 0..1 of every pixel of the padded field (outside the ink: 0).
    const int w = bw + 2 * padding, h = bh + 2 * padding;
    const float grayMax = bm.num_grays > 1 ? float(bm.num_grays - 1) : 255.0f;
    std::vector<float> cover(size_t(w) * size_t(h), 0.0f);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
            cover[size_t(y + padding) * size_t(w) + size_t(x + padding)] =
                std::min(1.0f, float(bm.buffer[size_t(y) * size_t(bm.pitch) + size_t(x)]) / grayMax);

    // The outline crosses a pixel of coverage c at (c - 0.5) pixels from its centre: the
    // distance from p to the outline is the least |p - q| + (0.5 - c(q)) over inked q for
    // p outside, and the least |p - q| + (c(q) - 0.5) over not fully inked q for p inside.
    const int reach = padding + 1;
    const float scale = 128.0f / float(padding);
    out.pixels.assign(size_t(w) * size_t(h), 0);
    // The offsets within reach, nearest first, with |p - q| worked out once per field.
    // A candidate q is never nearer than |p - q| - 0.5, so the search of a pixel stops at
    // the first offset that cannot beat the best found: the same field to the bit, sooner.
    struct Offset {
        int dx, dy;
        float apart;
    };
    std::vector<Offset> offsets;
    offsets.reserve(size_t(2 * reach + 1) * size_t(2 * reach + 1));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) offsets.push_back({dx, dy, std::hypot(float(dx), float(dy))});
    std::stable_sort(offsets.begin(), offsets.end(), [](const Offset& a, const Offset& b) { return a.apart < b.apart; });
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool inside = cover[size_t(y) * size_t(w) + size_t(x)] >= 0.5f;
            float best = float(reach);
            for (const Offset& o : offsets) {
                if (o.apart - 0.5f >= best) break;
                const int qx = x + o.dx, qy = y + o.dy;
                if (qx < 0 || qy < 0 || qx >= w || qy >= h) continue;
                const float c = cover[size_t(qy) * size_t(w) + size_t(qx)];
                if (inside ? c >= 1.0f : c <= 0.0f) continue;
                const float d = o.apart + (inside ? c - 0.5f : 0.5f - c);
                best = std::min(best, d);
            }
            // Past the padding, the border of the field still counts as outside.
            if (inside) best = std::min({best, float(x) + 0.5f, float(y) + 0.5f, float(w - x) - 0.5f, float(h - y) - 0.5f});
            const float value = 128.0f + (inside ? best : -best) * scale;
            out.pixels[size_t(y) * size_t(w) + size_t(x)] = static_cast<unsigned char>(std::clamp(value, 0.0f, 255.0f));
        }
    }
    out.width = w;
    out.height = h;
    out.left = face->glyph->bitmap_left - padding;
    out.top = -face->glyph->bitmap_top - padding;
    return true;
}

}  // namespace engine::ui::detail
