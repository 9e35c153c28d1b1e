/*
 * Draws anti-aliased shapes into a row-major array of float colours. Each shape method supplies a
 * signed distance function and a bounding box to Fill, which turns the distance at each pixel
 * centre into coverage and passes it to Blend. Lines, text and blitted pictures end in Blend too,
 * so later drawing composites over earlier drawing and call order decides what is on top. Pixels
 * outside the canvas are skipped, so shapes may hang over the edges. ToImage finally copies the
 * result into an engine picture.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace content {

// Reads two hex digits per channel, in either case: "#FF8000" gives 15*16+15 = 255, 8*16+0 = 128
// and 0. Alpha stays 255 when only six digits are given.
Color Hex(const char* t) {
    auto nib = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (!t || t[0] != '#') return {1, 0, 1, 1};
    const size_t n = std::strlen(t + 1);
    if (n != 6 && n != 8) return {1, 0, 1, 1};
    int v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        const int hi = nib(t[1 + 2 * i]), lo = nib(t[2 + 2 * i]);
        if (hi < 0 || lo < 0) return {1, 0, 1, 1};
        v[i] = hi * 16 + lo;
    }
    return Color::Bytes(v[0], v[1], v[2], v[3]);
}

// Alpha is mixed along with the colour, and t is not clamped, so values outside 0..1 extrapolate.
Color Mix(const Color& a, const Color& b, float t) { return a * (1 - t) + b * t; }
// Alpha is left alone. The clamp matters when brightening: 0.8 times 1.5 would be 1.2 and becomes
// 1.
Color Shade(const Color& c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f), c.a};
}

// Widening w before the multiplication keeps the pixel count from overflowing int.
Canvas::Canvas(int w, int h, Color clear) : _w(w), _h(h), _px(size_t(w) * h, clear) {}

// Overwrites the pixel, alpha included, where Blend would composite.
void Canvas::Set(int x, int y, Color c) { if (x >= 0 && y >= 0 && x < _w && y < _h) _px[size_t(y) * _w + x] = c; }
Color Canvas::Get(int x, int y) const { return (x >= 0 && y >= 0 && x < _w && y < _h) ? _px[size_t(y) * _w + x] : Color::Clear(); }

// Source-over compositing with straight (not premultiplied) alpha. Red at alpha 0.5 over opaque
// blue gives half red, half blue, alpha 1. Over a clear pixel it stays pure red at alpha 0.5,
// because the sum is divided by outA.
void Canvas::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= _w || y >= _h || coverage <= 0) return;
    Color& d = _px[size_t(y) * _w + x];
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    const float outA = a + d.a * (1 - a);
    // Both layers are fully transparent here, and dividing by outA would produce NaN.
    if (outA <= 0) { d = Color::Clear(); return; }
    d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    d.a = outA;
}

template <typename Sdf>
void Canvas::Fill(float x0, float y0, float x1, float y1, Sdf sdf, Color fill, float stroke, Color strokeColor) {
    // The margin leaves room for the stroke and the soft edge, and clipping to the canvas keeps
    // the loops short for shapes that hang outside.
    const int ix0 = std::max(0, int(std::floor(x0 - stroke - 2))), iy0 = std::max(0, int(std::floor(y0 - stroke - 2)));
    const int ix1 = std::min(_w - 1, int(std::ceil(x1 + stroke + 2))), iy1 = std::min(_h - 1, int(std::ceil(y1 + stroke + 2)));
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            const float d = sdf(Vector2(x + 0.5f, y + 0.5f));
            // A transparent fill makes the stroke a ring around the outline.
            if (stroke > 0 && fill.a <= 0) Blend(x, y, strokeColor, std::clamp(0.5f - (std::fabs(d) - stroke * 0.5f), 0.0f, 1.0f));
            else if (stroke > 0) Blend(x, y, strokeColor, std::clamp(0.5f - (d - stroke), 0.0f, 1.0f));
            // The fill goes over a stroke that was painted as the whole shape grown by its width.
            // With an opaque fill the visible outline therefore lies outside the edge, while a
            // translucent fill lets the stroke colour show through.
            Blend(x, y, fill, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

// Both radii must be non-zero, since the distance divides by them. The box uses the larger radius
// on both axes, so it holds the ellipse at any angle.
void Canvas::Ellipse(Vector2 c, Vector2 r, Color fill, float stroke, Color sc, float angle) {
    const float ca = std::cos(angle), sa = std::sin(angle), m = std::max(r.x, r.y);
    Fill(c.x - m, c.y - m, c.x + m, c.y + m, [&](Vector2 p) {
        Vector2 q = p - c;
        q = {q.x * ca + q.y * sa, -q.x * sa + q.y * ca};
        const float k = std::sqrt((q.x / r.x) * (q.x / r.x) + (q.y / r.y) * (q.y / r.y));
        // Exact for circles, an approximation otherwise. With radii 20 and 10, a point 2 pixels
        // past the long end has k = 1.1 and gets distance 1, so strokes come out wider at the long
        // ends.
        return (k - 1) * std::min(r.x, r.y);
    }, fill, stroke, sc);
}

void Canvas::Box(Vector2 mn, Vector2 mx, float radius, Color fill, float stroke, Color sc) {
    const Vector2 c = (mn + mx) * 0.5f, h = (mx - mn) * 0.5f;
    // A radius above half the shorter side would break the distance formula; clamped, the box
    // becomes a pill.
    radius = std::min({radius, h.x, h.y});
    Fill(mn.x, mn.y, mx.x, mx.y, [&](Vector2 p) {
        const Vector2 q = glm::abs(p - c) - h + Vector2(radius);
        // The first term measures distance outside the straight sides and around the corners, the
        // second is the negative depth inside.
        return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    }, fill, stroke, sc);
}

void Canvas::Polygon(const std::vector<Vector2>& pts, Color fill, float stroke, Color sc) {
    if (pts.size() < 3) return;
    Vector2 mn = pts[0], mx = pts[0];
    for (auto& p : pts) { mn = glm::min(mn, p); mx = glm::max(mx, p); }
    Fill(mn.x, mn.y, mx.x, mx.y, [&](Vector2 p) {
        float d = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vector2 a = pts[j], b = pts[i], e = b - a, w = p - a;
            // The lower bound on the divisor keeps a repeated point, whose edge has zero length,
            // from dividing by zero.
            const float t = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-6f), 0.0f, 1.0f);
            d = std::min(d, glm::length(w - e * t));
            // Even-odd test: each edge crossed by a ray toward +x flips the state. Horizontal
            // edges fail the first condition, so e.y is never zero in the division.
            if (((a.y > p.y) != (b.y > p.y)) && (p.x < a.x + (p.y - a.y) * e.x / e.y)) inside = !inside;
        }
        return inside ? -d : d;
    }, fill, stroke, sc);
}

// The distance to the segment less half the width gives the round caps. When a equals b this draws
// a disc.
void Canvas::Line(Vector2 a, Vector2 b, float width, Color color) {
    const float r = width * 0.5f;
    const Vector2 mn = glm::min(a, b) - Vector2(r), mx = glm::max(a, b) + Vector2(r);
    Fill(mn.x, mn.y, mx.x, mx.y, [&](Vector2 p) {
        const Vector2 e = b - a, w = p - a;
        const float t = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-6f), 0.0f, 1.0f);
        return glm::length(w - e * t) - r;
    }, color, 0, color);
}

void Canvas::Path(const std::vector<Vector2>& pts, float width, Color color) {
    // Segments are blended one by one, so a translucent colour builds up where they overlap at the
    // joints. A single point draws nothing.
    for (size_t i = 1; i < pts.size(); ++i) Line(pts[i - 1], pts[i], width, color);
}

ImageData Canvas::ToImage() const {
    ImageData img;
    img.width = _w;
    img.height = _h;
    img.pixels.resize(size_t(_w) * _h * 4);
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x) img.SetPixel(x, y, _px[size_t(y) * _w + x]);
    return img;
}

void Canvas::Blit(const ImageData& img, int x, int y, int w, int h) {
    if (!img.IsValid()) return;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Integer division picks the source pixel and stays in range: scaling 32 pixels to 64,
            // i = 63 reads 63*32/64 = 31.
            const Color c = img.GetPixel(i * img.width / w, j * img.height / h);
            Blend(x + i, y + j, {c.r, c.g, c.b, 1}, c.a);
        }
}

namespace {
// 5x7 glyphs, one row per byte (bit 4 = leftmost column).
struct Glyph { char c; uint8_t rows[7]; };
const Glyph kGlyphs[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
    {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
    {'J', {7, 2, 2, 2, 2, 18, 12}}, {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
    {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}}, {'T', {31, 4, 4, 4, 4, 4, 4}}, {'U', {17, 17, 17, 17, 17, 17, 14}},
    {'V', {17, 17, 17, 17, 17, 10, 4}}, {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}}, {'Z', {31, 1, 2, 4, 8, 16, 31}}, {'0', {14, 17, 19, 21, 25, 17, 14}},
    {'1', {4, 12, 4, 4, 4, 4, 14}}, {'2', {14, 17, 1, 2, 4, 8, 31}}, {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}}, {'5', {31, 16, 30, 1, 1, 17, 14}}, {'6', {6, 8, 16, 30, 17, 17, 14}},
    {'7', {31, 1, 2, 4, 8, 8, 8}}, {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'_', {0, 0, 0, 0, 0, 0, 31}}, {'-', {0, 0, 0, 14, 0, 0, 0}}, {'.', {0, 0, 0, 0, 0, 12, 12}},
    {'+', {0, 4, 4, 31, 4, 4, 0}}, {'/', {1, 1, 2, 4, 8, 16, 16}}, {'!', {4, 4, 4, 4, 4, 0, 4}},
    {'?', {14, 17, 1, 2, 4, 0, 4}}, {'x', {0, 0, 17, 10, 4, 10, 17}},
};
}  // namespace

void DrawText(Canvas& c, int x, int y, const char* text, int scale, Color color) {
    // Each character advances five columns plus one of spacing. One without a glyph, such as a
    // space, leaves an empty cell.
    for (const char* p = text; *p; ++p, x += 6 * scale) {
        char ch = *p;
        // Lowercase letters borrow the capitals, except x, which has a glyph of its own.
        if (ch >= 'a' && ch <= 'z' && ch != 'x') ch = char(ch - 'a' + 'A');
        for (const Glyph& g : kGlyphs) {
            if (g.c != ch) continue;
            for (int r = 0; r < 7; ++r)
                for (int col = 0; col < 5; ++col)
                    if (g.rows[r] & (16 >> col))
                        for (int sy = 0; sy < scale; ++sy)
                            for (int sx = 0; sx < scale; ++sx) c.Blend(x + col * scale + sx, y + r * scale + sy, color, 1);
        }
    }
}

}  // namespace content
