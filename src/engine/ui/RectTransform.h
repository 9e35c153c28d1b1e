#pragma once
/// RectTransform: the 2D placement of a user-interface element inside its
/// parent's rectangle (anchors, pivot, anchored position, size delta), in the
/// Unity-style model the game's windows are laid out with. Canvas units are
/// reference-resolution units (1920x1080 reference); the owning Canvas maps them
/// to screen pixels. The object's Transform adds rotation (about Z, degrees,
/// counter-clockwise on screen) and scale (x, y) around the pivot.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <glm/mat3x3.hpp>

namespace engine::ui {

class Canvas;

/// An axis-aligned rectangle: position of its lower-left corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    /// Overlap of two rectangles (zero size when they do not overlap).
    static Rect Intersect(const Rect& a, const Rect& b);
    static Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    bool operator==(const Rect&) const = default;
};

/// A 2D affine transform (column vectors, last row 0 0 1).
using Affine2 = glm::mat3;
Vector2 TransformPoint2(const Affine2& m, Vector2 p);

class RectTransform final : public Component {
public:
    /// Anchor corners as fractions of the parent's rectangle (0..1).
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// The point the element rotates and scales about, as a fraction of its own rectangle.
    Vector2 pivot{0.5f, 0.5f};
    /// Pivot position relative to the anchor reference point, canvas units.
    Vector2 anchoredPosition{0, 0};
    /// Size minus the size spanned by the anchors, canvas units.
    Vector2 sizeDelta{100, 100};

    /// Lower-left corner relative to the lower-left anchor (canvas units).
    Vector2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    /// Upper-right corner relative to the upper-right anchor.
    Vector2 OffsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1) - pivot); }
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    /// Anchors at the parent's corners, zero offsets: fills the parent.
    void StretchToParent();
    /// Sets the size on one axis (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Places the element by anchor/pivot preset in one call.
    void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta);

    /// The rectangle in local space (pivot at the origin), canvas units.
    Rect GetRect() const;
    /// Parent's rectangle (its own local space), or none at a root.
    RectTransform* ParentRect() const;
    /// Local space -> parent's local space (pivot-relative).
    Affine2 LocalMatrix() const;
    /// Local space -> canvas space (origin at the canvas's lower-left corner, canvas units).
    Affine2 LocalToCanvas() const;
    /// The Canvas this element belongs to (nearest in the parents), or nullptr.
    Canvas* GetCanvas() const;
    /// Local space -> screen pixels (bottom-left origin) for screen-space canvases.
    Affine2 LocalToScreen() const;
    /// The four corners in screen pixels (lower-left, upper-left, upper-right, lower-right).
    void GetScreenCorners(Vector2 out[4]) const;
    /// Axis-aligned bounds of the screen corners, pixels.
    Rect ScreenRect() const;
    /// Rectangle in canvas space (axis-aligned bounds of the corners).
    Rect CanvasRect() const;
    /// Screen pixel -> local point. False when the element has no screen-space canvas
    /// or a degenerate transform.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    /// True when the screen point lies inside the rectangle.
    bool ContainsScreenPoint(Vector2 screen) const;

    /// The Canvas on this very object (kept by Canvas itself), or nullptr.
    Canvas* OwnCanvas() const { return _ownCanvas.Get(); }

protected:
    void OnAttach() override;

private:
    friend class Canvas;
    // Lookups cached against the parent object they were made for (hierarchy walks
    // with dynamic casts dominate the cost of layout and drawing otherwise).
    Ref<Canvas> _ownCanvas;
    mutable const GameObject* _parentFor = nullptr;
    mutable Ref<RectTransform> _parentRect;
};

}  // namespace engine::ui
