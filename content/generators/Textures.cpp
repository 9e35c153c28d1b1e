// Procedural tileable map textures, interface sprites (panels, buttons, icons,
// rank icons, badges, wave-bar icons), weapon icons and HUD pictures, particle
// sprites, building-piece previews; a contact sheet.
//   gen_textures <source dir> <asset dir>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

#include "Canvas.h"
#include "Output.h"
#include "WeaponSkins.h"

using namespace content;
using engine::Mathf::PI;

namespace {

// Tileable value noise: the lattice wraps at `period` cells.
float Noise(float x, float y, int period, uint32_t seed) {
    // Hashes one lattice point to a value from 0 to 1. Adding the period before the second modulo
    // brings negative cells into range: with period 4, cell -1 becomes 3 and cell 4 becomes 0, so
    // the far edge reads the same values as the near one. The multiplications may overflow, which
    // is well defined for uint32_t. The period must not be zero.
    auto h = [&](int ix, int iy) {
        ix = ((ix % period) + period) % period;
        iy = ((iy % period) + period) % period;
        uint32_t v = uint32_t(ix) * 374761393u + uint32_t(iy) * 668265263u + seed * 2246822519u;
        v = (v ^ (v >> 13)) * 1274126177u;
        return float((v ^ (v >> 16)) & 0xFFFF) / 65535.0f;
    };
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - ix, fy = y - iy;
    // The smoothstep curve has zero slope at both ends of a cell, so neighbouring cells join
    // without visible creases along the lattice lines.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = h(ix, iy), b = h(ix + 1, iy), c = h(ix, iy + 1), d = h(ix + 1, iy + 1);
    // This is the bilinear blend multiplied out: at fx = fy = 1 the terms cancel down to d. At
    // whole coordinates the result is the lattice value itself, which the brick tones in
    // MapTexture rely on.
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// Sums four octaves of Noise, doubling the frequency and halving the weight each time. The
// coordinates and the period are scaled by the same `base << o`, so the sum repeats exactly when u
// or v grows by 1. Base 4 gives periods 4, 8, 16 and 32. Each octave also gets its own seed, so
// the layers don't line up.
float Fbm(float u, float v, int base, uint32_t seed) {
    float s = 0, amp = 0.5f;
    for (int o = 0; o < 4; ++o, amp *= 0.5f) s += amp * Noise(u * (base << o), v * (base << o), base << o, seed + o);
    // The weights add up to 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375, so the division stretches the
    // sum back to 0..1. Changing the number of octaves needs a new divisor.
    return s / 0.9375f;
}

// The stripes, bricks, planks and tiles below repeat every 32 or 64 pixels. They meet at the
// texture's edges because 256 is a multiple of both, so another size has to be a multiple of 64
// too.
constexpr int kTex = 256;

// Chooses a colour per pixel from the kind's own rule. A name that matches no branch falls through
// to the tile pattern and reports no error, so a misspelt kind shows up only in the picture.
ImageData MapTexture(const std::string& kind) {
    Canvas c(kTex, kTex);
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x) {
            const float u = float(x) / kTex, v = float(y) / kTex;
            // The seed comes from the name's length and first letter, so each run repeats the same
            // noise: "Brick" gives 5 * 31 + 66 = 221. Renaming a kind can therefore change its
            // look. Branches needing a finer grain call Fbm again with a larger base and a fixed
            // seed.
            const float n = Fbm(u, v, 4, uint32_t(kind.size() * 31 + kind[0]));
            Color col;
            if (kind == "Wallpaper") {
                const bool stripe = (x / 16) % 2 == 0;
                col = stripe ? Hex("#D8C37A") : Hex("#CDB56A");
                // The dashes sit at x = 8 of each 32-pixel pair of stripes, the middle of the
                // lighter one, and fill the upper half of each 32-pixel step.
                if ((x % 32 == 8) && (y % 32 < 16)) col = Hex("#B89E52");
                col = Shade(col, 0.92f + 0.1f * n);
            } else if (kind == "Carpet") {
                col = Shade(Hex("#A58E4F"), 0.8f + 0.35f * Fbm(u, v, 32, 7));
            } else if (kind == "Concrete") {
                col = Shade(Hex("#9A9A96"), 0.8f + 0.3f * n);
                // Darkens just the peaks of a second, finer noise, which leaves scattered stains
                // rather than an even grain.
                if (Fbm(u, v, 16, 3) > 0.72f) col = Shade(col, 0.8f);
            } else if (kind == "Asphalt") {
                // Base 64 puts a cell on every 4 pixels. By the last octave the 512 cells
                // outnumber the pixels, so that layer is plain per-pixel grain.
                col = Shade(Hex("#3C3D40"), 0.75f + 0.45f * Fbm(u, v, 64, 9));
            } else if (kind == "Brick") {
                // Bricks are 64 by 32 pixels, and odd rows shift by 32, half a brick, for the
                // running bond.
                const int row = y / 32, off = (row % 2) * 32;
                const bool mortar = (y % 32) < 3 || ((x + off) % 64) < 3;
                // The integer division gives all pixels of one brick the same whole coordinates,
                // so Noise returns one tone per brick. In a shifted row the column index reaches 4
                // at the right edge, and period 4 wraps it to 0: the brick cut by the edge keeps
                // one tone on both sides.
                col = mortar ? Hex("#CFC6B8") : Shade(Hex("#A4442C"), 0.8f + 0.3f * n + 0.1f * Noise(float((x + off) / 64), float(row), 4, 5));
            } else if (kind == "Grass") {
                col = Mix(Hex("#3E7B27"), Hex("#6FB43F"), Fbm(u, v, 32, 11));
            } else if (kind == "Sand") {
                col = Shade(Hex("#E2C58B"), 0.88f + 0.2f * Fbm(u, v, 16, 13));
            } else if (kind == "Wood") {
                // Over v from 0 to 1 the sine runs through 24 * PI, twelve full waves, so the
                // grain meets itself at the top and bottom. The noise term bends the lines, and it
                // tiles as well.
                const float grain = std::sin((v * 24 + n * 3) * PI);
                col = Shade(Hex("#A0703C"), 0.85f + 0.12f * grain);
                // Dark seams two pixels wide split the texture into four planks. They come after
                // the grain so that they replace it.
                if (x % 64 < 2) col = Hex("#5C3D1E");
            } else if (kind == "Metal") {
                col = Shade(Hex("#8C96A3"), 0.9f + 0.1f * Noise(u * 64, v * 2, 64, 17));
                if ((x % 64 == 8 || x % 64 == 56) && (y % 64 == 8 || y % 64 == 56)) col = Hex("#5B636E");
            } else {  // Tiles
                const bool grout = (x % 32) < 2 || (y % 32) < 2;
                // The sum of the tile's column and row is odd or even in turn, which makes the
                // checkerboard. Grout takes the first two pixels of each 32-pixel cell in both
                // directions.
                col = grout ? Hex("#9E9E9E") : (((x / 32 + y / 32) % 2) ? Hex("#EDEDED") : Hex("#DCE6EC"));
                col = Shade(col, 0.95f + 0.06f * n);
            }
            // Forces the pixel opaque whatever alpha the colour helpers left in it.
            col.a = 1;
            c.Set(x, y, col);
        }
    return c.ToImage();
}

const Color kGold = Hex("#FFC93C"), kOutline = Hex("#1A1A1A"), kWhite(1, 1, 1, 1);

// Builds an icon from shapes laid over one another, so the order of calls within a branch matters:
// later shapes cover earlier ones. A kind that matches no branch returns the canvas with nothing
// drawn on it.
ImageData Icon(const std::string& kind) {
    Canvas c(128, 128);
    // The centre shared by the round icons. The star and the gear place their parts around it by
    // angle; y grows downwards, so -PI / 2 points up and the star's first tip lands at (64, 8).
    // Its ten points alternate between radius 56 and 24.
    const Vector2 m(64, 64);
    if (kind == "Coin") { c.Circle(m, 52, kGold, 6); c.Circle(m, 36, Hex("#FFB000"), 4, Hex("#C98A00")); DrawText(c, 50, 46, "G", 5, Hex("#FFF1B8")); }
    else if (kind == "Video") { c.Box({14, 30}, {114, 98}, 14, Hex("#E63946"), 6); c.Polygon({{52, 44}, {52, 84}, {86, 64}}, kWhite); }
    else if (kind == "Lock") { c.Box({28, 56}, {100, 112}, 10, Hex("#FFB703"), 6); c.Ellipse({64, 52}, {26, 30}, Color(0, 0, 0, 0), 9, kOutline); c.Circle({64, 80}, 8, kOutline); c.Box({60, 82}, {68, 98}, 2, kOutline); }
    else if (kind == "Star") { std::vector<Vector2> p; for (int i = 0; i < 10; ++i) { const float a = -PI / 2 + i * PI / 5, r = i % 2 ? 24.0f : 56.0f; p.push_back(m + Vector2(std::cos(a), std::sin(a)) * r); } c.Polygon(p, kGold, 6); }
    else if (kind == "Skull") { c.Circle({64, 54}, 40, kWhite, 6); c.Box({42, 80}, {86, 108}, 8, kWhite, 6); c.Circle({48, 54}, 11, kOutline); c.Circle({80, 54}, 11, kOutline); c.Polygon({{64, 66}, {58, 78}, {70, 78}}, kOutline); }
    else if (kind == "Heart") { c.Circle({44, 50}, 26, Hex("#E63946"), 6); c.Circle({84, 50}, 26, Hex("#E63946"), 6); c.Polygon({{20, 58}, {108, 58}, {64, 110}}, Hex("#E63946"), 6); c.Box({30, 44}, {98, 62}, 0, Hex("#E63946")); }
    else if (kind == "Gift") { c.Box({20, 50}, {108, 112}, 8, Hex("#8338EC"), 6); c.Box({56, 50}, {72, 112}, 0, kGold); c.Box({14, 36}, {114, 56}, 6, Hex("#9D4EDD"), 6); c.Circle({50, 30}, 12, kGold, 4); c.Circle({78, 30}, 12, kGold, 4); }
    else if (kind == "Settings") { for (int i = 0; i < 8; ++i) { const float a = i * PI / 4; c.Box(m + Vector2(std::cos(a), std::sin(a)) * 44.0f - Vector2(10), m + Vector2(std::cos(a), std::sin(a)) * 44.0f + Vector2(10), 3, Hex("#8D99AE"), 4); } c.Circle(m, 40, Hex("#8D99AE"), 6); c.Circle(m, 16, Hex("#2B2D42"), 4); }
    else if (kind == "Close") { c.Circle(m, 52, Hex("#E63946"), 6); c.Line({42, 42}, {86, 86}, 14, kWhite); c.Line({86, 42}, {42, 86}, 14, kWhite); }
    else if (kind == "Trophy") { c.Box({38, 20}, {90, 70}, 18, kGold, 6); c.Box({56, 70}, {72, 94}, 0, kGold, 5); c.Box({34, 94}, {94, 110}, 4, Hex("#B5838D"), 5); }
    else if (kind == "Quest") { c.Box({26, 14}, {102, 114}, 8, Hex("#F1FAEE"), 6); for (int i = 0; i < 4; ++i) c.Line({40, 38 + i * 20.0f}, {88, 38 + i * 20.0f}, 6, Hex("#457B9D")); }
    else if (kind == "Wheel") { for (int i = 0; i < 8; ++i) { const float a0 = i * PI / 4, a1 = (i + 1) * PI / 4; c.Polygon({m, m + Vector2(std::cos(a0), std::sin(a0)) * 54.0f, m + Vector2(std::cos(a1), std::sin(a1)) * 54.0f}, i % 2 ? Hex("#FF006E") : Hex("#FFBE0B")); } c.Circle(m, 54, Color(0, 0, 0, 0), 6, kOutline); c.Circle(m, 10, kWhite, 4); }
    else if (kind == "Human") { c.Circle({64, 36}, 22, Hex("#F2C18D"), 6); c.Box({34, 62}, {94, 116}, 14, Hex("#457B9D"), 6); }
    else if (kind == "Nextbot") { c.Circle(m, 52, Hex("#9BE15D"), 6); c.Circle({46, 52}, 14, kWhite, 4); c.Circle({82, 52}, 14, kWhite, 4); c.Circle({48, 54}, 6, kOutline); c.Circle({80, 54}, 6, kOutline); c.Ellipse({64, 88}, {26, 12}, Hex("#3A0010"), 4); }
    else if (kind == "SuperTitan") { c.Circle(m, 56, Hex("#FF6B35"), 6); c.Polygon({{30, 30}, {44, 8}, {56, 30}}, kGold, 4); c.Polygon({{72, 30}, {84, 8}, {98, 30}}, kGold, 4); c.Circle({46, 60}, 12, Hex("#FFE156"), 4); c.Circle({82, 60}, 12, Hex("#FFE156"), 4); c.Box({40, 84}, {88, 100}, 4, Hex("#3A0010"), 4); }
    else if (kind == "Jump") { c.Polygon({{64, 10}, {110, 60}, {82, 60}, {82, 112}, {46, 112}, {46, 60}, {18, 60}}, Hex("#00B4D8"), 6); }
    else if (kind == "InfinitySpeed") { c.Polygon({{74, 8}, {28, 70}, {60, 70}, {48, 120}, {100, 52}, {68, 52}}, Hex("#FFD60A"), 6); }
    else if (kind == "Wings") { for (int s : {-1, 1}) for (int f = 0; f < 3; ++f) c.Ellipse({64 + s * (26 + f * 12.0f), 58 + f * 10.0f}, {12, 36 - f * 6.0f}, kWhite, 5, kOutline, s * 0.5f); }
    else if (kind == "Kill") { c.Circle(m, 46, Color(0, 0, 0, 0), 8, Hex("#E63946")); c.Line({64, 6}, {64, 40}, 8, Hex("#E63946")); c.Line({64, 88}, {64, 122}, 8, Hex("#E63946")); c.Line({6, 64}, {40, 64}, 8, Hex("#E63946")); c.Line({88, 64}, {122, 64}, 8, Hex("#E63946")); }
    else if (kind == "Timer") { c.Circle({64, 70}, 48, kWhite, 6); c.Line({64, 70}, {64, 40}, 7, kOutline); c.Line({64, 70}, {86, 80}, 7, kOutline); c.Box({54, 10}, {74, 22}, 3, kOutline); }
    return c.ToImage();
}

// Rank icon: a shield with a tier colour and chevrons; `ladder` picks the shape.
ImageData RankIcon(int ladder, int step) {
    // Five steps share a tier colour, and the place within the five sets the number of chevrons.
    // Step 13 gives tier 13 / 5 = 2 and 13 % 5 + 1 = 4 chevrons. Steps of 25 and up keep the last
    // colour while the chevron count goes on cycling; a negative step would index before the
    // array.
    Canvas c(128, 128);
    const Color tiers[5] = {Hex("#B08D57"), Hex("#C0C0C0"), Hex("#FFD23F"), Hex("#4CC9F0"), Hex("#B5179E")};
    const Color col = tiers[std::min(step / 5, 4)];
    // Ladder 0 gets the pointed shield; other values get a hexagon of radius 56, turned by PI / 6
    // so that a corner points up.
    if (ladder == 0) c.Polygon({{20, 16}, {108, 16}, {108, 64}, {64, 118}, {20, 64}}, col, 6);
    else { std::vector<Vector2> p; for (int i = 0; i < 6; ++i) { const float a = PI / 6 + i * PI / 3; p.push_back(Vector2(64, 64) + Vector2(std::cos(a), std::sin(a)) * 56.0f); } c.Polygon(p, col, 6); }
    const int chevrons = step % 5 + 1;
    for (int i = 0; i < chevrons; ++i) {
        // Five chevrons start at y = 36 and end at y = 88, with the lowest tip at 100. That still
        // fits above the shield's point at 118, but a sixth would come close to it.
        const float y = 36 + i * 13.0f;
        c.Path({{40, y}, {64, y + 12}, {88, y}}, 7, Shade(col, 0.45f));
    }
    return c.ToImage();
}

ImageData Badge(Color col, const char* text) {
    Canvas c(128, 64);
    c.Box({4, 8}, {124, 56}, 20, col, 5);
    // A character takes 6 units of width, 18 pixels at scale 3, so half the text is 9 pixels per
    // character: "NEW" starts at 64 - 27 = 37. Nothing shortens the text, and the box is 120
    // pixels wide, which leaves room for about six characters.
    DrawText(c, 64 - int(std::strlen(text)) * 9, 22, text, 3, kWhite);
    return c.ToImage();
}

ImageData Panel(Color fill, float radius) {
    Canvas c(128, 128);
    // The border is derived from the fill, so a new button colour needs just one value.
    c.Box({4, 4}, {124, 124}, radius, fill, 5, Shade(fill, 0.5f));
    // A translucent white strip near the top gives the glossy look. It must follow the body, which
    // would otherwise hide it.
    c.Box({12, 10}, {116, 30}, radius * 0.6f, Color(1, 1, 1, 0.18f));
    return c.ToImage();
}

ImageData WaveIcon(int kind) {
    // The kind must be 0 to 3, because it indexes the colours directly. Its order has to match the
    // wave names in main, both in the array and in the second names written later.
    Canvas c(64, 64);
    const Color cols[4] = {Hex("#9BE15D"), Hex("#FF4F4F"), Hex("#FFD23F"), Hex("#6EC6FF")};
    c.Circle({32, 32}, 26, cols[kind], 4);
    if (kind == 1) c.Polygon({{14, 20}, {24, 4}, {30, 16}, {34, 16}, {40, 4}, {50, 20}}, kGold, 3);  // boss crown
    if (kind == 2) DrawText(c, 26, 24, "T", 3, kOutline);                                            // timed wave
    c.Circle({24, 28}, 6, kWhite, 2);
    c.Circle({40, 28}, 6, kWhite, 2);
    c.Box({22, 40}, {42, 46}, 2, kOutline);
    return c.ToImage();
}

ImageData Particle(const std::string& kind) {
    // Names other than Spark, Smoke and Blood get the starburst, which is how MuzzleFlash is
    // drawn: 16 points alternating between radius 30 and 12 make eight spikes. Smoke fades with
    // distance from the centre, and since border pixels lie at least 31.5 away and the divisor is
    // 31, their alpha clamps to zero. Blood uses a fixed random seed, so its drops fall in the
    // same places on each run.
    Canvas c(64, 64);
    if (kind == "Spark") { c.Line({32, 4}, {32, 60}, 6, Hex("#FFF3B0")); c.Line({4, 32}, {60, 32}, 6, Hex("#FFF3B0")); c.Circle({32, 32}, 10, kWhite); }
    else if (kind == "Smoke") { for (int y = 0; y < 64; ++y) for (int x = 0; x < 64; ++x) { const float d = glm::length(Vector2(x - 31.5f, y - 31.5f)) / 31.0f; const float n = Fbm(x / 64.0f, y / 64.0f, 4, 21); c.Set(x, y, {0.6f, 0.6f, 0.62f, std::clamp((1 - d) * (0.6f + 0.6f * n), 0.0f, 1.0f)}); } }
    else if (kind == "Blood") { Rng r(5); c.Circle({32, 32}, 16, Hex("#9B1B1B")); for (int i = 0; i < 9; ++i) { const float a = r.Range(0, 2 * PI), d = r.Range(14, 28); c.Circle({32 + std::cos(a) * d, 32 + std::sin(a) * d}, r.Range(3, 7), Hex("#9B1B1B")); } }
    else { std::vector<Vector2> p; for (int i = 0; i < 16; ++i) { const float a = i * PI / 8, r = i % 2 ? 12.0f : 30.0f; p.push_back(Vector2(32, 32) + Vector2(std::cos(a), std::sin(a)) * r); } c.Polygon(p, Hex("#FFB000")); c.Circle({32, 32}, 10, Hex("#FFF7D6")); }
    return c.ToImage();
}

// Marks and faces of what the weapons hit: a bullet hole, a scorch mark, and
// the shooting props (target board, explosive barrel, gas cylinder).
ImageData EffectPicture(const std::string& kind) {
    if (kind == "BulletHole") {
        Canvas c(64, 64);
        Rng r(11);
        // The cracks are drawn first, so the crater and the dark hole cover their inner ends. The
        // fixed seed above keeps them the same from run to run.
        for (int i = 0; i < 7; ++i) { const float a = r.Range(0, 2 * PI), d = r.Range(8, 18); c.Line({32, 32}, {32 + std::cos(a) * d, 32 + std::sin(a) * d}, 2, Color(0.1f, 0.1f, 0.1f, 0.55f)); }
        c.Circle({32, 32}, 13, Color(0.25f, 0.24f, 0.22f, 0.6f));
        c.Circle({32, 32}, 7, Color(0.04f, 0.04f, 0.04f, 0.95f));
        return c.ToImage();
    }
    if (kind == "Scorch") {
        Canvas c(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // The noise coordinates run up to about 3.2 instead of 1, so the pattern repeats
                // within the mark. No edge has to match, because border pixels are at least 63.5
                // from the centre, beyond the radius of 62, and come out fully transparent.
                const float d = glm::length(Vector2(x - 63.5f, y - 63.5f)) / 62.0f, n = Fbm(x / 40.0f, y / 40.0f, 4, 33);
                // The noise makes the fade ragged. The cap of 0.9 lets a little of the surface
                // show through even in the middle.
                c.Set(x, y, {0.05f, 0.04f, 0.03f, std::clamp((1 - d) * (0.7f + 0.6f * n), 0.0f, 0.9f)});
            }
        return c.ToImage();
    }
    if (kind == "Target") {
        Canvas c(128, 128, Hex("#F4EBD9"));
        const Color rings[] = {Hex("#D62828"), Hex("#F4EBD9"), Hex("#D62828"), Hex("#F4EBD9"), Hex("#D62828")};
        // The discs go from large to small, radius 60, 48, 36, 24 and 12, each covering the middle
        // of the one before. Reversing the order would leave a single red disc.
        for (int i = 0; i < 5; ++i) c.Circle({64, 64}, 60.0f - i * 12.0f, rings[i]);
        c.Line({64, 4}, {64, 124}, 2, Color(0.1f, 0.1f, 0.1f, 0.4f));
        c.Line({4, 64}, {124, 64}, 2, Color(0.1f, 0.1f, 0.1f, 0.4f));
        return c.ToImage();
    }
    if (kind == "Barrel") {
        Canvas c(128, 128, Hex("#B3261E"));
        for (int x = 0; x < 128; x += 32) c.Line({float(x), 0}, {float(x), 128}, 3, Color(0.45f, 0.08f, 0.06f, 1));
        c.Box({0, 20}, {128, 28}, 0, Hex("#7A1A14"));
        c.Box({0, 100}, {128, 108}, 0, Hex("#7A1A14"));
        // Each slanted stripe is 12 pixels wide with a gap of 12. Starting at -32 and running past
        // 128 lets the slant fill both edges.
        for (int x = -32; x < 160; x += 24) c.Polygon({{float(x), 50}, {float(x + 12), 50}, {float(x + 24), 78}, {float(x + 12), 78}}, Hex("#FFC300"));
        // The label covers the stripes behind it, and the warning triangle goes on top of the
        // label, so these two stay last.
        c.Box({44, 52}, {84, 76}, 4, Hex("#FFC300"));
        c.Polygon({{64, 56}, {74, 72}, {54, 72}}, Hex("#1B1B1B"));
        return c.ToImage();
    }
    // Reached by any name not handled above; main uses it for "GasTank".
    Canvas c(128, 128, Hex("#3A6EA5"));  // gas cylinder
    c.Box({0, 0}, {128, 18}, 0, Hex("#C9D6DF"));
    c.Box({0, 56}, {128, 72}, 0, Hex("#F1F1F1"));
    for (int x = 8; x < 128; x += 40) c.Circle({float(x + 12), 64}, 5, Hex("#3A6EA5"));
    return c.ToImage();
}

// Side view of a weapon class as a flat silhouette (icons and HUD pictures).
// `variant` is the weapon's place among the guns of its class (0, 1, ...): it picks the parts
// and the colour mark that tell them apart.
ImageData WeaponPicture(const std::string& cls, int id, int variant, int w, int h, Color body, Color accent, bool outline) {
    Canvas c(w, h);
    // The shapes below are laid out on a 256 by 128 grid, and P scales them to the requested size.
    // Corner radii and line widths are not scaled, so they look heavier on a small picture.
    const float sx = w / 256.0f, sy = h / 128.0f;
    auto P = [&](float x, float y) { return Vector2(x * sx, y * sy); };
    const float st = outline ? 4.0f : 0.0f;
    // Lengthens the pistol and SMG bodies by 0, 6, 12 or 18 units depending on the id: id 7 gives
    // 18. The other classes don't use it.
    const float v = float(id % 4) * 6;
    // Draws the basic silhouette of the class. A class not named in this chain gets the launcher
    // shape, and the launcher test further down has to list the same names.
    if (cls == "Pistol") { c.Box(P(70, 34), P(190 + v, 62), 4, body, st); c.Polygon({P(80, 60), P(112, 60), P(104, 112), P(72, 112)}, accent, st); }
    else if (cls == "SMG") { c.Box(P(40, 40), P(200 + v, 68), 4, body, st); c.Box(P(196 + v, 48), P(236, 58), 2, Hex("#222222"), st); c.Box(P(120, 66), P(138, 112), 3, Hex("#222222"), st); c.Polygon({P(60, 66), P(88, 66), P(80, 100), P(58, 100)}, accent, st); c.Box(P(12, 44), P(44, 62), 3, accent, st); }
    else if (cls == "Rifle") { c.Box(P(60, 40), P(190, 66), 4, body, st); c.Box(P(186, 48), P(246, 56), 2, Hex("#222222"), st); c.Polygon({P(120, 64), P(140, 64), P(150, 108), P(130, 110)}, Hex("#222222"), st); c.Polygon({P(8, 44), P(64, 42), P(64, 66), P(14, 80)}, accent, st); c.Polygon({P(80, 64), P(100, 64), P(94, 98), P(76, 98)}, accent, st); if (id % 3 == 0) c.Box(P(96, 26), P(150, 38), 4, Hex("#111111"), st); }
    else if (cls == "Sniper") { c.Box(P(50, 46), P(170, 66), 4, body, st); c.Box(P(166, 52), P(252, 58), 2, Hex("#222222"), st); c.Box(P(80, 26), P(150, 40), 5, Hex("#111111"), st); c.Polygon({P(4, 48), P(56, 46), P(56, 66), P(10, 84)}, accent, st); c.Box(P(110, 64), P(126, 92), 2, Hex("#222222"), st); }
    else if (cls == "Shotgun") { c.Box(P(60, 42), P(150, 66), 4, body, st); c.Box(P(146, 44), P(246, 58), 3, Hex("#333333"), st); c.Box(P(160, 58), P(210, 68), 3, accent, st); c.Polygon({P(6, 46), P(64, 44), P(64, 66), P(12, 84)}, accent, st); }
    else { c.Box(P(20, 40), P(236, 72), 12, body, st); c.Polygon({P(236, 36), P(254, 56), P(236, 76)}, Hex("#C0392B"), st); c.Box(P(90, 70), P(110, 104), 3, accent, st); c.Box(P(140, 26), P(170, 40), 4, Hex("#111111"), st); }
    // What tells the guns of one class apart, by their place in it: a muzzle device, an optic,
    // a foregrip, a longer magazine, and a colour mark of their own.
    const bool pistol = cls == "Pistol", launcher = cls != "Pistol" && cls != "SMG" && cls != "Rifle" &&
                                                    cls != "Sniper" && cls != "Shotgun";
    // These four values give the approximate extent of the gun just drawn, in grid units. The
    // added parts are placed from them, so moving a body or barrel above means changing them too.
    const float top = pistol ? 34 : cls == "Sniper" ? 46 : 40, bottom = pistol ? 62 : 66;
    const float front = pistol ? 190 + v : cls == "SMG" ? 236 : launcher ? 236 : 246;
    const float back = pistol ? 70 : cls == "SMG" ? 40 : 60;
    const Color dark = Hex("#1A1A1A");
    // Parts by place: 0 plain, 1 optic, 2 brake and foregrip, 3 optic, brake and long magazine,
    // 4 foregrip and long magazine, 5 optic and foregrip.
    static const unsigned kParts[] = {0b0000, 0b0010, 0b0101, 0b1011, 0b1100, 0b0110};
    // Bit 1 is the brake, 2 the optic, 4 the foregrip and 8 the long magazine. The table repeats
    // after six guns: variant 7 reads entry 1 and gets just an optic.
    const unsigned parts = kParts[unsigned(variant) % 6];
    if (!launcher && (parts & 1)) c.Box(P(front - 4, top + 2), P(front + 10, bottom - 6), 2, dark, st);  // muzzle brake
    // Snipers are left out because their silhouette already carries a scope. The box rests on top
    // of the body: for a rifle it spans x 90 to 138 and y 24 to 40.
    if (!launcher && (parts & 2) && cls != "Sniper")                                                    // optic
        c.Box(P(back + 30, top - (pistol ? 12 : 16)), P(back + (pistol ? 62 : 78), top), 3, dark, st);
    if (!pistol && !launcher && (parts & 4)) c.Box(P(front - 96, bottom - 2), P(front - 82, bottom + 26), 3, accent, st);  // foregrip
    // Extends the magazine the silhouette already has, so it applies just to the two classes whose
    // magazine sits at this spot.
    if ((cls == "Rifle" || cls == "SMG") && (parts & 8)) c.Box(P(122, 96), P(140, 118), 2, dark, st);  // long magazine
    if (outline) {
        // The mark: a bright band across the body, its colour and place by the weapon's place.
        static const char* kMarks[] = {"#2EC4B6", "#FF9F1C", "#E040FB", "#A3E635", "#4CC9F0", "#F94144"};
        // A rifle with variant 2 gets its band at 60 + 186 * 0.5 = 153. Places repeat every four
        // guns and colours every six, so a pairing returns after twelve. The plain HUD silhouettes
        // are drawn without an outline and so get no band.
        const float band = back + (front - back) * (0.3f + 0.1f * float(variant % 4));
        c.Box(P(band, top + 2), P(band + 18, bottom - 2), 2, Hex(kMarks[unsigned(variant) % 6]), 2.0f);
    }
    return c.ToImage();
}

// A map's picture: its ground texture, a skyline of its theme and its name.
ImageData MapPicture(const std::string& name, int w, int h, const ImageData& ground, Color sky, Color block, uint64_t seed) {
    Canvas c(w, h);
    // Painted from back to front: sky, buildings, ground, then the name, each over what came
    // before.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c.Set(x, y, Mix(sky, Shade(sky, 1.3f), float(y) / h));
    Rng r(seed);
    for (int i = 0; i < 9; ++i) {
        // The order of the random draws decides the whole skyline. Adding or moving one changes
        // every building after it, even with the same seed.
        const float bx = r.Range(0, float(w)), bw = r.Range(w * 0.06f, w * 0.16f), bh = r.Range(h * 0.15f, h * 0.5f);
        // All blocks stand on the horizon at 62% of the height. The ground painted next starts
        // there and covers the lower part of their outlines.
        c.Box({bx, h * 0.62f - bh}, {bx + bw, h * 0.62f}, 3, Shade(block, r.Range(0.7f, 1.1f)), 3, Shade(block, 0.4f));
    }
    for (int y = int(h * 0.62f); y < h; ++y)
        for (int x = 0; x < w; ++x) c.Set(x, y, Shade(ground.GetPixel((x * 2) % ground.width, (y * 2) % ground.height), 0.9f));
    std::string label = name;
    for (char& ch : label) if (ch == '_') ch = ' ';
    const int scale = w >= 512 ? 4 : 2;
    // The width follows from 6 units per character times the scale. At width 256 the scale is 2,
    // so the 20 characters of "Lloydminster_Mission" take 240 pixels, and with 8 on each side the
    // box fills the picture exactly. A longer name would run past the edges.
    const int tw = int(label.size()) * 6 * scale;
    c.Box({float(w / 2 - tw / 2 - 8), float(h - 14 * scale - 6)}, {float(w / 2 + tw / 2 + 8), float(h - 4)}, 6, Color(0, 0, 0, 0.55f));
    DrawText(c, w / 2 - tw / 2, h - 11 * scale - 6, label.c_str(), scale, Color(1, 1, 1, 1));
    return c.ToImage();
}

// A 64x64 paint tile of a weapon skin; every pattern wraps at the tile's edges.
ImageData SkinPattern(const WeaponSkinDesign& d) {
    constexpr int n = 64;
    Canvas c(n, n, d.main);
    auto mix = [](Color a, Color b, float t) { return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1); };
    // Takes a whole number of periods across the 64 pixels, which is what makes the sine patterns
    // meet at the tile's edges. A fractional count would show a seam.
    auto wave = [](float x, int periods) { return std::sin(x / float(n) * 6.2831853f * float(periods)); };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            Color px = d.main;
            if (d.pattern == "Desert") {  // soft blotches of sand and earth
                // Products and diagonal sums of waves break the regular rows into irregular
                // patches. Values above 0.55 become accent and those below -0.6 a lighter main
                // colour; the rest keep the main colour. The added n is one full period and leaves
                // the wave unchanged.
                const float f = wave(float(x), 2) * wave(float(y), 3) + 0.6f * wave(float(x + y), 3) * wave(float(x - y + n), 1);
                px = f > 0.55f ? d.accent : f < -0.6f ? mix(d.main, Color(1, 1, 1, 1), 0.3f) : d.main;
            } else if (d.pattern == "Woodland") {  // blocky leaf camouflage in 8-pixel cells
                const int cx = x / 8, cy = y / 8;
                const uint32_t h = uint32_t(cx * 73856093u) ^ uint32_t(cy * 19349663u);
                // Two bits of the cell's hash pick one of four colours, so the layout is fixed.
                // Cell (0, 0) hashes to 0 and takes the accent.
                const int k = int((h >> 3) % 4);
                px = k == 0 ? d.accent : k == 1 ? mix(d.main, Color(0, 0, 0, 1), 0.45f) : k == 2 ? mix(d.main, Hex("#8A6A3A"), 0.5f) : d.main;
            } else if (d.pattern == "Gold") {  // polished gold with engraved scrolls
                // The absolute value is near zero at each crossing of the sine. Four periods cross
                // eight times, giving eight thin lines that sway as y moves the phase by up to 6
                // pixels.
                const float scroll = std::fabs(wave(float(x) + 6.0f * wave(float(y), 2), 4));
                px = scroll < 0.12f ? mix(d.main, d.accent, 0.6f) : mix(d.main, Color(1, 0.95f, 0.7f, 1), 0.35f * (0.5f + 0.5f * wave(float(y), 1)));
            } else if (d.pattern == "Neon") {  // dark body, glowing diagonal bands
                // The bands repeat every 32 pixels along the diagonal, half the tile, so they
                // continue across its edges. Each has 4 bright pixels and 2 dimmer ones on one
                // side.
                const int band = (x + y) % 32;
                px = band < 4 ? d.accent : band < 6 ? mix(d.main, d.accent, 0.4f) : d.main;
            } else if (d.pattern == "Candy") {  // candy-cane stripes
                // Stripes 8 pixels wide alternate over 16, which divides 64 evenly. A pattern name
                // that no branch knows keeps the plain main colour.
                px = ((x + y) / 8) % 2 ? d.accent : d.main;
            }
            c.Set(x, y, px);
        }
    return c.ToImage();
}

