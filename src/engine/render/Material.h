#pragma once
/// How a surface looks: colour, picture, lighting, transparency. Materials are
/// shared (std::shared_ptr) by renderers; change one and every user changes.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class RenderMode : uint8_t {
    Opaque,       ///< writes depth, no blending
    Cutout,       ///< like Opaque, pixels with alpha below alphaCutoff are dropped
    Transparent,  ///< alpha blended, drawn after opaque things, back to front, no depth write
    Additive      ///< added to what is behind (glows, sparks), no depth write
};

struct Material {
    std::string name;
    /// Multiplies the texture (and vertex colours).
    Color color = Color::White();
    /// nullptr: plain colour.
    TexturePtr texture;
    /// uv * textureScale + textureOffset (atlas frames, tiling).
    Vector2 textureScale{1, 1};
    Vector2 textureOffset{0, 0};
    /// Lit by the scene's directional and ambient light; unlit shows `color` as is.
    bool lit = true;
    RenderMode mode = RenderMode::Opaque;
    /// Cutout threshold, 0..1.
    float alphaCutoff = 0.5f;
    /// Draws back faces too (leaves, flat cards).
    bool doubleSided = false;
    /// Added after lighting (rgb; alpha unused).
    Color emission = Color(0, 0, 0, 0);
    /// Distance fog applies to this material.
    bool fog = true;

    static std::shared_ptr<Material> Create(const Color& color = Color::White(), TexturePtr texture = nullptr,
                                            bool lit = true) {
        auto m = std::make_shared<Material>();
        m->color = color;
        m->texture = std::move(texture);
        m->lit = lit;
        return m;
    }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
