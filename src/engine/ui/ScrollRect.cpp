/*
 * Scrolls a content rectangle behind a view by changing its anchoredPosition. Everything rests on
 * Bounds, which expresses both rectangles in the view's local space, and on CalculateOffset, which
 * turns them into the correction that closes a gap at an edge. Drag and wheel handlers compute a
 * position, correct it and hand it to SetContentPosition, which raises onValueChanged. LateUpdate
 * coasts or springs the content while no drag is active, and during a drag samples the velocity
 * that coasting later uses.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

namespace {
// The result keeps the sign of the pull but its size stays below viewSize, so resistance grows
// with distance. A pull of 100 in a view of 400 gives (1 - 1/1.1375) * 400, about 48.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}
}  // namespace

void ScrollRect::Awake() {
    if (!GetComponent<RectTransform>()) GetGameObject()->AddComponent<RectTransform>();
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// Without a view or content both rectangles come out equal, so callers see nothing hidden and no
// gap.
void ScrollRect::Bounds(engine::ui::Rect& view, engine::ui::Rect& contentBounds) const {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    view = v ? v->GetRect() : engine::ui::Rect{};
    if (!v || !c) {
        contentBounds = view;
        return;
    }
    const Affine2 toView = glm::inverse(v->LocalToCanvas()) * c->LocalToCanvas();
    const engine::ui::Rect r = c->GetRect();
    Vector2 lo = TransformPoint2(toView, r.Min()), hi = lo;
    // All four corners are transformed because rotation can make any of them the extreme one.
    for (Vector2 p : {Vector2(r.XMin(), r.YMax()), r.Max(), Vector2(r.XMax(), r.YMin())}) {
        const Vector2 q = TransformPoint2(toView, p);
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    // Content smaller than the view behaves as if it filled it, around its pivot.
    for (int axis = 0; axis < 2; ++axis) {
        // With a view 300 high and content 100 high, pivot y 1 puts all 200 of excess below, so
        // the content rests against the top.
        const float excess = view.Size()[axis] - (hi[axis] - lo[axis]);
        if (excess > 0) {
            lo[axis] -= excess * c->pivot[axis];
            hi[axis] += excess * (1 - c->pivot[axis]);
        }
    }
    contentBounds = engine::ui::Rect::MinMax(lo, hi);
}

// Returns what must be added after moving by delta so the content covers the view again. For a
// view spanning 0..100 and content moved to 20..220, x is -20. Bounds makes the content at least
// view-sized, so one axis never has gaps at both ends.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    engine::ui::Rect view, c;
    Bounds(view, c);
    Vector2 mn = c.Min() + delta, mx = c.Max() + delta;
    if (horizontal) {
        if (mn.x > view.XMin()) offset.x = view.XMin() - mn.x;
        else if (mx.x < view.XMax()) offset.x = view.XMax() - mx.x;
    }
    if (vertical) {
        if (mx.y < view.YMax()) offset.y = view.YMax() - mx.y;
        else if (mn.y > view.YMin()) offset.y = view.YMin() - mn.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    if (position != c->anchoredPosition) {
        c->anchoredPosition = position;
        // Raised after the assignment, so the reported position is the new one.
        onValueChanged.Raise(NormalizedPosition());
    }
}

Vector2 ScrollRect::NormalizedPosition() const {
    engine::ui::Rect view, c;
    Bounds(view, c);
    Vector2 out{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = c.Size()[axis] - view.Size()[axis];
        // With nothing hidden the division is meaningless, so the answer is just 0 or 1. Otherwise
        // a view starting at 0 over content from -50 to 250 gives 50 / 200 = 0.25. Overscrolled
        // content gives values outside 0..1.
        if (hidden <= 0.001f) out[axis] = view.Min()[axis] > c.Min()[axis] + 0.001f ? 1.0f : 0.0f;
        else out[axis] = (view.Min()[axis] - c.Min()[axis]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* ct = content.Get();
    if (!ct) return;
    engine::ui::Rect view, c;
    Bounds(view, c);
    const float hidden = c.Size()[axis] - view.Size()[axis];
    // Inverse of NormalizedPosition: with 200 hidden and the view starting at 0, a value of 0.25
    // puts the content's lower end at -50.
    const float targetMin = view.Min()[axis] - value * hidden;
    Vector2 p = ct->anchoredPosition;
    p[axis] += targetMin - c.Min()[axis];
    // Moves of 0.01 or less are ignored, without an event and without stopping the coasting.
    if (std::fabs(p[axis] - ct->anchoredPosition[axis]) > 0.01f) {
        ct->anchoredPosition = p;
        _velocity[axis] = 0;
        onValueChanged.Raise(NormalizedPosition());
    }
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalized(value.x, 0);
    SetNormalized(value.y, 1);
}

bool ScrollRect::ScreenToView(Vector2 screen, Vector2& local) const {
    RectTransform* v = View();
    return v && v->ScreenPointToLocal(screen, local);
}

// Pressing stops coasting content even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || _dragging) return;
    // From the press point: the content moves one-to-one with the finger, threshold included.
    if (!ScreenToView(e.pressPosition, _pointerStart)) return;
    if (RectTransform* c = content.Get()) {
        // Lay out first so the drag starts from where the content is drawn.
        if (RectTransform* self = GetComponent<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(*self);
        _contentStart = c->anchoredPosition;
    }
    _dragging = true;
    _dragPointer = e.pointerId;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || e.pointerId != _dragPointer || !content) return;
    Vector2 local;
    if (!ScreenToView(e.position, local)) return;
    // Measured from the drag's start, not added up per event, so a pointer coming back from beyond
    // an edge retraces the same path.
    Vector2 position = _contentStart + (local - _pointerStart);
    // Bounds measures the content where it is now, so the delta is relative to the current
    // position, not to _contentStart.
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        // Adding the offset put the content exactly on the edge; subtracting the damped offset
        // lets it go past by the reduced amount.
        engine::ui::Rect view, c;
        Bounds(view, c);
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], view.Size()[axis]);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.pointerId == _dragPointer) _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 delta = e.scrollDelta;
    // A view that scrolls only horizontally takes the vertical wheel as its input.
    if (!vertical && horizontal) delta = {delta.y, 0};
    Vector2 position = c->anchoredPosition - Vector2(-delta.x, delta.y) * scrollSensitivity;
    // The full correction applies to Elastic too, so the wheel stops at the edge instead of
    // stretching past it.
    position += CalculateOffset(position - c->anchoredPosition);
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime;
    const Vector2 offset = CalculateOffset({0, 0});
    if (!_dragging && dt > 0 && (offset != Vector2(0) || _velocity != Vector2(0))) {
        Vector2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = _velocity[axis];
                // The spring starts with the current velocity, so content coasting past an edge
                // slows and returns without a jump. The floor on elasticity keeps the smoothing
                // time above zero.
                position[axis] = Mathf::SmoothDamp(c->anchoredPosition[axis], c->anchoredPosition[axis] + offset[axis],
                                                   speed, std::max(1e-3f, elasticity), dt);
                if (std::fabs(speed) < 1) speed = 0;
                _velocity[axis] = speed;
                // Snaps the last fraction of a unit, so the spring ends on the edge.
                if (std::fabs(offset[axis]) < 0.05f && speed == 0) position[axis] = c->anchoredPosition[axis] + offset[axis];
            } else if (inertia) {
                // The power makes the decay independent of frame rate: at 0.135, a speed of 1000
                // falls to about 367 after half a second and 135 after one.
                _velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(_velocity[axis]) < 1) _velocity[axis] = 0;
                position[axis] += _velocity[axis] * dt;
            } else {
                _velocity[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
        SetContentPosition(position);
    }
    if (_dragging && inertia && dt > 0 && _hasPrev) {
        const Vector2 v = (c->anchoredPosition - _prevPosition) / dt;
        // Blending evens out uneven pointer movement: a 0.016 s frame contributes 16%, and frames
        // of 0.1 s or longer replace the old velocity.
        _velocity = glm::mix(_velocity, v, std::min(1.0f, dt * 10));
    }
    // Recorded on idle frames as well, so the first sample of a drag compares with the previous
    // frame and not with an old drag.
    _prevPosition = c->anchoredPosition;
    _hasPrev = true;
}

}  // namespace engine::ui
