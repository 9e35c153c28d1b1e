#pragma once
/// Interactive elements: Selectable (interactable flag and colour transitions
/// of a target graphic), Button, Toggle with ToggleGroup, and Slider.
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
    Color disabledColor = Color(0.6f, 0.6f, 0.6f, 0.55f);
    /// Seconds for a colour change (0: at once); counts real time.
    float fadeDuration = 0.06f;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler,
                   public IPointerEnterHandler, public IPointerExitHandler {
public:
    /// Receives the colour transition; defaults to the Graphic on the same object.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    /// Sprite shown while pressed on an Image target (none: keep the sprite).
    std::shared_ptr<UISprite> pressedSprite;
    /// Scale of the element while pressed (1: no change).
    float pressedScale = 1.0f;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    /// Interactable and every canvas group above allows interaction.
    bool IsInteractable() const;
    /// At least one pointer holds it down.
    bool IsPressed() const { return !_pressers.empty(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData&) override {}
    void OnPointerExit(PointerEventData&) override {}

protected:
    /// Applies the state's colour (instant: skip the fade).
    void ApplyState(bool instant);

private:
    bool _interactable = true;
    std::vector<int> _pressers;  // pointer ids holding it down
    std::shared_ptr<UISprite> _normalSprite;
    bool _swapped = false;
    bool _scaled = false;
    Vector3 _restScale{1};
    Color _fadeFrom, _fadeTo;
    float _fadeTime = 0;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    /// Raised when a press is released over the button while it is interactable.
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    /// Shown while on (a check mark).
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    /// Sets the state, raising onValueChanged when it changes; a grouped toggle
    /// that may not switch off stays on.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* Group() const { return _group.Get(); }
    /// Joins (nullptr: leaves) a group; joining while on turns the others off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void Start() override { UpdateGraphic(); }
    void Update() override;
    void OnDestroy() override;

private:
    void Set(bool value, bool notify);
    void UpdateGraphic();
    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

/// Keeps at most one of its toggles on; without allowSwitchOff exactly one.
class ToggleGroup final : public Component {
public:
    bool allowSwitchOff = false;

    void Register(Toggle& t);
    void Unregister(Toggle& t);
    /// A member was switched on: switch the others off.
    void NotifyToggleOn(Toggle& t, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    /// The first toggle that is on, or nullptr.
    Toggle* FirstActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    /// Without allowSwitchOff and nothing on, turns the first member on.
    void EnsureValidState();
    void Start() override { EnsureValidState(); }

private:
    std::vector<Ref<Toggle>> _toggles;
};

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction direction = Direction::LeftToRight;
    /// Stretched from the start to the value (its anchors are set).
    Ref<RectTransform> fillRect;
    /// Moved to the value (its anchors are set).
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return _whole; }
    void SetWholeNumbers(bool whole);
    float Value() const { return _value; }
    /// Clamps (and rounds with wholeNumbers); raises onValueChanged when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// 0..1 between min and max.
    float NormalizedValue() const;
    void SetNormalizedValue(float value);

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void FromPointer(const PointerEventData& e);
    float _min = 0, _max = 1, _value = 0;
    bool _whole = false;
};

}  // namespace engine::ui
