// Nextbot picture faces: one picture per kind from its style parameters in
// assets/content/nextbots.json, animation frames for the animated kinds, the
// default player skins and a contact sheet.
//   gen_faces <source dir> <asset dir>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "Canvas.h"
#include "Output.h"

using namespace content;
using engine::Mathf::PI;

namespace {

// Side of every face and human picture in pixels. Many offsets below are plain pixel counts (brow
// heights, stroke widths, the human's boxes), so changing this alone would alter the proportions.
constexpr int kSize = 256;

// One frame's pose. Blink runs from 0 (open) to 1 (shut), jaw from 0 to 1, and wobble and roll are
// fractions of a full turn. A negative roll means the eyes don't circle and DrawFace takes the
// gaze from wobble instead.
struct Anim { float blink = 0; float jaw = 0; float wobble = 0; float roll = -1; };

// Outline of the head as a polygon around (cx, cy).
std::vector<Vector2> HeadShape(const std::string& shape, float cx, float cy, float r, float wobble) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 64; ++i) {
        const float a = 2 * PI * i / 64.0f;
        float x = std::cos(a), y = std::sin(a);
        float rx = r, ry = r;
        // Dividing by a power of the larger coordinate pushes the circle out towards a square.
        // Straight right, m is 1 and the edge lies at 0.86 r; on the diagonal m is 0.707, so the
        // corner reaches about 1.15 r and stays slightly rounded.
        if (shape == "square") { const float m = std::max(std::fabs(x), std::fabs(y)); x /= std::pow(m, 0.85f); y /= std::pow(m, 0.85f); rx = ry = r * 0.86f; }
        else if (shape == "oval") { rx = r * 0.78f; ry = r * 1.02f; }
        else if (shape == "triangle") { rx = r * (0.55f + 0.45f * (y + 1) * 0.5f) * 1.05f; ry = r; }
        else if (shape == "blob") { const float k = 1 + 0.09f * std::sin(5 * a) + 0.05f * std::cos(3 * a); rx = ry = r * k * 0.95f; }
        else if (shape == "pear") { rx = r * (0.65f + 0.35f * (y + 1) * 0.5f); ry = r; }
        else if (shape == "wide") { rx = r * 1.08f; ry = r * 0.78f; }
        else if (shape == "tall") { rx = r * 0.68f; ry = r * 1.05f; }
        // Swells and dents the outline in three places by at most a tenth. With wobble 0 the
        // factor is exactly 1, so a still face keeps its plain shape.
        const float wob = 1 + wobble * 0.1f * std::sin(3 * a + wobble * 2);
        pts.push_back({cx + x * rx * wob, cy + y * ry * wob});
    }
    return pts;
}

// How unsettling a kind is drawn, derived from its style parameters and id so
// every face keeps its own look: painted kinds get shading and grain, the rest
// stay flat but harsh.
struct Menace {
    bool painted = false;   // shaded, grainy skin instead of a flat fill
    bool sockets = true;    // dark hollows around the eyes
    bool veins = false;     // bloodshot whites
    float pupil = 0.14f;    // pupil radius as a fraction of the eye (pinpricks)
    int teeth = 12;         // teeth across a grin
    float stretch = 1.0f;   // vertical stretch of the mouth
};

// Mixes the bits of x with steps that can each be undone, so different inputs never give the same
// result. It holds no state, which is why a kind looks the same in every frame and on every run.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16; x *= 0x7feb352dU; x ^= x >> 15; x *= 0x846ca68bU; x ^= x >> 16;
    return x;
}

// Only the id feeds these choices, and a missing id counts as 0. Changing a kind's id therefore
// changes its look, while editing its other style values leaves these traits alone.
Menace MenaceFor(const nlohmann::json& k) {
    const uint32_t h = Hash(uint32_t(k.value("id", 0)) * 2654435761U + 17);
    Menace m;
    // Each trait reads the hash from a different shift so they vary separately. Painted comes up
    // for about one kind in three, pupils are 0.10, 0.13, 0.16 or 0.19, teeth run from 9 to 17,
    // stretch from 1.0 to 1.48, and about one kind in five has no sockets.
    m.painted = h % 3 == 0;
    m.veins = (h >> 3) % 2 == 0;
    m.pupil = 0.1f + float((h >> 5) % 4) * 0.03f;
    m.teeth = 9 + int((h >> 8) % 9);
    m.stretch = 1.0f + float((h >> 12) % 5) * 0.12f;
    m.sockets = (h >> 16) % 5 != 0;
    return m;
}

// A sharp tooth hanging from (x, y) (or standing on it when `up`).
void Tooth(Canvas& c, float x, float y, float w, float h, bool up, Color fill) {
    // Y grows downward, so a positive d hangs the tooth and a negative one stands it up. The tip
    // sits slightly right of the middle, which keeps the teeth from looking regular.
    const float d = up ? -h : h;
    c.Polygon({{x - w * 0.5f, y}, {x + w * 0.5f, y}, {x + w * 0.08f, y + d}}, fill, 1.5f, Hex("#2A1A10"));
}

