#include "game/ui/menu/WheelArt.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "game/ui/menu/FortuneWheel.h"

namespace game {

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;

/// How much of a pixel lies inside a shape whose signed distance (pixels, negative inside) is `d`.
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

ImageData Blank(int w, int h) {
    ImageData img;
    img.width = w;
    img.height = h;
    img.pixels.assign(size_t(w) * size_t(h) * 4, 0);
    return img;
}

/// `c` over the pixel, with `c.a` as its coverage.
void Blend(ImageData& img, int x, int y, Color c) {
    if (c.a <= 0) return;
    uint8_t* p = &img.pixels[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    const float da = p[3] / 255.0f;
    const float a = c.a + da * (1 - c.a);
    auto mix = [&](int i, float v) {
        const float d = p[i] / 255.0f;
        const float out = a > 0 ? (v * c.a + d * da * (1 - c.a)) / a : 0;
        p[i] = uint8_t(std::lround(std::clamp(out, 0.0f, 1.0f) * 255));
    };
    mix(0, c.r);
    mix(1, c.g);
    mix(2, c.b);
    p[3] = uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
}

/// Pixel centre as (x right, y up) from the picture's centre, its distance and its angle
/// (degrees clockwise from the top, 0..360).
struct Polar {
    Vector2 p;
    float r, degrees;
};
Polar PolarOf(int x, int y, int size) {
    const float c = size * 0.5f;
    const Vector2 p{x + 0.5f - c, c - (y + 0.5f)};
    float a = std::atan2(p.x, p.y) * 180.0f / kPi;
    if (a < 0) a += 360.0f;
    return {p, std::sqrt(p.x * p.x + p.y * p.y), a};
}

/// Distance in pixels from the polar point to the nearest sector border line.
float BorderDistance(const Polar& q, int sectors) {
    const float span = 360.0f / float(sectors);
    // Borders sit half a sector from each centre (sector 0 is centred on the top).
    float off = std::fmod(q.degrees + span * 0.5f, span);
    off = std::min(off, span - off);
    return q.r * std::sin(off * kPi / 180.0f);
}

std::shared_ptr<ui::UISprite> Sprite(const ImageData& img) { return ui::UISprite::Whole(ui::UITexture::FromImage(img)); }

}  // namespace

Color WheelArt::SectorColor(int sector) {
    static const Color palette[] = {Color::Bytes(214, 58, 64),  Color::Bytes(236, 140, 30), Color::Bytes(222, 190, 40),
                                    Color::Bytes(60, 170, 80),  Color::Bytes(30, 160, 170), Color::Bytes(50, 100, 210),
                                    Color::Bytes(130, 70, 200), Color::Bytes(200, 70, 160)};
    const int n = int(sizeof(palette) / sizeof(palette[0]));
    return palette[((sector % n) + n) % n];
}

ImageData WheelArt::Face(int size, int sectors) {
    ImageData img = Blank(size, size);
    const float R = size * 0.5f - 1.0f;
    const float span = 360.0f / float(std::max(1, sectors));
    const Color rim = Color::Bytes(245, 196, 60), rimDark = Color::Bytes(150, 100, 20);
    const Color hub = Color::Bytes(36, 34, 60), bulb = Color::Bytes(255, 250, 210);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Polar q = PolarOf(x, y, size);
            // The rim: a dark edge round a gold band.
            Blend(img, x, y, Color(rimDark.r, rimDark.g, rimDark.b, Cover(q.r - R)));
            Blend(img, x, y, Color(rim.r, rim.g, rim.b, Cover(q.r - (R - 3))));
            // The sectors, brighter toward the rim, with white borders between them.
            const int sector = FortuneWheel::SectorAtAngle(q.degrees, sectors);
            const Color base = SectorColor(sector);
            const float shade = 0.78f + 0.22f * std::clamp(q.r / (R * kRimInner), 0.0f, 1.0f);
            const float inside = Cover(q.r - R * kRimInner);
            Blend(img, x, y, Color(base.r * shade, base.g * shade, base.b * shade, inside));
            Blend(img, x, y, Color(1, 1, 1, inside * Cover(BorderDistance(q, sectors) - 2.0f)));
            // Studs on the rim, at every border and every sector's middle.
            const float studAngle = std::round(q.degrees / (span * 0.5f)) * span * 0.5f * kPi / 180.0f;
            const Vector2 stud{std::sin(studAngle) * R * 0.95f, std::cos(studAngle) * R * 0.95f};
            const float ds = std::hypot(q.p.x - stud.x, q.p.y - stud.y) - R * 0.028f;
            Blend(img, x, y, Color(bulb.r, bulb.g, bulb.b, Cover(ds)));
            // The hub: a gold ring round a dark disc.
            Blend(img, x, y, Color(rim.r, rim.g, rim.b, Cover(q.r - R * kHubRadius)));
            Blend(img, x, y, Color(hub.r, hub.g, hub.b, Cover(q.r - (R * kHubRadius - 5))));
        }
    return img;
}

