/*
 * Paints the interface sprites pixel by pixel on the CPU. Each painter starts from a transparent
 * image, turns the distance to a shape into antialiased coverage, and lays layers over one another
 * with Blend, so the order of the layers matters. UISkin::Default runs the painters once and wraps
 * the images as sprites that callers share.
 */
#include "engine/ui/UISkin.h"

#include <cmath>

namespace engine::ui {

namespace {

// Signed distance in pixels, negative inside. Shrinking the box by the radius and subtracting the
// radius at the end rounds the corners: with a half size of 10 and radius 4, point (10, 0) gives q
// = (4, -6) and 4 + 0 - 4 = 0, on the edge.
float RoundedBoxDistance(Vector2 p, Vector2 halfSize, float radius) {
    const Vector2 q = glm::abs(p) - halfSize + Vector2(radius);
    return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

/// Coverage of a pixel by a shape with signed distance d (negative inside).
float Cover(float d) { return Mathf::Clamp01(0.5f - d); }

// Source-over with straight alpha, so the colour sum is divided by the resulting alpha.
// Half-transparent white over opaque black gives alpha 1 and 0.5 grey; on an empty pixel the
// source colour comes through unchanged.
void Blend(ImageData& img, int x, int y, Color c) {
    if (c.a <= 0) return;
    const Color d = img.GetPixel(x, y);
    const float a = c.a + d.a * (1 - c.a);
    if (a <= 0) return;
    const Color out{(c.r * c.a + d.r * d.a * (1 - c.a)) / a, (c.g * c.a + d.g * d.a * (1 - c.a)) / a,
                    (c.b * c.a + d.b * d.a * (1 - c.a)) / a, a};
    img.SetPixel(x, y, out);
}

ImageData Blank(int w, int h) {
    ImageData img;
    img.width = w;
    img.height = h;
    img.pixels.assign(size_t(w) * size_t(h) * 4, 0);
    return img;
}

}  // namespace

ImageData SkinPainter::RoundedBox(int w, int h, float radius, float outline, float lip, float shade) {
    ImageData img = Blank(w, h);
    const Vector2 half{w * 0.5f, h * 0.5f};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // y from the top in the image; shapes use y up.
            const Vector2 p{x + 0.5f - half.x, half.y - (y + 0.5f)};
            const float outer = RoundedBoxDistance(p, half - Vector2(1), radius);
            // Soft contact shadow below the shape.
            const float shadow = RoundedBoxDistance(p + Vector2(0, 3), half - Vector2(1), radius);
            // The last factor keeps the shadow outside the shape. On the shadow's own edge the
            // alpha is 0.25 * 0.6 = 0.15, and it reaches zero 1.8 pixels further out.
            Blend(img, x, y, Color(0, 0, 0, 0.25f * Mathf::Clamp01(-shadow / 3.0f + 0.6f) * (1 - Cover(outer))));
            // Outline ring (dark), then the body; the lip is the lower band of the body.
            Blend(img, x, y, Color(0.16f, 0.16f, 0.2f, Cover(outer)));
            // The dark layer filled the whole shape, so this smaller body leaves the outline as a
            // ring. In a 96-pixel box with outline 4, the body's half size is 48 - 5 = 43.
            const Vector2 bodyHalf = half - Vector2(1 + outline);
            const float body = RoundedBoxDistance(p, bodyHalf, std::max(1.0f, radius - outline));
            const float top = (p.y + bodyHalf.y) / (2 * bodyHalf.y);  // 0 bottom .. 1 top
            float value = 1.0f - shade * (1 - top);
            if (lip > 0 && p.y < -bodyHalf.y + lip) value *= 0.68f;
            Blend(img, x, y, Color(value, value, value, Cover(body)));
            // Glossy highlight on the upper part.
            const Vector2 glossHalf{bodyHalf.x - radius * 0.35f, bodyHalf.y * 0.22f};
            const float gloss = RoundedBoxDistance(p - Vector2(0, bodyHalf.y * 0.62f), glossHalf, glossHalf.y);
            Blend(img, x, y, Color(1, 1, 1, 0.28f * Cover(gloss) * Cover(body)));
        }
    return img;
}

ImageData SkinPainter::Disc(int size, float outline, bool ringOnly) {
    ImageData img = Blank(size, size);
    const float r = size * 0.5f - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vector2 p{x + 0.5f - size * 0.5f, size * 0.5f - (y + 0.5f)};
            const float d = glm::length(p) - r;
            Blend(img, x, y, Color(0.16f, 0.16f, 0.2f, outline > 0 ? Cover(d) : 0));
            const float inner = glm::length(p) - (r - outline);
            // The shade runs from 1.0 at the top of the disc to 0.82 at the bottom.
            const float value = 1.0f - 0.18f * (0.5f - p.y / (2 * r));
            if (!ringOnly || outline <= 0) Blend(img, x, y, Color(value, value, value, Cover(inner)));
            else Blend(img, x, y, Color(1, 1, 1, Cover(inner) * 0.0f));
            if (!ringOnly) {
                const float gloss = glm::length((p - Vector2(0, r * 0.45f)) * Vector2(1, 2.2f)) - r * 0.55f;
                Blend(img, x, y, Color(1, 1, 1, 0.3f * Cover(gloss) * Cover(inner)));
            }
        }
    return img;
}

