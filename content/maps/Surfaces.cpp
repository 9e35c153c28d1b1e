/*
 * Draws greyscale or lightly coloured patterns by pure arithmetic, so the same name and size give
 * the same picture on every run. SurfacePicture picks a function of u and v by name and evaluates
 * it for each pixel. Those functions build on a seeded integer hash, on smoothed noise made from
 * it, and on a grid helper that tells how near a point is to a joint and which cell it lies in.
 * Nothing is kept between calls; the fixed seeds keep the patterns independent of each other.
 */
#include "Surfaces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace mapgen {

namespace {

using engine::Color;

// Unsigned arithmetic wraps by definition, so large products and negative coordinates are fine.
// The low 24 bits fit a float exactly, which gives a result from 0 to 1, both ends included.
float Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}

// Value noise on a lattice of `cells` per side that wraps, so pictures tile.
float Noise(float u, float v, int cells, uint32_t seed) {
    const float x = u * cells, y = v * cells;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    // The double modulo folds indices past either side back in: with 8 cells, 8 becomes 0 and -1
    // becomes 7.
    auto at = [&](int i, int j) { return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    // Smoothstep weights have zero slope at the lattice points, which hides the creases plain
    // linear blending would show.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Each octave doubles the cell count, so it still wraps, and halves the weight. Four octaves weigh
// 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375; dividing by that sum brings the result back to 0 to 1.
float Fbm(float u, float v, int cells, uint32_t seed, int octaves = 4) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += Noise(u, v, cells << o, seed + uint32_t(o)) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

// Distance (in cell units) to the nearest edge of a grid cell; rows offset by `stagger`.
float EdgeDistance(float u, float v, float cols, float rows, float stagger, int* cellX = nullptr, int* cellY = nullptr) {
    const float y = v * rows;
    const int row = int(std::floor(y));
    const float x = u * cols + (row % 2 ? stagger : 0.0f);
    const float fx = x - std::floor(x), fy = y - row;
    // The modulo gives both halves of a brick cut by the picture's side the same number: with 4
    // columns and stagger 0.5, u = 0.95 gives x = 4.3, cell 4, which becomes 0.
    if (cellX) *cellX = int(std::floor(x)) % int(cols);
    if (cellY) *cellY = row;
    return std::min({fx, 1 - fx, fy, 1 - fy});
}

Color Grey(float g) { return {g, g, g, 1}; }

}  // namespace

// The chosen lambda captures by copy, and some patterns use `size` to work per pixel, so their
// detail gets finer as the picture grows.
engine::ImageData SurfacePicture(const std::string& name, int size) {
    engine::ImageData img;
    img.width = img.height = size;
    img.pixels.resize(size_t(size) * size * 4);
    std::function<Color(float, float)> f;
    if (name == "Brick" || name == "Stone" || name == "Sandstone") {
        const float cols = name == "Brick" ? 4 : 3, rows = name == "Brick" ? 8 : (name == "Stone" ? 5 : 4);
        f = [=](float u, float v) {
            int cx, cy;
            const float e = EdgeDistance(u, v, cols, rows, 0.5f, &cx, &cy);
            const float tone = 0.8f + 0.2f * Hash(cx, cy, 7) + 0.1f * (Fbm(u, v, 8, 3) - 0.5f);
            // The joint is measured in cells: 0.07 of a brick is 0.0175 of the width at 4 columns
            // but 0.00875 of the height at 8 rows.
            return e < (name == "Brick" ? 0.07f : 0.05f) ? Grey(0.55f) : Grey(tone);
        };
    } else if (name == "Tiles" || name == "CeilingTiles") {
        const float n = name == "Tiles" ? 4 : 2;
        f = [=](float u, float v) {
            int cx, cy;
            const float e = EdgeDistance(u, v, n, n, 0.0f, &cx, &cy);
            float g = 0.88f + 0.08f * Hash(cx, cy, 11) + 0.05f * (Fbm(u, v, 16, 5) - 0.5f);
            // Pits sit on a fixed 64 by 64 grid, so each covers 4 by 4 pixels at size 256; about
            // 7% of the squares are darkened.
            if (name == "CeilingTiles" && Hash(int(u * 64), int(v * 64), 2) > 0.93f) g -= 0.15f;
            // Ceiling tiles sit in a dark metal grid that reads from across a room.
            if (name == "CeilingTiles") return e < 0.035f ? Grey(0.32f) : Grey(std::min(1.0f, g + 0.06f));
            return e < 0.04f ? Grey(0.6f) : Grey(g);
        };
    } else if (name == "Wood" || name == "Siding" || name == "Crate") {
        f = [=](float u, float v) {
            const float boards = name == "Siding" ? 6 : 4;
            const float y = v * boards;
            const int board = int(y);
            // The board number seeds the bend, so grain differs from board to board. Without the
            // bend, u * 30 half-waves make 15 whole waves across.
            const float grain = std::sin((u * 30 + Fbm(u, v, 4, uint32_t(board)) * 6) * 3.1416f) * 0.05f;
            float g = 0.78f + 0.14f * Hash(board, 0, 13) + grain;
            const float fy = y - board;
            if (fy < 0.06f) g = 0.5f;
            if (name == "Siding" && fy > 0.9f) g *= 0.85f;
            if (name == "Crate") {
                const float frame = std::min({u, 1 - u, v, 1 - v});
                // The frame and one diagonal brace replace the board tone, gaps included, so this
                // must come after them.
                if (frame < 0.08f || std::fabs(u - v) < 0.06f) g = 0.62f + 0.1f * grain;
            }
            return Grey(g);
        };
    } else if (name == "Grass" || name == "Hedge") {
        f = [=](float u, float v) {
            const float n = Fbm(u, v, 8, name == "Grass" ? 21 : 22, 5);
            const float blades = Hash(int(u * size), int(v * size), 4);
            return Grey(0.72f + 0.35f * (n - 0.5f) + (blades > 0.85f ? 0.12f : 0.0f));
        };
    } else if (name == "Dirt" || name == "Sand") {
        f = [=](float u, float v) {
            const float n = Fbm(u, v, 4, 31, 5);
            float g = 0.8f + 0.3f * (n - 0.5f);
            if (name == "Sand") g += 0.04f * std::sin((v * 6 + n * 2) * 6.2832f);
            if (Hash(int(u * size), int(v * size), 9) > 0.97f) g -= 0.2f;
            return Grey(g);
        };
    } else if (name == "Asphalt" || name == "Concrete" || name == "Paint") {
        f = [=](float u, float v) {
            const float amount = name == "Paint" ? 0.05f : 0.2f;
            const float n = Fbm(u, v, 8, 41, 5);
            // One hash decides both kinds of speck, so a pixel is lightened, darkened or neither,
            // but never both.
            const float speck = Hash(int(u * size), int(v * size), 17);
            return Grey(0.85f + amount * (n - 0.5f) + (speck > 0.9f ? amount * 0.5f : 0.0f) -
                        (speck < 0.05f ? amount : 0.0f));
        };
    } else if (name == "Carpet" || name == "Cloth") {
        f = [=](float u, float v) {
            const int x = int(u * size), y = int(v * size);
            // Integer halving makes a checkerboard of 2 by 2 pixel squares.
            const float weave = ((x / 2 + y / 2) % 2) ? 0.06f : -0.06f;
            float g = 0.8f + weave + 0.16f * (Fbm(u, v, 8, 51) - 0.5f);
            if (name == "Carpet") {
                const float d = std::fabs(std::fmod(u * 4 + v * 4, 1.0f) - 0.5f);
                if (d < 0.05f) g -= 0.16f;  // a diagonal motif
                // Only noise above 0.58 darkens, so the patches stay separate and fade in from
                // their rims.
                g -= 0.22f * std::max(0.0f, Fbm(u, v, 3, 53) - 0.58f);  // worn, damp patches
            }
            return Grey(g);
        };
    } else if (name == "Wallpaper") {
        f = [=](float u, float v) {
            float g = 0.86f + (std::fmod(u * 8, 1.0f) < 0.5f ? 0.05f : -0.02f);
            const float mu = std::fmod(u * 4, 1.0f) - 0.5f, mv = std::fmod(v * 4, 1.0f) - 0.5f;
            if (mu * mu + mv * mv < 0.02f) g -= 0.15f;
            g -= 0.18f * std::max(0.0f, Fbm(u, v, 4, 61) - 0.62f);  // damp stains
            return Grey(g);
        };
    } else if (name == "Windows") {
        f = [=](float u, float v) {
            const float cx = std::fmod(u * 4, 1.0f), cy = std::fmod(v * 4, 1.0f);
            const bool glass = cx > 0.2f && cx < 0.8f && cy > 0.25f && cy < 0.85f;
            const float lit = Hash(int(u * 4), int(v * 4), 71);
            // About one pane in five is lit; the hash takes the pane's cell, so a whole pane
            // shares one colour.
            if (glass) return lit > 0.8f ? Color(1.0f, 0.95f, 0.7f, 1) : Color(0.35f, 0.42f, 0.55f, 1);
            return Grey(0.9f + 0.05f * (Fbm(u, v, 8, 72) - 0.5f));
        };
    } else if (name == "Shingles") {
        f = [=](float u, float v) {
            int cx, cy;
            const float e = EdgeDistance(u, v, 8, 8, 0.5f, &cx, &cy);
            return Grey(e < 0.06f ? 0.5f : 0.75f + 0.2f * Hash(cx, cy, 81));
        };
    } else if (name == "Metal" || name == "Container") {
        f = [=](float u, float v) {
            // Scaling u by 0.05 spans 3.2 lattice cells across against 64 down, which stretches
            // the noise into horizontal streaks.
            float g = 0.8f + 0.04f * Noise(u * 0.05f, v, 64, 91);
            if (name == "Container") g += 0.1f * std::sin(u * 16 * 6.2832f);
            const float ru = std::fmod(u * 4, 1.0f) - 0.5f, rv = std::fmod(v * 4, 1.0f) - 0.5f;
            if (name == "Metal" && ru * ru + rv * rv < 0.006f) g -= 0.25f;
            return Grey(g);
        };
    } else if (name == "Water") {
        f = [=](float u, float v) {
            const float w = std::sin((u * 3 + Fbm(u, v, 4, 101) * 2) * 6.2832f) * std::sin(v * 2 * 6.2832f);
            return Grey(0.8f + 0.15f * w);
        };
    } else if (name == "Flesh") {
        f = [=](float u, float v) {
            const float n = Fbm(u, v, 4, 111, 5);
            // Noise close to its middle value traces thin winding contours, which become the
            // veins.
            const float vein = std::fabs(Noise(u, v, 6, 112) - 0.5f);
            float g = 0.75f + 0.25f * (n - 0.5f);
            if (vein < 0.03f) g -= 0.3f;
            return Grey(g);
        };
    } else if (name == "Grid") {
        f = [=](float u, float v) {
            const float cu = std::fmod(u * 4, 1.0f), cv = std::fmod(v * 4, 1.0f);
            const bool major = u < 0.012f || v < 0.012f || u > 0.988f || v > 0.988f;
            const bool minor = cu < 0.02f || cv < 0.02f || cu > 0.98f || cv > 0.98f;
            // Major is tested first because the picture's border also meets the minor test.
            return Grey(major ? 0.55f : minor ? 0.72f : 0.92f);
        };
    } else if (name == "Lamp") {
        f = [=](float u, float v) {
            const float edge = std::min({u, 1 - u, v, 1 - v});
            return Grey(edge < 0.08f ? 0.75f : 1.0f);
        };
    } else {
        f = [=](float u, float v) { return Grey(0.85f + 0.1f * (Fbm(u, v, 8, 121) - 0.5f)); };
    }
    // Sampling pixel centres keeps u and v strictly between 0 and 1, so cell indices stay below
    // their counts.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) img.SetPixel(x, y, f((x + 0.5f) / size, (y + 0.5f) / size));
    return img;
}

}  // namespace mapgen
