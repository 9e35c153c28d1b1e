// gen_icon: the program's icon for desktops, a flat picture-face on a card, drawn
// afresh at each size of the freedesktop icon theme (no scaling of one big
// picture, so the small sizes stay sharp). Writes
// <out dir>/hicolor/<N>x<N>/apps/<name>.png and, for review, <out dir>/icons.png.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Canvas.h"
#include "engine/resources/Resources.h"

using namespace content;

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

/// The icon at `size` pixels square. Shapes are laid out on a 512-unit grid.
/// From 48 pixels up the face sits on its card with outlines of at least one
/// pixel; below that the card, the teeth and the highlights go, the face grows
/// to fill the tile and its outlines thin out, so the few pixels show a face.
ImageData DrawIcon(int size) {
    const float s = float(size) / 512.0f;
    const bool detailed = size >= 48;
    const float k = detailed ? 1.0f : 1.32f;  // the face's scale about its centre
    auto P = [&](float x, float y) { return Vector2(x * s, y * s); };
    auto F = [&](float x, float y) { return P(256 + (x - 256) * k, 262 + (y - 262) * k); };
    auto W = [&](float units) { return detailed ? std::max(units * s, 1.0f) : units * s * k * 0.6f; };
    const Color ink = Hex("#101018");
    Canvas c(size, size);

    // The tile: a dusk-blue rounded square, lighter towards the top.
    c.Box(P(16, 16), P(496, 496), 104 * s, Hex("#1E2A4A"), std::max(10 * s, 1.0f), ink);
    if (detailed) c.Box(P(40, 34), P(472, 250), 84 * s, Hex("#2C3D66") * Color(1, 1, 1, 0.55f));

    // The card the face is printed on, tilted a little as if pinned up.
    const float tilt = -0.10f, ct = std::cos(tilt), st = std::sin(tilt);
    auto card = [&](float dx, float dy) {
        std::vector<Vector2> pts;
        for (Vector2 q : {Vector2(-168, -178), Vector2(168, -178), Vector2(168, 178), Vector2(-168, 178)})
            pts.push_back(P(256 + dx + q.x * ct - q.y * st, 262 + dy + q.x * st + q.y * ct));
        return pts;
    };
    if (detailed) {
        c.Polygon(card(14, 16), Color(0, 0, 0, 0.35f));
        c.Polygon(card(0, 0), Hex("#F4EFE4"), W(9), ink);
    }

    // The face: a wide, grinning, glaring head filling the card.
    const Color skin = Hex("#FFB52E");
    c.Ellipse(F(256, 270), {138 * s * k, 132 * s * k}, skin, W(9), ink, tilt);
    if (detailed) c.Ellipse(F(214, 196), {46 * s, 26 * s}, Color(1, 1, 1, 0.35f), 0, ink, tilt - 0.3f);

    // Eyes: white with pupils looking at the viewer, under angry brows.
    for (int side : {-1, 1}) {
        const Vector2 eye = F(256 + side * 56, 236 + side * 5);
        c.Ellipse(eye, {38 * s * k, 44 * s * k}, Color(1, 1, 1, 1), W(7), ink, tilt);
        c.Circle(eye + P(-side * 6, 8) * k, (detailed ? 15 : 19) * s * k, ink);
        if (detailed) c.Circle(eye + P(-side * 6 - 5, 2), 5 * s, Color(1, 1, 1, 1));
        c.Line(F(256 + side * 16, 190 + side * 2), F(256 + side * 100, 166 + side * 12), std::max(22 * s * k, 1.0f), ink);
    }

    // The grin: a dark crescent, with a row of teeth on the larger sizes.
    std::vector<Vector2> mouth;
    for (int i = 0; i <= 16; ++i) {  // upper lip, left to right, barely curved
        const float a = 3.14159265f * float(i) / 16.0f;
        mouth.push_back(F(256 - 96 * std::cos(a), 298 + 12 * std::sin(a)));
    }
    for (int i = 16; i >= 0; --i) {  // lower lip, right to left, deep
        const float a = 3.14159265f * float(i) / 16.0f;
        mouth.push_back(F(256 - 96 * std::cos(a), 298 + 80 * std::sin(a)));
    }
    c.Polygon(mouth, Hex("#5A0F1E"), W(7), ink);
    if (detailed)
        for (int i = 0; i < 6; ++i) {
            const float x = 256 - 88 + i * 30, top = 306 + 8 * std::sin(3.14159265f * (i + 0.5f) / 6);
            c.Polygon({P(x, top), P(x + 26, top), P(x + 13, top + 30)}, Color(1, 1, 1, 1), W(3), ink);
        }
    return c.ToImage();
}

bool WriteIfChanged(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    {
        std::ifstream in(path, std::ios::binary);
        if (in && std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}) == bytes) return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) std::fprintf(stderr, "gen_icon: could not write %s\n", path.string().c_str());
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: gen_icon <out dir> <icon name>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    bool ok = true;
    // The review sheet: every size side by side in actual pixels on a light and a dark strip,
    // then the sizes up to 32 pixels blown up eight times, to judge them pixel by pixel.
    int sheetWidth = 8;
    for (int size : kSizes) sheetWidth += size + 8;
    Canvas sheet(sheetWidth, 3 * (512 + 16), Hex("#D8D8D8"));
    sheet.Box({0, 528}, {float(sheetWidth), 1056}, 0, Hex("#303030"));
    sheet.Box({0, 1056}, {float(sheetWidth), 1584}, 0, Hex("#808080"));
    int x = 8, zoomX = 8;
    for (int size : kSizes) {
        const ImageData icon = DrawIcon(size);
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        ok &= WriteIfChanged(out / "hicolor" / dim / "apps" / (name + ".png"), engine::Resources::EncodePng(icon));
        sheet.Blit(icon, x, 8, size, size);
        sheet.Blit(icon, x, 536, size, size);
        x += size + 8;
        if (size <= 32) {
            sheet.Blit(icon, zoomX, 1064, size * 8, size * 8);
            zoomX += size * 8 + 8;
        }
    }
    ok &= WriteIfChanged(out / "icons.png", engine::Resources::EncodePng(sheet.ToImage()));
    return ok ? 0 : 1;
}
