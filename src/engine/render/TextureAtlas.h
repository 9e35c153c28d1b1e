#pragma once
/// Packs many small pictures into one texture so sprites that use them batch
/// into one draw (nextbot faces, animation frames, effects).
#include <vector>

#include "engine/core/MeshData.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

struct TextureAtlas {
    TexturePtr texture;
    /// One sprite per input picture, in input order.
    std::vector<Sprite> sprites;

    /// Shelf-packs the pictures (with `padding` pixels between them, edges
    /// repeated into the padding against bleeding) into a square power-of-two
    /// texture of at most maxSize. Empty result (one log line) when a picture is
    /// invalid or they do not fit.
    static TextureAtlas Pack(const std::vector<ImageData>& pictures, int maxSize = 2048, int padding = 2,
                             const TextureOptions& options = {});
};

}  // namespace engine