ImageData SkinPainter::CheckMark(int size) {
    ImageData img = Blank(size, size);
    // Here y runs down the image, unlike in the other painters, so b at 0.74 is the low corner of
    // the tick.
    const Vector2 a{size * 0.2f, size * 0.52f}, b{size * 0.42f, size * 0.74f}, c{size * 0.8f, size * 0.28f};
    const float thick = size * 0.09f;
    auto segment = [](Vector2 p, Vector2 s0, Vector2 s1) {
        const Vector2 d = s1 - s0;
        // Clamping t to the segment rounds its ends. The two end points must differ, or this
        // divides by zero.
        const float t = Mathf::Clamp01(glm::dot(p - s0, d) / glm::dot(d, d));
        return glm::length(p - (s0 + d * t));
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vector2 p{x + 0.5f, y + 0.5f};
            const float d = std::min(segment(p, a, b), segment(p, b, c));
            Blend(img, x, y, Color(0.16f, 0.16f, 0.2f, Cover(d - thick - 2.5f)));
            Blend(img, x, y, Color(1, 1, 1, Cover(d - thick)));
        }
    return img;
}

const UISkin& UISkin::Default() {
    // A function-local static is initialised once, even when threads race to it. The border must
    // clear the rounded corners: for the panel, 34 covers the radius of 26 plus 1 pixel of inset
    // and leaves 96 - 68 = 28 pixels to stretch.
    static const UISkin skin = [] {
        UISkin s;
        auto make = [](const ImageData& img, float border) {
            return UISprite::Whole(UITexture::FromImage(img), Vector4(border));
        };
        s.panel = make(SkinPainter::RoundedBox(96, 96, 26, 4, 0, 0.12f), 34);
        s.panelInset = make(SkinPainter::RoundedBox(64, 64, 16, 3, 0, -0.15f), 22);
        s.button = make(SkinPainter::RoundedBox(96, 96, 24, 4, 12, 0.2f), 34);
        s.buttonPressed = make(SkinPainter::RoundedBox(96, 96, 24, 4, 4, 0.05f), 34);
        s.badge = make(SkinPainter::Disc(64, 4, false), 30);
        s.barTrack = make(SkinPainter::RoundedBox(64, 40, 18, 3, 0, -0.3f), 19);
        s.barFill = make(SkinPainter::RoundedBox(64, 40, 18, 3, 0, 0.25f), 19);
        s.checkBox = make(SkinPainter::RoundedBox(72, 72, 16, 4, 6, 0.15f), 0);
        s.checkMark = make(SkinPainter::CheckMark(72), 0);
        s.knob = make(SkinPainter::Disc(72, 5, false), 0);
        s.circle = make(SkinPainter::Disc(128, 0, false), 0);
        s.ring = make(SkinPainter::Disc(128, 8, false), 0);
        return s;
    }();
    return skin;
}

}  // namespace engine::ui