void Eye(Canvas& c, const std::string& type, Vector2 p, float r, float blink, Vector2 look, bool left, const Menace& m,
         uint32_t seed) {
    const Color black(0, 0, 0, 1), sclera = Hex("#F4EFD8"), vein = Hex("#C0142A");
    const float open = 1 - blink;
    // A nearly shut eye is just a thick line. Returning here also spares the code below from
    // drawing ellipses squashed almost flat.
    if (open < 0.15f) { c.Line(p - Vector2(r, 0), p + Vector2(r, 0), r * 0.3f, black); return; }
    if (type == "spiral") {
        // A black hole with a pale spiral drawn into it.
        c.Ellipse(p, {r, r * open}, black, 4);
        std::vector<Vector2> s;
        // The radius grows evenly from 0 to just under 0.9 r while the angle advances 0.42 per
        // point, about three turns over 48 points. The gaze shifts the start angle, so a moving
        // look spins the spiral.
        for (int i = 0; i < 48; ++i) { const float a = i * 0.42f + look.x, rr = r * 0.9f * i / 48.0f; s.push_back(p + Vector2(std::cos(a), std::sin(a) * open) * rr); }
        c.Path(s, 3, Hex("#E8E8C8"));
        return;
    }
    if (type == "star") {
        // Empty sockets with one burning point of light.
        c.Ellipse(p, {r, r * 1.1f * open}, Hex("#050505"), 4);
        c.Circle(p + look * r * 0.3f, r * 0.13f + 1, Hex("#FFE45C"));
        c.Circle(p + look * r * 0.3f, r * 0.3f, Hex("#FFE45C") * Color(1, 1, 1, 0.25f));
        return;
    }
    if (type == "sleepy") {
        // Heavy lids over a staring pupil.
        c.Ellipse(p, {r, r * 0.8f * open}, sclera, 5);
        c.Circle(p + Vector2(look.x * r * 0.35f, r * 0.25f), r * m.pupil + 2, black);
        // The lid covers the eye from 1.1 r above its centre to 0.05 r above it. It is drawn after
        // the pupil so that it cuts off the top.
        c.Box(p - Vector2(r * 1.15f, r * 1.1f), p + Vector2(r * 1.15f, -r * 0.05f), 6, Hex("#3A2030"), 5);
        return;
    }
    const Color white = type == "angry" ? Hex("#FFD9B0") : sclera;
    c.Ellipse(p, {r, r * open}, white, 5);
    if (m.veins || type == "angry") {
        for (int i = 0; i < 6; ++i) {
            // The seed depends on the kind and the eye but not on the frame, so the veins stay in
            // place during an animation.
            const uint32_t h = Hash(seed + uint32_t(i) * 31u);
            // The remainder 0 to 627 becomes an angle from 0 to 6.27, almost a full circle; mid is
            // then shifted by up to 3 pixels each way to kink the vein.
            const float a = float(h % 628) / 100.0f;
            const Vector2 dir(std::cos(a), std::sin(a) * open);
            const Vector2 mid = p + dir * r * 0.6f + Vector2(float(h % 7) - 3.0f, float((h >> 4) % 7) - 3.0f);
            c.Path({p + dir * r * 0.95f, mid, p + dir * r * 0.35f}, 1.6f, vein);
        }
    }
    float pupil = m.pupil;
    // These three types override the pupil size derived from the id; other types keep it.
    if (type == "huge") pupil = 0.62f;  // a black well that fills the eye
    if (type == "tiny") pupil = 0.08f;
    if (type == "googly") pupil = 0.16f;
    // Bigger pupils travel less, so they stay inside the eye: at 0.62 the sideways reach is 0.29
    // r, which puts the pupil's edge at 0.91 r. At 0.1 the reach is 0.55 r.
    Vector2 off(look.x * r * (0.6f - pupil * 0.5f), look.y * r * 0.4f * open);
    // The left eye shifts right and the right eye shifts left, both towards the nose, whatever the
    // gaze.
    if (type == "crossed") off = Vector2(left ? r * 0.5f : -r * 0.5f, 0);
    const float pr = std::max(1.5f, r * pupil);
    // Only the left eye of a mismatched pair gets the coloured iris and slit; the right one falls
    // through to the plain pupil.
    if (type == "mismatched" && left) {
        c.Circle(p + off, pr * 2.6f, Hex("#B8F000"), 2, black);
        c.Ellipse(p + off, {pr * 0.6f, pr * 2.2f * open}, black);  // a slit
    } else if (type == "angry") {
        c.Circle(p + off, pr * 2.2f, Hex("#D00000"));
        c.Circle(p + off, pr, black);
    } else {
        c.Ellipse(p + off, {pr, pr * open}, black);
    }
    // Only the "huge" pupil passes this limit, so small pupils stay dead black without a
    // highlight.
    if (pupil > 0.3f) c.Circle(p + off + Vector2(-pr * 0.4f, -pr * 0.4f * open), pr * 0.18f, Color(1, 1, 1, 0.9f));
}

