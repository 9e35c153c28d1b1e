#pragma once
// A drawing surface for the picture generators: anti-aliased shapes made from
// signed distances, blended over an RGBA picture. Coordinates in pixels, y down.
#include <vector>

#include "engine/core/MeshData.h"

namespace content {

using engine::Color;
using engine::ImageData;
using engine::Vector2;

/// "#RRGGBB" or "#RRGGBBAA" to a colour (magenta for bad text, so mistakes show).
Color Hex(const char* text);
Color Mix(const Color& a, const Color& b, float t);
Color Shade(const Color& c, float factor);  ///< factor < 1 darker, > 1 lighter

class Canvas {
public:
    Canvas(int w, int h, Color clear = Color::Clear());
    int Width() const { return _w; }
    int Height() const { return _h; }
    /// Ellipse centred at c, radii r, rotated by `angle` radians; `stroke` pixels of outline.
    void Ellipse(Vector2 c, Vector2 r, Color fill, float stroke = 0, Color strokeColor = Color::Black(), float angle = 0);
    void Circle(Vector2 c, float r, Color fill, float stroke = 0, Color strokeColor = Color::Black()) { Ellipse(c, {r, r}, fill, stroke, strokeColor); }
    /// Axis-aligned box from `min` to `max` with rounded corners of `radius`.
    void Box(Vector2 min, Vector2 max, float radius, Color fill, float stroke = 0, Color strokeColor = Color::Black());
    /// Closed polygon (any winding, may be concave).
    void Polygon(const std::vector<Vector2>& points, Color fill, float stroke = 0, Color strokeColor = Color::Black());
    /// Thick line with round caps.
    void Line(Vector2 a, Vector2 b, float width, Color color);
    /// A polyline of thick segments.
    void Path(const std::vector<Vector2>& points, float width, Color color);
    /// Per-pixel access for procedural textures.
    void Set(int x, int y, Color c);
    Color Get(int x, int y) const;
    void Blend(int x, int y, Color c, float coverage);
    ImageData ToImage() const;
    /// Draws another picture scaled into the box (nearest sample, alpha blended).
    void Blit(const ImageData& img, int x, int y, int w, int h);

private:
    template <typename Sdf>
    void Fill(float x0, float y0, float x1, float y1, Sdf sdf, Color fill, float stroke, Color strokeColor);
    int _w, _h;
    std::vector<Color> _px;
};

/// The 5x7 pixel font for labels on contact sheets and icons (A-Z, 0-9, a few marks).
void DrawText(Canvas& c, int x, int y, const char* text, int scale, Color color);

}  // namespace content
