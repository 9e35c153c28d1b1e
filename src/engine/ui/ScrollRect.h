#pragma once
/// ScrollRect: a view that scrolls its content by dragging, with inertia after
/// release and elastic edges that spring back (real time, so it scrolls while
/// the game is paused).
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ScrollRect final : public Component, public IInitializePotentialDragHandler, public IBeginDragHandler,
                         public IDragHandler, public IEndDragHandler, public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    Ref<RectTransform> content;
    /// The visible area; defaults to this element's rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the content takes to spring back inside.
    float elasticity = 0.1f;
    bool inertia = true;
    /// Fraction of velocity kept per second while coasting.
    float decelerationRate = 0.135f;
    /// Canvas units per wheel step.
    float scrollSensitivity = 40.0f;
    Event<Vector2> onValueChanged;

    /// Content units per second.
    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    /// 0..1 per axis: (0, 0) shows the lower-left end, (0, 1) the top.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    void SetHorizontalNormalizedPosition(float value) { SetNormalized(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalized(value, 1); }
    void StopMovement() { _velocity = {0, 0}; }
    bool Dragging() const { return _dragging; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void Awake() override;

private:
    RectTransform* View() const;
    /// Content and view bounds in the view's local space.
    void Bounds(engine::ui::Rect& viewBounds, engine::ui::Rect& contentBounds) const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    void SetNormalized(float value, int axis);
    bool ScreenToView(Vector2 screen, Vector2& local) const;

    Vector2 _velocity{0};
    bool _dragging = false;
    int _dragPointer = 0;
    Vector2 _pointerStart{0};
    Vector2 _contentStart{0};
    Vector2 _prevPosition{0};
    bool _hasPrev = false;
};

}  // namespace engine::ui