// Draws one of three families of mouth around m: a stitched line, a crescent, or an open hole with
// teeth. Every shape scales with w, and jaw (0 to 1) opens it. The first two families return
// early; an unknown type ends up as a plain wide oval.
void Mouth(Canvas& c, const nlohmann::json& k, Vector2 m, float w, float jaw, const Menace& me) {
    const std::string type = k.value("mouth", "grin"), teeth = k.value("teeth", "none");
    const bool tongue = k.value("tongue", false);
    const Color dark = Hex("#1A0006"), gum = Hex("#7A0C1E"), black(0, 0, 0, 1), bone = Hex("#F2E6C4"), pink = Hex("#B8384E");
    const float open = 0.3f + jaw * 0.7f;
    if (type == "zigzag" || type == "wavy") {
        // A stitched-shut slash across the face.
        std::vector<Vector2> p;
        const int n = type == "zigzag" ? 10 : 30;
        for (int i = 0; i <= n; ++i) {
            // t runs from -1 at the left corner to 1 at the right. The t * t term below lifts both
            // ends by a quarter of w, and jaw pulls down every second point.
            const float t = i / float(n) * 2 - 1;
            const float y = type == "zigzag" ? (i % 2 ? -1.0f : 1.0f) * w * 0.1f : std::sin(t * 3 * PI) * w * 0.08f;
            p.push_back(m + Vector2(t * w * 1.25f, y - w * 0.25f * t * t + w * 0.2f * jaw * (i % 2)));
        }
        // Drawn before the line so that the line and its stitches stay visible across the opening.
        if (jaw > 0.2f) c.Ellipse(m, {w * 1.0f, w * 0.3f * jaw}, dark, 4);
        c.Path(p, 7, black);
        for (int i = 1; i < 9; ++i) {
            const float x = m.x - w * 1.1f + i * w * 2.2f / 9.0f;
            c.Line({x, m.y - w * 0.22f}, {x + 4, m.y + w * 0.18f}, 3.5f, Hex("#2A1A10"));
        }
        return;
    }
    if (type == "frown" || type == "smirk") {
        // A lopsided crescent, corners dragged down (frown) or torn up one side.
        std::vector<Vector2> upper, lower;
        const float depth = w * 0.45f * me.stretch * (0.5f + jaw);
        for (int i = 0; i <= 24; ++i) {
            const float t = i / 24.0f * 2 - 1;
            // Positive bend is downward. A frown drops both corners by 0.35 w; a smirk raises the
            // right corner by 0.45 w and the left by only a fifth of that.
            const float bend = type == "frown" ? w * 0.35f * t * t : -w * 0.45f * t * t * (t > 0 ? 1.0f : 0.2f);
            upper.push_back(m + Vector2(t * w * 1.2f, bend));
            // The gap shrinks to nothing at t = -1 and 1, so upper and lower lip meet in pointed
            // corners.
            lower.push_back(m + Vector2(t * w * 1.2f, bend + depth * (1 - t * t)));
        }
        std::vector<Vector2> shape = upper;
        // The lower lip is added back to front so the outline runs once round the mouth without
        // crossing itself.
        shape.insert(shape.end(), lower.rbegin(), lower.rend());
        c.Polygon(shape, dark, 5, black);
        for (int i = 2; i < 23; i += 2) {
            const Vector2 a = upper[size_t(i)], b = lower[size_t(i)];
            // Gaps under 6 pixels, near the corners or in a nearly closed mouth, get no teeth.
            // Elsewhere the upper tooth takes 0.55 of the gap and the lower 0.4, so the tips don't
            // quite meet.
            if (b.y - a.y < 6) continue;
            Tooth(c, a.x, a.y + 1, w * 0.16f, (b.y - a.y) * 0.55f, false, bone);
            Tooth(c, b.x, b.y - 1, w * 0.14f, (b.y - a.y) * 0.4f, true, bone);
        }
        return;
    }
    // Open mouths: the grin splits the face; open, oh and scream gape.
    Vector2 r(w * 1.6f, w * 0.75f * open * me.stretch);
    if (type == "oh") r = Vector2(w * 0.55f, w * 0.6f * (0.6f + jaw) * me.stretch);
    if (type == "scream") r = Vector2(w * 0.6f, w * 1.05f * (0.6f + 0.4f * jaw) * me.stretch);
    if (type == "open") r = Vector2(w * 0.95f, w * 0.65f * open * me.stretch);
    std::vector<Vector2> shape;
    for (int i = 0; i < 64; ++i) {
        const float a = 2 * PI * i / 64.0f;
        const float x = std::cos(a) * r.x;
        // For a grin the next step flattens the upper half to a fifth and lifts the corners. The
        // sixth power keeps the lift near the ends: 0.75 w at the corner, but only about 0.09 w at
        // 45 degrees.
        float y = std::sin(a) * r.y;
        // The grin's corners curl up towards the eyes.
        if (type == "grin") y = (y < 0 ? y * 0.2f : y) - w * 0.75f * std::pow(std::fabs(std::cos(a)), 6.0f);
        shape.push_back(m + Vector2(x, y));
    }
    c.Polygon(shape, gum, 6, black);
    // The throat: a darker hollow inside the gums.
    c.Ellipse(m + Vector2(0, r.y * 0.15f), {r.x * 0.72f, r.y * 0.6f}, dark);
    if (tongue) c.Ellipse(m + Vector2(r.x * 0.15f, r.y * (0.45f + 0.3f * jaw)), {r.x * 0.3f, r.y * 0.35f}, pink, 3, black);
    if (type == "oh") {
        // A ring of teeth pointing inwards.
        const int n = me.teeth + 4;
        // Each tooth has its base at 0.92 of the opening and its tip at 0.45, leaving the middle
        // clear. Side runs at right angles to the direction from the centre and gives the base its
        // width.
        for (int i = 0; i < n; ++i) {
            const float a = 2 * PI * i / n;
            const Vector2 edge = m + Vector2(std::cos(a) * r.x * 0.92f, std::sin(a) * r.y * 0.92f);
            const Vector2 tip = m + Vector2(std::cos(a) * r.x * 0.45f, std::sin(a) * r.y * 0.45f);
            const Vector2 side(-std::sin(a) * w * 0.07f, std::cos(a) * w * 0.07f);
            c.Polygon({edge - side, edge + side, tip}, bone, 1.5f, Hex("#2A1A10"));
        }
        return;
    }
    // Rows of sharp teeth along the top and bottom of the opening.
    const int n = teeth == "none" ? me.teeth / 2 + 4 : teeth == "gap" ? me.teeth - 2 : me.teeth;
    // Uses the same 0.2 as the grin's flattened upper half, so the roots sit on the lip. Both
    // factors have to change together.
    const float top = m.y - (type == "grin" ? r.y * 0.2f : r.y) + 2;
    const float bottom = m.y + r.y - 3;
    // With teeth set to "none", n is still 8 to 12, so that setting thins the rows rather than
    // emptying them.
    for (int i = 0; i < n; ++i) {
        const float t = (i + 0.5f) / n * 2 - 1;
        // Leaves out teeth close to the middle. With 9 teeth the centre one has t = 0 and is
        // skipped, while its neighbours at 0.22 stay.
        if (teeth == "gap" && std::fabs(t) < 0.12f) continue;
        const float x = m.x + t * r.x * 0.9f;
        // Repeats the sixth-power lift of the grin's outline so that the outer teeth rise with the
        // corners.
        const float lift = type == "grin" ? w * 0.75f * std::pow(std::fabs(t * 0.95f), 6.0f) : 0.0f;
        // An upper tooth normally fills 0.46 of the opening; fangs are the second tooth from each
        // end and fill 0.8.
        float len = (bottom - top) * (teeth == "fangs" && (i == 1 || i == n - 2) ? 0.8f : 0.46f);
        if (teeth == "buck" && std::fabs(t) < 0.2f) len *= 1.8f;
        const float tw = r.x * 1.8f / n * 0.95f;
        // For oval mouths the root follows the curved edge: at t = 0.8 the square root is 0.6, so
        // the tooth starts 0.4 r.y lower than in the middle. The lower row mirrors this.
        const float rowTop = top - lift + (type == "grin" ? 0 : r.y * (1 - std::sqrt(std::max(0.0f, 1 - t * t))));
        Tooth(c, x, rowTop, tw, len, false, bone);
        const float rowBottom = bottom - (type == "grin" ? 0 : r.y * (1 - std::sqrt(std::max(0.0f, 1 - t * t))));
        // Lower teeth are shifted by half a tooth to fall between the upper ones, and are a
        // quarter shorter.
        if (teeth != "single") Tooth(c, x + tw * 0.5f, rowBottom, tw * 0.9f, len * 0.75f, true, bone);
    }
}

