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

constexpr int kSize = 256;

struct Anim { float blink = 0; float jaw = 0; float wobble = 0; };

// Outline of the head as a polygon around (cx, cy).
std::vector<Vector2> HeadShape(const std::string& shape, float cx, float cy, float r, float wobble) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 64; ++i) {
        const float a = 2 * PI * i / 64.0f;
        float x = std::cos(a), y = std::sin(a);
        float rx = r, ry = r;
        if (shape == "square") { const float m = std::max(std::fabs(x), std::fabs(y)); x /= std::pow(m, 0.85f); y /= std::pow(m, 0.85f); rx = ry = r * 0.86f; }
        else if (shape == "oval") { rx = r * 0.78f; ry = r * 1.02f; }
        else if (shape == "triangle") { rx = r * (0.55f + 0.45f * (y + 1) * 0.5f) * 1.05f; ry = r; }
        else if (shape == "blob") { const float k = 1 + 0.09f * std::sin(5 * a) + 0.05f * std::cos(3 * a); rx = ry = r * k * 0.95f; }
        else if (shape == "pear") { rx = r * (0.65f + 0.35f * (y + 1) * 0.5f); ry = r; }
        else if (shape == "wide") { rx = r * 1.08f; ry = r * 0.78f; }
        else if (shape == "tall") { rx = r * 0.68f; ry = r * 1.05f; }
        const float wob = 1 + wobble * 0.1f * std::sin(3 * a + wobble * 2);
        pts.push_back({cx + x * rx * wob, cy + y * ry * wob});
    }
    return pts;
}

void Eye(Canvas& c, const std::string& type, Vector2 p, float r, float blink, float look, bool left) {
    const Color white(1, 1, 1, 1), black(0, 0, 0, 1);
    const float open = 1 - blink;
    if (open < 0.15f) { c.Line(p - Vector2(r, 0), p + Vector2(r, 0), r * 0.25f, black); return; }
    if (type == "sleepy") {
        c.Ellipse(p, {r, r * 0.9f * open}, white, 5);
        c.Box(p - Vector2(r * 1.1f, r * 1.1f), p + Vector2(r * 1.1f, -r * 0.1f), 4, Hex("#00000000"));
        c.Ellipse(p + Vector2(look * r * 0.3f, r * 0.3f), {r * 0.4f, r * 0.4f * open}, black);
        c.Line(p - Vector2(r, 0), p + Vector2(r, 0), 6, black);
        return;
    }
    if (type == "spiral") {
        c.Circle(p, r, white, 5);
        std::vector<Vector2> s;
        for (int i = 0; i < 40; ++i) { const float a = i * 0.45f, rr = r * 0.85f * i / 40.0f; s.push_back(p + Vector2(std::cos(a), std::sin(a) * open) * rr); }
        c.Path(s, 4, black);
        return;
    }
    if (type == "star") {
        c.Circle(p, r, Hex("#FFF6A0"), 5);
        std::vector<Vector2> st;
        for (int i = 0; i < 10; ++i) { const float a = -PI / 2 + i * PI / 5, rr = (i % 2 ? 0.35f : 0.8f) * r; st.push_back(p + Vector2(std::cos(a) * rr, std::sin(a) * rr * open)); }
        c.Polygon(st, Hex("#FF3366"), 2);
        return;
    }
    if (type == "angry") {
        c.Ellipse(p, {r, r * 0.8f * open}, white, 5);
        c.Circle(p + Vector2(look * r * 0.25f, r * 0.1f), r * 0.42f * open + 1, Hex("#B00000"));
        c.Circle(p + Vector2(look * r * 0.25f, r * 0.1f), r * 0.2f * open + 1, black);
        return;
    }
    const float pupil = type == "tiny" ? 0.2f : type == "huge" ? 0.55f : type == "googly" ? 0.45f : 0.4f;
    c.Ellipse(p, {r, r * open}, white, 5);
    Vector2 off(look * r * 0.35f, r * 0.2f);
    if (type == "crossed") off = Vector2(left ? r * 0.45f : -r * 0.45f, 0);
    if (type == "mismatched" && left) c.Circle(p + off, r * 0.18f, black);
    else c.Ellipse(p + off, {r * pupil, r * pupil * open}, black);
    c.Circle(p + off + Vector2(-r * pupil * 0.4f, -r * pupil * 0.4f * open), r * pupil * 0.28f, white);
}