ImageData WheelArt::SectorHighlight(int size, int sectors) {
    ImageData img = Blank(size, size);
    const float R = size * 0.5f - 1.0f;
    const float span = 360.0f / float(std::max(1, sectors));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Polar q = PolarOf(x, y, size);
            const float off = std::min(q.degrees, 360.0f - q.degrees);  // from sector 0's centre
            if (off > span * 0.5f + 2.0f) continue;
            // Inside sector 0 between the hub and the rim: a bright veil with a yellow frame.
            const float radial = std::max(R * kHubRadius - q.r, q.r - R * kRimInner);
            const float side = q.r * std::sin((off - span * 0.5f) * kPi / 180.0f);
            const float d = std::max(radial, side);  // signed distance to the wedge, pixels
            const float in = Cover(d);
            if (in <= 0) continue;
            const float frame = Cover(-d - 6.0f);
            Blend(img, x, y, Color(1, 1, 0.85f, in * 0.4f));
            Blend(img, x, y, Color(1, 0.93f, 0.3f, in * (1 - frame)));
        }
    return img;
}

ImageData WheelArt::Pointer(int width) {
    const int height = int(width * 1.25f);
    ImageData img = Blank(width, height);
    // A triangle pointing down: apex at the bottom middle, base along the top.
    const Vector2 a{width * 0.5f, height - 2.0f}, b{2.0f, 2.0f}, c{width - 2.0f, 2.0f};
    auto edge = [](Vector2 p, Vector2 s, Vector2 e) {
        const Vector2 d = e - s, n = glm::normalize(Vector2(d.y, -d.x));
        return glm::dot(p - s, n);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Vector2 p{x + 0.5f, y + 0.5f};
            // Signed distance to the triangle, negative inside (a -> b -> c, rows from the top).
            const float d = std::max({edge(p, a, b), edge(p, b, c), edge(p, c, a)});
            Blend(img, x, y, Color(1, 1, 1, Cover(d)));
            Blend(img, x, y, Color::Bytes(210, 40, 50, int(255 * Cover(d + 5.0f))));
        }
    return img;
}

std::shared_ptr<ui::UISprite> WheelArt::FaceSprite(int sectors) {
    static std::map<int, std::shared_ptr<ui::UISprite>> made;
    auto& s = made[sectors];
    if (!s) s = Sprite(Face(512, sectors));
    return s;
}

std::shared_ptr<ui::UISprite> WheelArt::HighlightSprite(int sectors) {
    static std::map<int, std::shared_ptr<ui::UISprite>> made;
    auto& s = made[sectors];
    if (!s) s = Sprite(SectorHighlight(256, sectors));
    return s;
}

std::shared_ptr<ui::UISprite> WheelArt::PointerSprite() {
    static std::shared_ptr<ui::UISprite> s;
    if (!s) s = Sprite(Pointer(64));
    return s;
}

}  // namespace game