// Shading and grain over the head: lighter up front, darker towards the rim,
// with a noisy skin for the painted kinds. Leaves transparent pixels alone.
void PaintSkin(Canvas& c, Vector2 centre, float r, const Menace& m, uint32_t seed) {
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            Color px = c.Get(x, y);
            if (px.a <= 0.0f) continue;
            // The bright spot lies 0.35 r above the face's centre, so the forehead is lightest and
            // the chin darkest.
            const float dx = (x - centre.x) / r, dy = (y - (centre.y - r * 0.35f)) / r;
            const float d2 = dx * dx + dy * dy;
            // Brightness is 1.18 at the bright spot, 0.68 at a distance of r, and lower beyond
            // that until the clamp below.
            float f = 1.18f - 0.5f * d2;
            // Grain adds up to 0.12 either way and the slow sine blotches up to 0.06. Both depend
            // only on the position and the kind's seed, so the pattern doesn't flicker between
            // frames.
            if (m.painted) {
                // Grain in 2x2 cells keeps the texture visible on screen and the picture small on disk.
                const float n = float(Hash(seed ^ uint32_t((y / 2) * 977 + (x / 2) * 131)) % 1000) / 1000.0f - 0.5f;
                const float blotch = std::sin(x * 0.09f + seed % 7) * std::sin(y * 0.07f + seed % 5) * 0.06f;
                f += n * 0.24f + blotch;
            }
            f = std::round(std::clamp(f, 0.35f, 1.3f) * 24.0f) / 24.0f;  // banded shading compresses well
            px.r = std::clamp(px.r * f, 0.0f, 1.0f);
            px.g = std::clamp(px.g * f, 0.0f, 1.0f);
            px.b = std::clamp(px.b * f, 0.0f, 1.0f);
            c.Set(x, y, px);
        }
}