void Mouth(Canvas& c, const nlohmann::json& k, Vector2 m, float w, float jaw) {
    const std::string type = k.value("mouth", "grin"), teeth = k.value("teeth", "none");
    const bool tongue = k.value("tongue", false);
    const Color dark = Hex("#3A0010"), black(0, 0, 0, 1), white(1, 1, 1, 1), pink = Hex("#FF5C8A");
    const float open = 0.35f + jaw * 0.65f;
    // Closed mouths still talk: a dark gap opens under the lip line as the jaw drops.
    const bool closed = type == "frown" || type == "zigzag" || type == "wavy" || type == "smirk";
    if (closed && jaw > 0.15f) {
        c.Ellipse(m + Vector2(0, w * 0.25f * jaw), {w * 0.6f, w * 0.55f * jaw}, dark, 6);
        if (tongue) c.Ellipse(m + Vector2(w * 0.1f, w * 0.45f * jaw), {w * 0.25f, w * 0.2f * jaw}, pink, 3);
    }
    if (type == "frown") {
        std::vector<Vector2> p;
        for (int i = 0; i <= 20; ++i) { const float t = i / 20.0f * 2 - 1; p.push_back(m + Vector2(t * w, -w * 0.35f * (1 - t * t) + w * 0.1f)); }
        c.Path(p, 9, black);
        if (jaw > 0.3f) c.Ellipse(m + Vector2(0, w * 0.15f), {w * 0.3f, w * 0.25f * jaw}, dark, 4);
        return;
    }
    if (type == "zigzag") {
        std::vector<Vector2> p;
        for (int i = 0; i <= 8; ++i) p.push_back(m + Vector2((i / 8.0f * 2 - 1) * w, (i % 2 ? -1 : 1) * w * 0.12f * (1 + jaw)));
        c.Path(p, 8, black);
        return;
    }
    if (type == "wavy") {
        std::vector<Vector2> p;
        for (int i = 0; i <= 30; ++i) { const float t = i / 30.0f * 2 - 1; p.push_back(m + Vector2(t * w, std::sin(t * 3 * PI) * w * 0.1f)); }
        c.Path(p, 8, black);
        return;
    }
    if (type == "smirk") {
        std::vector<Vector2> p;
        for (int i = 0; i <= 20; ++i) { const float t = i / 20.0f * 2 - 1; p.push_back(m + Vector2(t * w, w * 0.25f * t * t * (t > 0 ? -1.2f : 0.3f))); }
        c.Path(p, 9, black);
        return;
    }
    // Open mouths: grin (wide D), open, oh (round), scream (tall).
    Vector2 r(w, w * 0.55f * open);
    if (type == "oh") r = Vector2(w * 0.45f, w * 0.5f * (0.6f + jaw));
    if (type == "scream") r = Vector2(w * 0.6f, w * 0.9f * (0.6f + 0.4f * jaw));
    if (type == "open") r = Vector2(w * 0.8f, w * 0.6f * open);
    std::vector<Vector2> shape;
    for (int i = 0; i < 48; ++i) {
        const float a = 2 * PI * i / 48.0f;
        float y = std::sin(a) * r.y;
        if (type == "grin" && y < 0) y *= 0.15f;  // flat top, round bottom
        shape.push_back(m + Vector2(std::cos(a) * r.x, y));
    }
    c.Polygon(shape, dark, 6, black);
    const float top = m.y - (type == "grin" ? r.y * 0.15f : r.y);
    if (teeth == "full" || teeth == "fangs") {
        const int n = teeth == "full" ? 6 : 2;
        for (int i = 0; i < n; ++i) {
            const float tx = m.x - r.x * 0.7f + (n == 1 ? 0 : i * (1.4f * r.x) / (n - 1));
            if (teeth == "fangs") c.Polygon({{tx - 9, top + 2}, {tx + 9, top + 2}, {tx, top + 26}}, white, 2);
            else c.Box({tx - r.x * 0.11f, top + 1}, {tx + r.x * 0.11f, top + r.y * 0.45f}, 3, white, 2);
        }
    } else if (teeth == "buck") {
        c.Box({m.x - 16, top}, {m.x - 1, top + 26}, 3, white, 3);
        c.Box({m.x + 1, top}, {m.x + 16, top + 26}, 3, white, 3);
    } else if (teeth == "gap") {
        c.Box({m.x - r.x * 0.7f, top}, {m.x - 8, top + r.y * 0.35f}, 3, white, 2);
        c.Box({m.x + 8, top}, {m.x + r.x * 0.7f, top + r.y * 0.35f}, 3, white, 2);
    } else if (teeth == "single") {
        c.Box({m.x + r.x * 0.2f, top}, {m.x + r.x * 0.45f, top + r.y * 0.5f}, 3, white, 2);
    }
    if (tongue) c.Ellipse(m + Vector2(r.x * 0.2f, r.y * (0.5f + 0.3f * jaw)), {r.x * 0.35f, r.y * 0.45f}, pink, 4);
}

