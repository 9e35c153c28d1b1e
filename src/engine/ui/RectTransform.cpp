/*
 * Derives rectangles and matrices on demand from anchors, pivot, offsets and the object's
 * transform. Sizes and placement recurse through ParentRect up to a canvas or a loose root, so a
 * change to an ancestor shows in the next query. LocalMatrix places an element in its parent,
 * LocalToCanvas chains those matrices, and LocalToScreen adds the canvas scale. Hit tests run that
 * chain in reverse.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

Rect Rect::Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Vector2 TransformPoint2(const Affine2& m, Vector2 p) {
    const glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, moving it
// by 10 shrinks the size by 10 and shifts the position by 5.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 offset = value - OffsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vector2(1) - pivot);
}

// The mirror case: the lower-left corner stays, so the position moves by the pivot's share of the
// growth.
void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - OffsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* parent = ParentRect();
    const float parentSize = parent ? parent->GetRect().Size()[axis] : 0.0f;
    // Inverse of the sum in GetRect. With a parent of 400 and anchors 0.25 to 0.75, a size of 300
    // needs sizeDelta 100.
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

void RectTransform::Set(Vector2 aMin, Vector2 aMax, Vector2 pv, Vector2 pos, Vector2 size) {
    anchorMin = aMin;
    anchorMax = aMax;
    pivot = pv;
    anchoredPosition = pos;
    sizeDelta = size;
}

void RectTransform::OnAttach() {
    if (Canvas* c = GetGameObject()->GetComponent<Canvas>()) _ownCanvas = c;
}

RectTransform* RectTransform::ParentRect() const {
    if (_ownCanvas) return nullptr;  // a canvas is the root of its tree
    GameObject* parent = GetGameObject()->Parent();
    if (!parent) return nullptr;
    RectTransform* cached = _parentRect.Get();
    // Looks the component up again after reparenting or once the cached one is gone.
    if (parent != _parentFor || !cached) {
        cached = parent->GetComponent<RectTransform>();
        _parentRect.Reset(cached);
        _parentFor = parent;
    }
    return cached;
}

// The rectangle is relative to the pivot: size 200 x 100 with a centred pivot starts at (-100,
// -50). An overlay canvas takes its size from the canvas and ignores sizeDelta.
Rect RectTransform::GetRect() const {
    Vector2 size = sizeDelta;
    if (Canvas* canvas = OwnCanvas(); canvas && canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay)
        size = canvas->CanvasSize();
    else if (RectTransform* parent = ParentRect())
        size += parent->GetRect().Size() * (anchorMax - anchorMin);
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Affine2 RectTransform::LocalMatrix() const {
    Vector2 position = anchoredPosition;
    if (RectTransform* parent = ParentRect()) {
        const Rect pr = parent->GetRect();
        // The point between the anchors that anchoredPosition is measured from. It starts at
        // pr.Min() because the parent's origin is its pivot, not its corner.
        const Vector2 anchorRef = pr.Min() + pr.Size() * (anchorMin + (anchorMax - anchorMin) * pivot);
        position += anchorRef;
    }
    const Transform* t = GetTransform();
    // Only z rotation and x/y scale count in this flat space.
    const float angle = Quat::EulerAngles(t->LocalRotation()).z * Mathf::Deg2Rad;
    const Vector3 scale = t->LocalScale();
    const float c = std::cos(angle), s = std::sin(angle);
    Affine2 m(1.0f);
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0);
    m[2] = glm::vec3(position, 1);
    return m;
}

Affine2 RectTransform::LocalToCanvas() const {
    // The parent's matrix goes on the left, so a point passes through this element's own matrix
    // first.
    if (RectTransform* parent = ParentRect()) return parent->LocalToCanvas() * LocalMatrix();
    // The root: canvas space has its origin at the root rectangle's lower-left corner.
    const Rect r = GetRect();
    Affine2 m(1.0f);
    // An 800 x 600 root with a centred pivot is shifted by (400, 300).
    m[2] = glm::vec3(-r.x, -r.y, 1);
    if (OwnCanvas()) return m;
    // A loose element (no canvas): its own local matrix places it.
    return LocalMatrix();
}

Canvas* RectTransform::GetCanvas() const {
    for (const RectTransform* r = this; r; r = r->ParentRect())
        if (Canvas* c = r->OwnCanvas()) return c;
    return GetGameObject()->GetComponentInParent<Canvas>(true);  // a tree not made of RectTransforms
}

Affine2 RectTransform::LocalToScreen() const {
    Canvas* canvas = GetCanvas();
    const float s = canvas ? canvas->ScaleFactor() : 1.0f;
    Affine2 scale(1.0f);
    scale[0][0] = s;
    scale[1][1] = s;
    // Scaling last also multiplies the translation, so positions grow together with sizes.
    return scale * LocalToCanvas();
}

// Corners run from lower-left through upper-left and upper-right to lower-right.
void RectTransform::GetScreenCorners(Vector2 out[4]) const {
    const Rect r = GetRect();
    const Affine2 m = LocalToScreen();
    out[0] = TransformPoint2(m, {r.XMin(), r.YMin()});
    out[1] = TransformPoint2(m, {r.XMin(), r.YMax()});
    out[2] = TransformPoint2(m, {r.XMax(), r.YMax()});
    out[3] = TransformPoint2(m, {r.XMax(), r.YMin()});
}

// Axis-aligned box around the corners; for a rotated element it is larger than the element, about
// 141 wide for a square of 100 turned by 45 degrees.
static Rect Bounds(const Vector2 c[4]) {
    Vector2 lo = c[0], hi = c[0];
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, c[i]);
        hi = glm::max(hi, c[i]);
    }
    return Rect::MinMax(lo, hi);
}

Rect RectTransform::ScreenRect() const {
    Vector2 c[4];
    GetScreenCorners(c);
    return Bounds(c);
}

Rect RectTransform::CanvasRect() const {
    const Rect r = GetRect();
    const Affine2 m = LocalToCanvas();
    Vector2 c[4] = {TransformPoint2(m, r.Min()), TransformPoint2(m, {r.XMin(), r.YMax()}),
                    TransformPoint2(m, r.Max()), TransformPoint2(m, {r.XMax(), r.YMin()})};
    return Bounds(c);
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    Canvas* canvas = GetCanvas();
    if (!canvas || canvas->renderMode != CanvasRenderMode::ScreenSpaceOverlay) return false;
    const Affine2 m = LocalToScreen();
    // An element scaled to zero has no inverse matrix. `local` is left untouched on both failure
    // paths.
    if (std::fabs(glm::determinant(m)) < 1e-12f) return false;
    local = TransformPoint2(glm::inverse(m), screen);
    return true;
}

// Tests in local space, so a rotated element is hit by its true shape and not by its ScreenRect.
bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenPointToLocal(screen, local) && GetRect().Contains(local);
}

}  // namespace engine::ui