// Paints back to front, each layer covering the last: rear hair, head, front hair, skin shading,
// eyes, brows, nose, mouth, accessory. The same entry and pose give the same picture.
ImageData DrawFace(const nlohmann::json& k, const Anim& anim) {
    Canvas c(kSize, kSize);
    const Menace me = MenaceFor(k);
    const uint32_t seed = Hash(uint32_t(k.value("id", 0)) + 101u);
    // At wobble 0.25 the head is 14 pixels to the right and 6 lower. The absolute value makes it
    // dip on both swings, and wobble 0 leaves it at rest.
    const float cx = kSize * 0.5f + std::sin(anim.wobble * 2 * PI) * 14, cy = kSize * 0.54f + std::fabs(std::sin(anim.wobble * 2 * PI)) * 6;
    const float r = kSize * 0.4f;
    // Skins are pushed towards sickly, saturated extremes for contrast.
    const Color baseSkin = Hex(k.value("skin", "#FFCC99").c_str());
    // Painted kinds move a quarter of the way to a dull yellow; for the others the weight is 0 and
    // the colour stays as given.
    const Color skin = Mix(baseSkin, Hex(me.painted ? "#C8C090" : "#FFFFFF"), me.painted ? 0.25f : 0.0f);
    const Color hairC = Hex(k.value("hairColor", "#222222").c_str());
    const std::string hair = k.value("hair", "none"), acc = k.value("accessory", "none"), head = k.value("head", "round");
    const float wob = std::sin(anim.wobble * 2 * PI);
    // Hair behind the head.
    if (hair == "curly") for (int i = 0; i < 9; ++i) c.Circle({cx - r * 0.8f + i * r * 0.2f, cy - r * 0.85f + std::fabs(i - 4) * 6}, r * 0.22f, hairC, 5);
    if (hair == "bun") c.Circle({cx, cy - r * 1.05f}, r * 0.3f, hairC, 5);
    c.Polygon(HeadShape(head, cx, cy, r, wob), skin, 7);
    if (hair == "spiky") {
        std::vector<Vector2> s;
        // Eleven points alternate between the hairline at 0.7 r and tips at 1.25 r; the two points
        // after the loop close the shape along the forehead.
        for (int i = 0; i <= 10; ++i) s.push_back({cx - r * 0.8f + i * r * 0.16f, cy - r * (i % 2 ? 1.25f : 0.7f)});
        s.push_back({cx + r * 0.8f, cy - r * 0.55f});
        s.push_back({cx - r * 0.8f, cy - r * 0.55f});
        c.Polygon(s, hairC, 5);
    } else if (hair == "mohawk") {
        c.Polygon({{cx - r * 0.15f, cy - r * 0.7f}, {cx - r * 0.05f, cy - r * 1.35f}, {cx + r * 0.2f, cy - r * 1.2f}, {cx + r * 0.15f, cy - r * 0.7f}}, hairC, 5);
    } else if (hair == "bowl") {
        c.Ellipse({cx, cy - r * 0.55f}, {r * 0.9f, r * 0.5f}, hairC, 5);
        c.Box({cx - r * 0.9f, cy - r * 0.55f}, {cx + r * 0.9f, cy - r * 0.3f}, 6, hairC, 5);
    } else if (hair == "flat") {
        c.Box({cx - r * 0.75f, cy - r * 1.05f}, {cx + r * 0.75f, cy - r * 0.6f}, 8, hairC, 5);
    } else if (hair == "antenna") {
        c.Line({cx, cy - r * 0.9f}, {cx + wob * 10, cy - r * 1.35f}, 6, Color(0, 0, 0, 1));
        c.Circle({cx + wob * 10, cy - r * 1.38f}, 12, hairC, 4);
    } else if (hair == "tuft") {
        c.Path({{cx, cy - r * 0.95f}, {cx - 10, cy - r * 1.25f}, {cx + 12, cy - r * 1.3f}}, 10, hairC);
    }
    // Has to run after the hair and before the eyes: it shades everything drawn so far, and later
    // it would also darken and grain the eyes, teeth and accessories.
    PaintSkin(c, {cx, cy}, r, me, seed);
    // Eyes, sunk in dark hollows.
    const float es = k.value("eyeSize", 1.0f);
    const std::string eyes = k.value("eyes", "googly");
    const float er = r * 0.22f * es;
    const float ey = cy - r * 0.2f;
    const float blink = anim.blink;
    // With roll set, the gaze is a unit vector that circles once: 0.25 looks straight down.
    // Otherwise it moves only sideways, and the + 1 makes a still face look to the right (sin 1 is
    // about 0.84).
    const Vector2 look = anim.roll >= 0 ? Vector2(std::cos(anim.roll * 2 * PI), std::sin(anim.roll * 2 * PI))
                                        : Vector2(std::sin(anim.wobble * 2 * PI + 1), 0.0f);
    const Color hollow = Shade(skin, 0.35f) * Color(1, 1, 1, 0.75f);
    if (eyes == "cyclops") {
        if (me.sockets) c.Ellipse({cx, ey}, {er * 2.0f, er * 1.8f}, hollow);
        // The single eye always uses the "huge" style, at one and a half times the normal radius.
        Eye(c, "huge", {cx, ey}, er * 1.5f, blink, look, false, me, seed);
    } else {
        const float sx = r * 0.36f;
        const float leftR = eyes == "mismatched" ? er * 0.7f : er, rightR = eyes == "mismatched" ? er * 1.25f : er;
        // The hollows go under the eyes and are sized from each eye's own radius, so a mismatched
        // pair gets mismatched hollows.
        if (me.sockets) {
            c.Ellipse({cx - sx, ey + 2}, {leftR * 1.45f, leftR * 1.35f}, hollow, 0, Color::Black(), -0.2f);
            c.Ellipse({cx + sx, ey + 2}, {rightR * 1.45f, rightR * 1.35f}, hollow, 0, Color::Black(), 0.2f);
        }
        Eye(c, eyes, {cx - sx, ey}, leftR, blink, look, true, me, seed);
        // The offset seed gives the right eye its own set of veins.
        Eye(c, eyes, {cx + sx, ey}, rightR, blink, look, false, me, seed + 7u);
    }
    // Brows: every kind glares.
    const std::string brows = k.value("brows", "none");
    const Color browC = Shade(hairC, 0.5f);
    const float by = ey - er - 12;
    if (brows == "raised" || brows == "worried") {
        // One up, one down: a lopsided, unhinged look.
        c.Line({cx - r * 0.62f, by - 14}, {cx - r * 0.15f, by - 4}, 10, browC);
        c.Line({cx + r * 0.6f, by - 4}, {cx + r * 0.12f, by + 8}, 10, browC);
    } else if (brows == "unibrow") {
        c.Path({{cx - r * 0.62f, by - 10}, {cx, by + 10}, {cx + r * 0.62f, by - 10}}, 13, browC);
    } else if (brows == "bushy") {
        c.Ellipse({cx - r * 0.36f, by + 2}, {r * 0.24f, 11}, browC, 3, Color::Black(), 0.35f);
        c.Ellipse({cx + r * 0.36f, by + 2}, {r * 0.24f, 11}, browC, 3, Color::Black(), -0.35f);
    } else if (brows != "none") {
        // Any brow value not handled above, except "none", gets this V: outer ends 12 pixels up,
        // inner ends 10 pixels down.
        c.Line({cx - r * 0.62f, by - 12}, {cx - r * 0.1f, by + 10}, 12, browC);
        c.Line({cx + r * 0.62f, by - 12}, {cx + r * 0.1f, by + 10}, 12, browC);
    }
    // Nose: two slits.
    c.Ellipse({cx - 7, cy + r * 0.12f}, {4, 9}, Shade(skin, 0.3f), 0, Color::Black(), 0.3f);
    c.Ellipse({cx + 7, cy + r * 0.12f}, {4, 9}, Shade(skin, 0.3f), 0, Color::Black(), -0.3f);
    // Mouth.
    Mouth(c, k, {cx, cy + r * 0.5f}, r * 0.45f, anim.jaw, me);
    // Accessories on top; the sweet ones became scars and cracks.
    const Color black(0, 0, 0, 1), scar = Hex("#5A1020");
    if (acc == "glasses") {
        // Cracked lenses.
        for (float side : {-1.0f, 1.0f}) {
            const Vector2 e(cx + side * r * 0.36f, ey);
            c.Ellipse(e, {er + 8, er + 8}, Color(0.6f, 0.9f, 1, 0.18f), 5);
            c.Path({e + Vector2(-er * 0.6f, -er * 0.7f), e + Vector2(-er * 0.1f, -er * 0.1f), e + Vector2(er * 0.2f, er * 0.8f)}, 2, Color(1, 1, 1, 0.8f));
        }
        // The bridge runs between the inner rims, which lie er + 8 from each eye's centre.
        c.Line({cx - r * 0.36f + er + 8, ey}, {cx + r * 0.36f - er - 8, ey}, 5, black);
    } else if (acc == "hat") {
        c.Box({cx - r * 0.9f, cy - r * 0.95f}, {cx + r * 0.9f, cy - r * 0.8f}, 4, Hex("#1A1A22"), 4);
        c.Box({cx - r * 0.55f, cy - r * 1.5f}, {cx + r * 0.55f, cy - r * 0.85f}, 6, Hex("#1A1A22"), 4);
        c.Box({cx - r * 0.55f, cy - r * 1.0f}, {cx + r * 0.55f, cy - r * 0.88f}, 0, Hex("#6A0010"));
    } else if (acc == "bow" || acc == "blush") {
        // A stitched scar down one cheek.
        const float side = acc == "bow" ? 1.0f : -1.0f;
        const Vector2 a(cx + side * r * 0.45f, cy - r * 0.05f), b(cx + side * r * 0.72f, cy + r * 0.55f);
        c.Line(a, b, 5, scar);
        for (int i = 1; i < 6; ++i) {
            const Vector2 p = a + (b - a) * (i / 6.0f);
            c.Line(p - Vector2(9, -3), p + Vector2(9, -3), 2.5f, black);
        }
    } else if (acc == "moustache") {
        c.Ellipse({cx - 24, cy + r * 0.3f}, {28, 9}, Shade(hairC, 0.5f), 3, black, -0.5f);
        c.Ellipse({cx + 24, cy + r * 0.3f}, {28, 9}, Shade(hairC, 0.5f), 3, black, 0.5f);
    } else if (acc == "earring") {
        // The fill is fully transparent, so only the grey ring shows.
        c.Circle({cx - r * 0.98f, cy + r * 0.2f}, 11, Color(0, 0, 0, 0), 5, Hex("#9A9A9A"));
    } else if (acc == "eyepatch") {
        c.Line({cx - r * 0.9f, ey - er * 1.4f}, {cx + r * 0.9f, ey + er * 0.6f}, 6, black);
        // Sits on the left eye's centre, 0.36 r from the middle like sx above, and hides the eye
        // because accessories come last.
        c.Ellipse({cx - r * 0.36f, ey}, {er * 1.1f, er * 1.05f}, black);
    } else if (acc == "crown") {
        // A ring of rusty nails driven into the scalp.
        for (int i = 0; i < 7; ++i) {
            const float x = cx - r * 0.6f + i * r * 0.2f, y = cy - r * (0.82f + 0.08f * std::sin(i * 1.7f));
            // The lean grows away from the middle nail (i = 3), which stands upright; the
            // outermost tips lean out by 6 pixels.
            c.Line({x, y + 10}, {x + (i - 3) * 2.0f, y - 28}, 5, Hex("#6B4A2A"));
            c.Circle({x, y + 10}, 4, Hex("#6A0010"));
        }
    } else if (acc == "bandana") {
        c.Box({cx - r * 0.85f, cy - r * 0.75f}, {cx + r * 0.85f, cy - r * 0.55f}, 5, Hex("#5A0A14"), 4);
    } else if (acc == "monocle") {
        c.Circle({cx + r * 0.36f, ey}, er + 9, Color(1, 1, 0.8f, 0.15f), 5, Hex("#6A5A20"));
        c.Line({cx + r * 0.36f, ey + er + 9}, {cx + r * 0.5f, cy + r * 0.6f}, 3, Hex("#6A5A20"));
    } else if (acc == "freckles") {
        // Cracks spreading from the brow.
        c.Path({{cx + r * 0.1f, cy - r * 0.75f}, {cx + r * 0.2f, cy - r * 0.5f}, {cx + r * 0.1f, cy - r * 0.42f}, {cx + r * 0.25f, cy - r * 0.3f}}, 3, black);
        c.Path({{cx + r * 0.2f, cy - r * 0.5f}, {cx + r * 0.38f, cy - r * 0.58f}}, 2.5f, black);
    }
    return c.ToImage();
}