ImageData DrawFace(const nlohmann::json& k, const Anim& anim) {
    Canvas c(kSize, kSize);
    const float cx = kSize * 0.5f + std::sin(anim.wobble * 2 * PI) * 14, cy = kSize * 0.54f + std::fabs(std::sin(anim.wobble * 2 * PI)) * 6;
    const float r = kSize * 0.4f;
    const Color skin = Hex(k.value("skin", "#FFCC99").c_str()), hairC = Hex(k.value("hairColor", "#222222").c_str());
    const std::string hair = k.value("hair", "none"), acc = k.value("accessory", "none"), head = k.value("head", "round");
    const float wob = std::sin(anim.wobble * 2 * PI);
    // Hair behind the head.
    if (hair == "curly") for (int i = 0; i < 9; ++i) c.Circle({cx - r * 0.8f + i * r * 0.2f, cy - r * 0.85f + std::fabs(i - 4) * 6}, r * 0.22f, hairC, 5);
    if (hair == "bun") c.Circle({cx, cy - r * 1.05f}, r * 0.3f, hairC, 5);
    c.Polygon(HeadShape(head, cx, cy, r, wob), skin, 7);
    // Cheek shading: a darker crescent low on the face keeps it from looking flat.
    c.Ellipse({cx, cy + r * 0.55f}, {r * 0.6f, r * 0.18f}, Shade(skin, 0.85f) * Color(1, 1, 1, 0.5f));
    if (hair == "spiky") {
        std::vector<Vector2> s;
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
    // Eyes.
    const float es = k.value("eyeSize", 1.0f);
    const std::string eyes = k.value("eyes", "googly");
    const float er = r * 0.22f * es;
    const float ey = cy - r * 0.2f;
    const float blink = anim.blink;
    const float look = std::sin(anim.wobble * 2 * PI + 1);
    if (eyes == "cyclops") Eye(c, "huge", {cx, ey}, er * 1.5f, blink, look, false);
    else {
        const float sx = r * 0.36f;
        const float leftR = eyes == "mismatched" ? er * 0.7f : er, rightR = eyes == "mismatched" ? er * 1.25f : er;
        Eye(c, eyes, {cx - sx, ey}, leftR, blink, look, true);
        Eye(c, eyes, {cx + sx, ey}, rightR, blink, look, false);
    }
    // Brows.
    const std::string brows = k.value("brows", "none");
    const Color browC = Shade(hairC, 0.8f);
    const float by = ey - er - 14;
    if (brows == "angry") { c.Line({cx - r * 0.6f, by - 10}, {cx - r * 0.12f, by + 8}, 12, browC); c.Line({cx + r * 0.6f, by - 10}, {cx + r * 0.12f, by + 8}, 12, browC); }
    else if (brows == "raised") { c.Line({cx - r * 0.55f, by - 8}, {cx - r * 0.18f, by - 16}, 10, browC); c.Line({cx + r * 0.55f, by - 8}, {cx + r * 0.18f, by - 16}, 10, browC); }
    else if (brows == "unibrow") c.Path({{cx - r * 0.6f, by}, {cx, by + 8}, {cx + r * 0.6f, by}}, 13, browC);
    else if (brows == "worried") { c.Line({cx - r * 0.55f, by + 4}, {cx - r * 0.15f, by - 10}, 10, browC); c.Line({cx + r * 0.55f, by + 4}, {cx + r * 0.15f, by - 10}, 10, browC); }
    else if (brows == "bushy") { c.Ellipse({cx - r * 0.36f, by}, {r * 0.22f, 10}, browC, 3); c.Ellipse({cx + r * 0.36f, by}, {r * 0.22f, 10}, browC, 3); }
    // Nose.
    c.Ellipse({cx + 4, cy + r * 0.12f}, {r * 0.09f, r * 0.12f}, Shade(skin, 0.8f), 4);
    // Mouth.
    Mouth(c, k, {cx, cy + r * 0.48f}, r * 0.45f, anim.jaw);
    // Accessories on top.
    const Color black(0, 0, 0, 1);
    if (acc == "glasses") { c.Circle({cx - r * 0.36f, ey}, er + 8, Color(0, 0, 0, 0), 0); c.Ellipse({cx - r * 0.36f, ey}, {er + 8, er + 8}, Color(0.6f, 0.9f, 1, 0.25f), 5); c.Ellipse({cx + r * 0.36f, ey}, {er + 8, er + 8}, Color(0.6f, 0.9f, 1, 0.25f), 5); c.Line({cx - r * 0.36f + er + 8, ey}, {cx + r * 0.36f - er - 8, ey}, 5, black); }
    else if (acc == "hat") { c.Box({cx - r * 0.9f, cy - r * 0.95f}, {cx + r * 0.9f, cy - r * 0.8f}, 4, Hex("#222244"), 4); c.Box({cx - r * 0.55f, cy - r * 1.5f}, {cx + r * 0.55f, cy - r * 0.85f}, 6, Hex("#222244"), 4); c.Box({cx - r * 0.55f, cy - r * 1.0f}, {cx + r * 0.55f, cy - r * 0.88f}, 0, Hex("#E63946")); }
    else if (acc == "bow") { c.Polygon({{cx + r * 0.3f, cy - r * 0.95f}, {cx + r * 0.75f, cy - r * 1.2f}, {cx + r * 0.75f, cy - r * 0.7f}}, Hex("#FF4FA3"), 4); c.Polygon({{cx + r * 0.3f, cy - r * 0.95f}, {cx - r * 0.1f, cy - r * 1.2f}, {cx - r * 0.1f, cy - r * 0.7f}}, Hex("#FF4FA3"), 4); c.Circle({cx + r * 0.3f, cy - r * 0.95f}, 10, Hex("#FF4FA3"), 4); }
    else if (acc == "moustache") { c.Ellipse({cx - 22, cy + r * 0.28f}, {26, 11}, Shade(hairC, 0.7f), 3, black, -0.3f); c.Ellipse({cx + 22, cy + r * 0.28f}, {26, 11}, Shade(hairC, 0.7f), 3, black, 0.3f); }
    else if (acc == "earring") { c.Circle({cx - r * 0.98f, cy + r * 0.2f}, 11, Color(0, 0, 0, 0), 5, Hex("#FFD700")); }
    else if (acc == "eyepatch") { c.Line({cx - r * 0.9f, ey - er * 1.4f}, {cx + r * 0.9f, ey + er * 0.6f}, 6, black); c.Ellipse({cx - r * 0.36f, ey}, {er * 1.05f, er * 1.0f}, black); }
    else if (acc == "crown") { c.Polygon({{cx - r * 0.5f, cy - r * 0.85f}, {cx - r * 0.55f, cy - r * 1.3f}, {cx - r * 0.25f, cy - r * 1.05f}, {cx, cy - r * 1.4f}, {cx + r * 0.25f, cy - r * 1.05f}, {cx + r * 0.55f, cy - r * 1.3f}, {cx + r * 0.5f, cy - r * 0.85f}}, Hex("#FFD23F"), 5); }
    else if (acc == "bandana") { c.Box({cx - r * 0.85f, cy - r * 0.75f}, {cx + r * 0.85f, cy - r * 0.55f}, 5, Hex("#D62828"), 4); }
    else if (acc == "monocle") { c.Circle({cx + r * 0.36f, ey}, er + 9, Color(1, 1, 0.8f, 0.2f), 5, Hex("#B8860B")); c.Line({cx + r * 0.36f, ey + er + 9}, {cx + r * 0.5f, cy + r * 0.6f}, 3, Hex("#B8860B")); }
    else if (acc == "freckles") { for (int i = 0; i < 6; ++i) c.Circle({cx + (i < 3 ? -1 : 1) * (r * 0.35f + (i % 3) * 10.0f), cy + r * 0.15f + (i % 2) * 8.0f}, 3.5f, Shade(skin, 0.6f)); }
    else if (acc == "blush") { c.Ellipse({cx - r * 0.55f, cy + r * 0.2f}, {20, 11}, Color(1, 0.3f, 0.4f, 0.5f)); c.Ellipse({cx + r * 0.55f, cy + r * 0.2f}, {20, 11}, Color(1, 0.3f, 0.4f, 0.5f)); }
    return c.ToImage();
}

Anim FrameAnim(const std::string& kind, int frame, int frames) {
    Anim a;
    const float t = float(frame) / float(frames);
    if (kind == "blink") a.blink = frame == frames / 2 ? 1.0f : (frame == frames / 2 - 1 || frame == frames / 2 + 1) ? 0.6f : 0.0f;
    if (kind == "jaw") a.jaw = 0.5f - 0.5f * std::cos(2 * PI * t);
    if (kind == "wobble") { a.wobble = t; a.jaw = 0.3f; }
    return a;
}

// A human skin's front picture: a blocky body in its colours.
ImageData HumanPicture(const nlohmann::json& h) {
    Canvas c(kSize, kSize);
    const Color skin = Hex(h.value("skin", "#F2C18D").c_str()), shirt = Hex(h.value("shirt", "#E63946").c_str());
    const Color pants = Hex(h.value("pants", "#1D3557").c_str()), hair = Hex(h.value("hair", "#222222").c_str());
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
    nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
    if (j.is_discarded()) std::fprintf(stderr, "gen_faces: cannot read %s\n", path.c_str());
    return j;
}

}  // namespace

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
    const int rows = int((previews.size() + cols - 1) / cols);
    Canvas sheet(cols * cell, rows * (cell + 14), Hex("#404850"));
    for (size_t i = 0; i < previews.size(); ++i) {
        const int x = int(i % cols) * cell, y = int(i / cols) * (cell + 14);
        sheet.Blit(previews[i], x, y, cell, cell);
        DrawText(sheet, x + 4, y + cell + 2, std::to_string(i).c_str(), 1, Color(1, 1, 1, 1));
    }
    out.Sheet("faces", sheet.ToImage());
    // Animated kinds: one row of frames each.
    const int small = 96;
    Canvas frames(8 * small, int(animated.size()) * small, Hex("#404850"));
    for (size_t r = 0; r < animated.size(); ++r)
        for (size_t f = 0; f < animated[r].size() && f < 8; ++f) frames.Blit(animated[r][f], int(f) * small, int(r) * small, small, small);
    out.Sheet("faces_animated", frames.ToImage());
    return out.Finish() ? 0 : 1;
}
