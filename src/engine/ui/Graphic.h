#pragma once
/// Drawable elements: the Graphic base (colour, raycast target, geometry in
/// local space), Image (sprite or plain colour; simple, 9-sliced or filled),
/// and the clipping components Mask and RectMask2D.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/MeshData.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Texture;
}

namespace engine::ui {

/// Pixels for the UI to draw from. The UI renderer uploads them on first use and
/// again after `version` changes. `channels` is 4 (RGBA8) or 1 (a single-channel
/// distance field, used by font atlases). A renderer Texture is drawn through
/// FromTexture; a bare GL name through `externalHandle` (rows from the top).
struct UITexture {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<uint8_t> pixels;  ///< rows from the top
    uint32_t version = 1;
    bool linearFilter = true;
    uint32_t externalHandle = 0;
    /// Renderer-owned GL name and the version it holds (0: not uploaded).
    uint32_t glHandle = 0;
    uint32_t glVersion = 0;
    /// The GL context glHandle belongs to (Platform::GraphicsGeneration()).
    uint32_t glGeneration = 0;
    /// Renderer-owned copy of the pixels the GL texture holds, kept for textures
    /// that change after their first upload (glyph atlases): a new version then
    /// sends only the rows that differ.
    std::vector<uint8_t> glPixels;
    /// Pixels not made yet (a picture read when it is first drawn): the maker fills an
    /// image of width x height. EnsurePixels runs it once; a failed maker leaves no
    /// pixels (drawn as plain colour, as a texture without pixels is).
    std::function<bool(ImageData&)> later;
    void EnsurePixels();

    static std::shared_ptr<UITexture> FromImage(const ImageData& image);
    /// Draws a renderer texture (kept alive by this one; its rows run bottom-up).
    static std::shared_ptr<UITexture> FromTexture(std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> source;
    /// Rows stored from the bottom (renderer textures): v is flipped when drawn.
    bool bottomUp = false;
    ~UITexture();
};

/// A region of a texture with optional 9-slice borders.
struct UISprite {
    std::shared_ptr<UITexture> texture;
    /// Region in texture pixels, origin at the texture's top-left.
    Rect region;
    /// Slice borders in pixels: left, bottom, right, top.
    Vector4 border{0, 0, 0, 0};
    /// Canvas units per sprite pixel when sliced borders are drawn.
    float pixelsPerUnit = 1.0f;

    Vector2 Size() const { return region.Size(); }
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    /// True when the texels a sliced image's centre can sample (the centre cell and one
    /// texel around it, for filtering) are the same along each row and change linearly
    /// down the rows (to within a step of 1/255): a flat fill or a vertical shade. Their
    /// colours at the cell's top and bottom edges come back; the cell is then drawn as
    /// plain colour. Needs the texture's pixels on the CPU; remembered per version.
    bool PlainCentre(Color& top, Color& bottom) const;
    /// The whole texture as one sprite.
    static std::shared_ptr<UISprite> Whole(std::shared_ptr<UITexture> texture, Vector4 border = {0, 0, 0, 0});

private:
    mutable const UITexture* _centreOf = nullptr;
    mutable uint32_t _centreVersion = 0;
    mutable bool _centrePlain = false;
    mutable Color _centreTop, _centreBottom;
};

struct UIVertex {
    Vector2 position{0};  ///< local space of the element (pivot at the origin)
    Vector2 uv{0};
    Color color;
    /// 0 for plain texels; otherwise the distance-field edge (0..1) of a glyph.
    float sdfEdge = 0;
    /// Colour only: the texels under this vertex are one known colour, already folded
    /// into `color`, so it is drawn without a texture fetch (and without blending when
    /// opaque). The renderer may draw a mesh's plain triangles before its others, so
    /// they must not overlap them (the cells of a 9-slice do not).
    bool plain = false;
};

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    /// Axis-aligned quad from (x0,y0) to (x1,y1) with uvs (u0,v0)..(u1,v1).
    void AddQuad(Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, const Color& c, float sdfEdge = 0);
    /// A convex polygon as a triangle fan.
    void AddPolygon(const std::vector<UIVertex>& polygon);
    /// Sum of triangle areas (local units^2).
    float Area() const;
};

class Graphic : public Component {
public:
    /// Base colour (tint for sprites and text).
    Color color = Color::White();
    /// Whether pointers can hit this graphic.
    bool raycastTarget = true;

    /// Appends this graphic's geometry in local space; colours without group alpha.
    virtual void PopulateMesh(UIMesh& mesh) const = 0;
    /// The texture to draw with; nullptr draws plain colour.
    virtual UITexture* MainTexture() const { return nullptr; }
    /// Colour multiplier driven by a Selectable's transition (normal/pressed/disabled).
    Color tint = Color::White();
    Color FinalColor() const { return color * tint; }
    RectTransform* Rect() const;
    void Awake() override;

private:
    mutable Ref<RectTransform> _rect;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
/// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
using FillOrigin = int;

/// Reports its sprite's size (canvas units) as preferred size to layouts.
class Image : public Graphic, public ILayoutElement {
public:
    std::shared_ptr<UISprite> sprite;  ///< none: plain colour
    ImageType type = ImageType::Simple;
    /// Keep the sprite's aspect ratio inside the rectangle (simple and filled).
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = 0;
    /// Fraction shown for filled images, 0..1.
    float fillAmount = 1.0f;
    /// Radial fills run clockwise from the origin.
    bool fillClockwise = true;
    /// Filled images draw the sprite's 9-slice (rounded bars keep their caps when full).
    bool fillSliced = false;

    void PopulateMesh(UIMesh& mesh) const override;
    UITexture* MainTexture() const override { return sprite ? sprite->texture.get() : nullptr; }
    /// The sprite's pixel size (0 without sprite).
    Vector2 NativeSize() const { return sprite ? sprite->Size() : Vector2(0); }
    /// Sets the rectangle to the sprite's pixel size.
    void SetNativeSize();
    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }
    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    void AddSimple(UIMesh& mesh, const engine::ui::Rect& r) const;
    /// `plainCentre`: a centre of one colour may be sent as plain colour (not for
    /// fills, whose clipping makes new vertices).
    void AddSliced(UIMesh& mesh, const engine::ui::Rect& r, bool plainCentre = true) const;
};

/// Clips the element's children to its rectangle (scissor). `showMaskGraphic`
/// false hides the Image on the same object while still clipping.
class Mask final : public Component {
public:
    bool showMaskGraphic = true;
};

/// Clips the element's children to its rectangle without needing a graphic.
class RectMask2D final : public Component {};

}  // namespace engine::ui