// Gives the pose of one frame out of a loop. A kind other than the three handled here keeps the
// default pose, so all its frames match the still picture.
Anim FrameAnim(const std::string& kind, int frame, int frames) {
    Anim a;
    // Reaches at most (frames - 1) / frames, so the last frame doesn't repeat the first when the
    // loop restarts. Frames must be above 0, which the loop in main ensures.
    const float t = float(frame) / float(frames);
    // "blink" kinds roll their eyes round and blink once; "jaw" kinds snap: the
    // mouth flies open and shuts hard.
    if (kind == "blink") {
        a.roll = t;
        // With 8 frames only frame 4 is shut.
        a.blink = frame == frames / 2 ? 1.0f : 0.0f;
    }
    // Even frames are wide open; odd ones are almost shut and loosen slightly over the loop, from
    // about 0.07 in frame 1 of 8 to 0.18 in frame 7.
    if (kind == "jaw") a.jaw = frame % 2 == 0 ? 1.0f : 0.05f + 0.15f * t;
    if (kind == "wobble") { a.wobble = t; a.jaw = 0.3f; }
    return a;
}

// A human skin's front picture: a blocky body in its colours.
ImageData HumanPicture(const nlohmann::json& h) {
    Canvas c(kSize, kSize);
    const Color skin = Hex(h.value("skin", "#F2C18D").c_str()), shirt = Hex(h.value("shirt", "#E63946").c_str());
    const Color pants = Hex(h.value("pants", "#1D3557").c_str()), hair = Hex(h.value("hair", "#222222").c_str());
    // Order matters where boxes overlap: the hair covers the top of the head, and the hands cover
    // the ends of the sleeves.
    c.Box({98, 30}, {158, 90}, 6, skin, 5);
    c.Box({98, 24}, {158, 44}, 4, hair, 5);
    c.Box({112, 56}, {122, 66}, 2, Color(0, 0, 0, 1));
    c.Box({134, 56}, {144, 66}, 2, Color(0, 0, 0, 1));
    c.Box({90, 92}, {166, 160}, 6, shirt, 5);
    c.Box({66, 94}, {88, 156}, 6, shirt, 5);
    c.Box({168, 94}, {190, 156}, 6, shirt, 5);
    c.Box({66, 150}, {88, 168}, 6, skin, 5);
    c.Box({168, 150}, {190, 168}, 6, skin, 5);
    c.Box({92, 160}, {126, 236}, 6, pants, 5);
    c.Box({130, 160}, {164, 236}, 6, pants, 5);
    return c.ToImage();
}

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream f(path);
    // With exceptions turned off, a missing file or broken JSON comes back as a discarded value.
    // Callers must test is_discarded before using the result.
    nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
    if (j.is_discarded()) std::fprintf(stderr, "gen_faces: cannot read %s\n", path.c_str());
    return j;
}

}  // namespace