// The three materials of a skin, as JSON resources the game turns into materials.
void SkinMaterials(Output& out, const std::string& weapon) {
    // Writes the paint and accent materials for each skin of one weapon. The detail material does
    // not depend on the weapon, so main writes it once.
    auto rgb = [](Color c) { return nlohmann::json::array({c.r, c.g, c.b}); };
    for (int k = 0; k < kWeaponSkins; ++k) {
        const WeaponSkinDesign d = WeaponSkin(weapon, k);
        // A plain skin carries its colour here. A patterned one stays white and names a texture
        // that already holds the colours. That path has to match the one under which main stores
        // the tiles.
        nlohmann::json paint = {{"color", rgb(d.pattern.empty() ? d.main : Color(1, 1, 1, 1))}};
        if (!d.pattern.empty()) paint["texture"] = "Textures/WeaponSkins/" + d.pattern;
        out.Json(WeaponSkinMaterial(weapon, k, "Paint"), paint);
        out.Json(WeaponSkinMaterial(weapon, k, "Accent"), {{"color", rgb(d.accent)}});
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Exit codes: 2 for missing arguments, 1 when a roster can't be parsed or the output doesn't
    // finish, 0 on success.
    if (argc < 3) { std::fprintf(stderr, "usage: gen_textures <source dir> <asset dir>\n"); return 2; }
    const std::string src = argv[1];
    Output out(argv[2], "textures");
    std::ifstream wf(src + "/assets/content/weapons.json");
    // With exceptions turned off, a missing or malformed file gives a discarded value instead of a
    // throw, and the check below reports it.
    const nlohmann::json weapons = nlohmann::json::parse(wf, nullptr, false);
    std::ifstream bf(src + "/assets/content/bundles.json");
    const nlohmann::json bundles = nlohmann::json::parse(bf, nullptr, false);
    if (weapons.is_discarded() || bundles.is_discarded()) { std::fprintf(stderr, "gen_textures: cannot read the rosters\n"); return 1; }
    std::vector<std::pair<std::string, ImageData>> sheet;
    // Writes a picture and, unless told otherwise, keeps a copy for the contact sheet under the
    // last part of its path. Near-duplicates pass false to keep the sheet short.
    auto put = [&](const std::string& name, const ImageData& img, bool show = true) {
        out.Picture(name, img);
        if (show) sheet.push_back({name.substr(name.rfind('/') + 1), img});
    };
    for (const char* k : {"Wallpaper", "Carpet", "Concrete", "Asphalt", "Brick", "Grass", "Sand", "Wood", "Metal", "Tiles"})
        put(std::string("Textures/Maps/") + k, MapTexture(k));
    struct MapLook { const char* name; const char* ground; const char* sky; const char* block; };
    // The ground must be a kind MapTexture knows, since an unknown one silently becomes tiles.
    const MapLook looks[] = {
        {"Labyrinth", "Brick", "#2D3142", "#8D99AE"}, {"BigCity", "Asphalt", "#7EC8E3", "#4A5568"},
        {"DeDust2", "Sand", "#F4D35E", "#C8A165"}, {"Lloydminster", "Grass", "#9AD1F5", "#B5563C"},
        {"Backrooms", "Carpet", "#D8C37A", "#CDB56A"}, {"Deathmatch", "Concrete", "#E76F51", "#6D6875"},
        {"Sandbox", "Grass", "#8ECAE6", "#A0703C"}, {"SandboxLonegrass", "Grass", "#CDE7B0", "#6A994E"},
        {"Construct", "Concrete", "#FFB703", "#6D7B8D"}, {"Hotel", "Tiles", "#5E548E", "#E9D8A6"},
        {"Lloydminster_Mission", "Grass", "#B23A48", "#3C1518"}, {"BigCity_Mission", "Asphalt", "#3D0C11", "#2B2D42"},
    };
    // Each map takes the next seed in list order, so inserting one in the middle changes the
    // skylines of all maps after it. Adding at the end leaves the others as they were.
    uint64_t mapSeed = 100;
    for (const MapLook& l : looks) {
        const ImageData ground = MapTexture(l.ground);
        // "Textures/Maps/Preview_<Map>" and "Map_<Map>" are drawn from the map layouts by the maps generator.
        put(std::string("Textures/Maps/Thumbnail_") + l.name, MapPicture(l.name, 256, 256, ground, Hex(l.sky), Hex(l.block), mapSeed++), true);
    }
    for (const char* k : {"Coin", "Video", "Lock", "Star", "Skull", "Heart", "Gift", "Settings", "Close", "Trophy", "Quest", "Wheel",
                          "Human", "Nextbot", "SuperTitan", "Kill", "Timer"})
        put(std::string("Textures/UI/Icon_") + k, Icon(k));
    for (const char* k : {"Jump", "InfinitySpeed", "Wings"}) put(std::string("Textures/Icons/Loot_") + k, Icon(k));
    put("Textures/UI/Panel", Panel(Hex("#2B2D42"), 18));
    put("Textures/UI/PanelLight", Panel(Hex("#EDF2F4"), 18), false);
    put("Textures/UI/Button", Panel(Hex("#43AA8B"), 30));
    put("Textures/UI/ButtonRed", Panel(Hex("#E63946"), 30), false);
    put("Textures/UI/ButtonGold", Panel(Hex("#FFB703"), 30), false);
    put("Textures/UI/ButtonGrey", Panel(Hex("#8D99AE"), 30), false);
    put("Textures/UI/Badge_New", Badge(Hex("#E63946"), "NEW"));
    put("Textures/UI/Badge_Top", Badge(Hex("#FFB703"), "TOP"));
    put("Textures/UI/Badge_Ad", Badge(Hex("#8338EC"), "AD"), false);
    put("Textures/UI/Badge_Sale", Badge(Hex("#06D6A0"), "SALE"), false);
    for (int ladder = 0; ladder < 2; ++ladder)
        for (int s = 0; s < 25; ++s)
            put(std::string("Textures/Ranks/") + (ladder == 0 ? "Human_" : "Nextbot_") + std::to_string(s), RankIcon(ladder, s), s % 5 == 4);
    const char* waves[4] = {"Normal", "Boss", "Timed", "Fast"};
    for (int i = 0; i < 4; ++i) put(std::string("Textures/Waves/Wave_") + waves[i], WaveIcon(i));
    for (const char* k : {"Spark", "Smoke", "Blood", "MuzzleFlash"}) put(std::string("Textures/Particles/") + k, Particle(k));
    for (const char* k : {"BulletHole", "Scorch"}) put(std::string("Textures/Effects/") + k, EffectPicture(k));
    for (const char* k : {"Target", "Barrel", "GasTank"}) put(std::string("Textures/Props/") + k, EffectPicture(k));
    for (const char* pattern : {"Desert", "Woodland", "Gold", "Neon", "Candy"}) {
        WeaponSkinDesign d{pattern, {}, {}};
        // One tile per pattern is shared by every weapon using it, so its colours come from a
        // design found here. The loop doesn't stop at a match: the last one wins, and with no
        // match the colours keep their default values.
        for (const std::string w : {"Weapon_1", "Weapon_17", "Weapon_18", "Weapon_19"})
            for (int k = 1; k < kWeaponSkins; ++k)
                if (WeaponSkin(w, k).pattern == pattern) d = WeaponSkin(w, k);
        put(std::string("Textures/WeaponSkins/") + pattern, SkinPattern(d), false);
    }
    out.Json(kWeaponDetailMaterial, {{"color", {1, 1, 1}}});
    std::map<std::string, int> placeInClass;
    for (const auto& w : weapons["weapons"]) {
        const std::string name = w.value("name", ""), cls = w.value("class", "Rifle");
        const int id = w.value("lootType", 1);
        // Counts guns per class in roster order; the first lookup of a class creates a zero. The
        // same number goes to the icon, the HUD picture and the skin icons so that they show the
        // same parts. Inserting a weapon early in the roster shifts the look of later ones in its
        // class.
        const int variant = placeInClass[cls]++;
        const WeaponSkinDesign own = WeaponSkin(name, DefaultWeaponSkin(name, w.contains("modelOf")));
        // The roster may name its own icon and HUD paths; without them the path is built from the
        // weapon's name. The skin icons below don't look at these overrides.
        put(w.value("icon", "Textures/Icons/Weapon_" + name), WeaponPicture(cls, id, variant, 256, 128, own.main, own.accent, true));
        put(w.value("hud", "Textures/HUD/Weapon_" + name), WeaponPicture(cls, id, variant, 256, 128, kWhite, Color(1, 1, 1, 0.75f), false), false);
        for (int k = 0; k < kWeaponSkins; ++k) {
            const WeaponSkinDesign d = WeaponSkin(name, k);
            put("Textures/Icons/Weapon_" + name + "_Skin_" + std::to_string(k), WeaponPicture(cls, id, variant, 256, 128, d.main, d.accent, true), false);
        }
        SkinMaterials(out, name);
    }
    // Second names the configuration uses for some of the pictures above.
    auto alias = [&](const std::string& name, const ImageData& img) { out.Picture(name, img); };
    for (int s = 0; s < 25; ++s) {
        alias("Textures/Ranks/Human_Rank_" + std::to_string(s), RankIcon(0, s));
        alias("Textures/Ranks/Nextbot_Rank_" + std::to_string(s), RankIcon(1, s));
    }
    for (const char* side : {"Human", "Nextbot", "SuperTitan"}) alias(std::string("Textures/UI/Side_") + side, Icon(side));
    // The indices follow WaveIcon's kinds, so "Counted" is the same picture as "Wave_Normal".
    alias("Textures/UI/Wave_Counted", WaveIcon(0));
    alias("Textures/UI/Wave_Boss", WaveIcon(1));
    alias("Textures/UI/Wave_Timed", WaveIcon(2));
    alias("Textures/UI/Wave_Fast", WaveIcon(3));
    alias("Textures/Icons/Gold", Icon("Coin"));
    {
        Canvas hands(256, 128);
        hands.Box({70, 50}, {120, 90}, 14, Hex("#E0AC69"), 4);
        hands.Box({136, 50}, {186, 90}, 14, Hex("#E0AC69"), 4);
        alias("Textures/Icons/Weapon_None", hands.ToImage());
    }
    // Contact sheet.
    const int cols = 10, cell = 96;
    // Rounds up so that a partly filled last row gets space: 41 pictures give (41 + 9) / 10 = 5
    // rows.
    const int rows = int((sheet.size() + cols - 1) / cols);
    Canvas s(cols * cell, rows * (cell + 12), Hex("#505A66"));
    for (size_t i = 0; i < sheet.size(); ++i) {
        const int x = int(i % cols) * cell, y = int(i / cols) * (cell + 12);
        const ImageData& img = sheet[i].second;
        // Fits the longer side to 92 pixels and keeps the proportions: a 256 by 128 weapon becomes
        // 92 by 46. Multiplying before dividing avoids losing the ratio to integer division.
        const int w = img.width >= img.height ? cell - 4 : (cell - 4) * img.width / img.height;
        const int h = img.width >= img.height ? (cell - 4) * img.height / img.width : cell - 4;
        s.Blit(img, x + 2, y + 2, w, h);
        // Fifteen characters at scale 1 take 90 pixels, which keeps a label inside its 96-pixel
        // column. The extra 12 pixels per row hold this text.
        DrawText(s, x + 2, y + cell + 2, sheet[i].first.substr(0, 15).c_str(), 1, kWhite);
    }
    out.Sheet("icons", s.ToImage());
    return out.Finish() ? 0 : 1;
}
