/*
 * Places pictures on shelves in a square atlas, trying ever larger squares until all fit, then
 * copies the pixels and makes one texture with a sprite for each picture. Placement works on
 * indices sorted by height, while places stays indexed by input position, which is what keeps the
 * sprites in input order.
 */
#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Log.h"

namespace engine {

TextureAtlas TextureAtlas::Pack(const std::vector<ImageData>& pictures, int maxSize, int padding,
                                const TextureOptions& options) {
    TextureAtlas out;
    if (pictures.empty()) return out;
    for (const ImageData& p : pictures)
        if (!p.IsValid()) return Log::Fail(out, "TextureAtlas: an invalid picture, nothing packed");
    padding = std::clamp(padding, 0, 16);
    maxSize = std::clamp(maxSize, 1, 8192);
    // Tallest first packs shelves tightly.
    std::vector<size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorts indices, not pictures; equal heights keep their input order, so the same input gives
    // the same layout.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pictures[a].height > pictures[b].height; });
    struct Place { int x, y; };
    std::vector<Place> places(pictures.size());
    int size = 64;
    // Sizes double from 64, so a maxSize of 1000 stops at 512. Two 40x40 pictures with padding 2
    // take 44x44 each: at 64 the second opens a shelf at y = 44 and 88 overflows, at 128 both
    // share a shelf, at (2, 2) and (46, 2).
    for (;; size *= 2) {
        if (size > maxSize) return Log::Fail(out, "TextureAtlas: the pictures do not fit the largest atlas size");
        int x = 0, y = 0, shelf = 0;
        bool fits = true;
        for (size_t i : order) {
            const int w = pictures[i].width + 2 * padding, h = pictures[i].height + 2 * padding;
            if (x + w > size) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            // Checked after the move to a new shelf, so a picture wider than the whole square
            // fails here too.
            if (w > size || y + h > size) {
                fits = false;
                break;
            }
            places[i] = {x + padding, y + padding};
            x += w;
            shelf = std::max(shelf, h);
        }
        if (fits) break;
    }
    ImageData atlas;
    atlas.width = atlas.height = size;
    atlas.pixels.assign(size_t(size) * size_t(size) * 4, 0);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const ImageData& p = pictures[i];
        for (int y = -padding; y < p.height + padding; ++y)
            for (int x = -padding; x < p.width + padding; ++x) {
                // Outside the picture the nearest edge pixel is read: with padding 2, x = -2 and x
                // = -1 both copy column 0.
                const int sx = std::clamp(x, 0, p.width - 1), sy = std::clamp(y, 0, p.height - 1);
                const uint8_t* src = &p.pixels[(size_t(sy) * size_t(p.width) + size_t(sx)) * 4];
                uint8_t* dst = &atlas.pixels[(size_t(places[i].y + y) * size_t(size) + size_t(places[i].x + x)) * 4];
                std::copy(src, src + 4, dst);
            }
    }
    out.texture = Texture::FromImage(atlas, options);
    for (size_t i = 0; i < pictures.size(); ++i)
        out.sprites.push_back(Sprite::FromPixels(out.texture, places[i].x, places[i].y, pictures[i].width, pictures[i].height));
    return out;
}

}  // namespace engine