// Returns 2 for missing arguments, 1 when an input can't be read, "kinds" is absent or an output
// fails, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 3) { std::fprintf(stderr, "usage: gen_faces <source dir> <asset dir>\n"); return 2; }
    const std::string src = argv[1];
    Output out(argv[2], "faces");
    const nlohmann::json roster = ReadJson(src + "/assets/content/nextbots.json");
    const nlohmann::json skins = ReadJson(src + "/assets/content/skins.json");
    if (roster.is_discarded() || skins.is_discarded() || !roster.contains("kinds")) return 1;
    std::vector<ImageData> previews;
    std::vector<std::vector<ImageData>> animated;
    for (const auto& k : roster["kinds"]) {
        const int id = k.value("id", 0);
        const std::string base = "Textures/Nextbots/Nextbot_" + std::to_string(id);
        ImageData still = DrawFace(k, Anim{});
        out.Picture(base, still);
        previews.push_back(still);
        const int frames = k.value("frames", 0);
        // A row is added only for kinds with frames, so back() in the loop below belongs to the
        // current kind, and still kinds leave no empty row on the second sheet.
        if (frames > 0) animated.emplace_back();
        for (int f = 0; f < frames; ++f) {
            animated.back().push_back(DrawFace(k, FrameAnim(k.value("animation", "blink"), f, frames)));
            out.Picture(base + "_" + std::to_string(f), animated.back().back());
        }
    }
    for (const auto& h : skins["Human"]) out.Picture(h.value("texture", "Textures/Skins/Human_0"), HumanPicture(h));
    out.Picture("Textures/Skins/HumanDefault", HumanPicture(skins["Human"][0]));
    out.Picture("Textures/Skins/NextbotDefault", previews.front());

    // Contact sheet: every kind with its id.
    const int cols = 8, cell = 128;
    // Rounds up, so 17 pictures take 3 rows.
    const int rows = int((previews.size() + cols - 1) / cols);
    Canvas sheet(cols * cell, rows * (cell + 14), Hex("#404850"));
    for (size_t i = 0; i < previews.size(); ++i) {
        // Each row has 14 extra pixels for the label: picture 10 goes to column 2, row 1, at x =
        // 256 and y = 142.
        const int x = int(i % cols) * cell, y = int(i / cols) * (cell + 14);
        sheet.Blit(previews[i], x, y, cell, cell);
        // The number printed is the picture's position in the roster, counted from 0.
        DrawText(sheet, x + 4, y + cell + 2, std::to_string(i).c_str(), 1, Color(1, 1, 1, 1));
    }
    out.Sheet("faces", sheet.ToImage());
    // Animated kinds: one row of frames each.
    const int small = 96;
    Canvas frames(8 * small, int(animated.size()) * small, Hex("#404850"));
    // The sheet has room for 8 frames per kind; later ones are left off here but were already
    // written as pictures.
    for (size_t r = 0; r < animated.size(); ++r)
        for (size_t f = 0; f < animated[r].size() && f < 8; ++f) frames.Blit(animated[r][f], int(f) * small, int(r) * small, small, small);
    out.Sheet("faces_animated", frames.ToImage());
    // Comes after the last output because Finish writes the manifest part, and its result reports
    // any earlier failed write as well.
    return out.Finish() ? 0 : 1;
}
