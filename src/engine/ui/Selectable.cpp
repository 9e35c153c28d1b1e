/*
 * Implements the pressable controls and their visual state. Pointer events maintain a list of
 * pressing pointers, and ApplyState derives colour, sprite and scale from that list and from
 * interactability; Update repeats this each frame and advances the fade. Toggle and Slider funnel
 * their changes through a private Set that stores the value, refreshes the visuals and then raises
 * the event. Toggle and ToggleGroup call each other: switching one on makes the group switch the
 * others off.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

// ---- Selectable ---------------------------------------------------------------------------------

void Selectable::Awake() {
    if (!GetComponent<RectTransform>()) GetGameObject()->AddComponent<RectTransform>();
    // A graphic assigned before Awake is kept.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const { return _interactable && GroupStateOf(*GetGameObject()).interactable; }

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
    // Cleared before ApplyState, which then sees no press and restores the sprite and scale.
    // Otherwise the element would still count as pressed when enabled again.
    _pressers.clear();
    ApplyState(true);
}

// Can run every frame: _swapped and _scaled make the sprite and scale change only on a transition.
// Being non-interactable wins over being pressed, so losing interactability during a press also
// undoes the pressed look.
void Selectable::ApplyState(bool instant) {
    const bool pressed = IsPressed() && IsInteractable();
    const Color target = !IsInteractable() ? colors.disabledColor : pressed ? colors.pressedColor : colors.normalColor;
    Graphic* g = targetGraphic.Get();
    if (g) {
        if (instant || colors.fadeDuration <= 0) {
            g->tint = target;
            _fadeTime = 0;
        } else if (!(target == _fadeTo) || _fadeTime <= 0) {
            // Starts from the tint now showing, so a fade interrupted halfway turns round without
            // a jump. An instant change leaves _fadeTo untouched, which is why a finished fade is
            // restarted even when the target matches _fadeTo.
            _fadeFrom = g->tint;
            _fadeTo = target;
            _fadeTime = colors.fadeDuration;
        }
        if (auto* image = dynamic_cast<Image*>(g); image && pressedSprite) {
            if (pressed && !_swapped) {
                // Saved once per press; saving again on a later frame would store the pressed
                // sprite as the normal one.
                _normalSprite = image->sprite;
                image->sprite = pressedSprite;
                _swapped = true;
            } else if (!pressed && _swapped) {
                image->sprite = _normalSprite;
                _swapped = false;
            }
        }
    }
    if (pressedScale != 1.0f) {
        Transform* t = GetTransform();
        if (pressed && !_scaled) {
            // The scale is remembered instead of divided back on release: 2 pressed at 0.9 becomes
            // 1.8 and returns to exactly 2, and a pressedScale of 0 can be undone too.
            _restScale = t->LocalScale();
            t->SetLocalScale(_restScale * pressedScale);
            _scaled = true;
        } else if (!pressed && _scaled) {
            t->SetLocalScale(_restScale);
            _scaled = false;
        }
    }
}

void Selectable::Update() {
    // Interactable may change from outside (a canvas group, game code): follow it.
    ApplyState(false);
    Graphic* g = targetGraphic.Get();
    if (g && _fadeTime > 0) {
        _fadeTime = std::max(0.0f, _fadeTime - Time::unscaledDeltaTime);
        // _fadeTime counts down, so with a duration of 0.06 and 0.045 left the blend is 0.25.
        const float t = colors.fadeDuration > 0 ? 1.0f - _fadeTime / colors.fadeDuration : 1.0f;
        g->tint = _fadeFrom + (_fadeTo - _fadeFrom) * Mathf::Clamp01(t);
    }
}

void Selectable::OnPointerDown(PointerEventData& e) {
    // Each pointer is listed once. With two fingers down, the element stays pressed until both are
    // lifted.
    if (std::find(_pressers.begin(), _pressers.end(), e.pointerId) == _pressers.end()) _pressers.push_back(e.pointerId);
    ApplyState(true);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    std::erase(_pressers, e.pointerId);
    ApplyState(true);
}

// ---- Button -------------------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Raise();
}

// ---- Toggle -------------------------------------------------------------------------------------------

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

// An unchanged value returns before any event, which also stops listeners that set the same value
// again from looping.
void Toggle::Set(bool value, bool notify) {
    if (_isOn == value) return;
    ToggleGroup* group = _group.Get();
    // The last toggle on in a strict group cannot switch itself off.
    if (!value && group && !group->allowSwitchOff && group->IsActiveAndEnabled()) {
        bool othersOn = false;
        for (Toggle* t : group->ActiveToggles()) othersOn = othersOn || t != this;
        // The refusal is silent: the state stays on and no event is raised.
        if (!othersOn) return;
    }
    _isOn = value;
    UpdateGraphic();
    // The state is already stored here, so listeners of the toggles being switched off see this
    // one on. Their events come before this toggle's own.
    if (value && group) group->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Raise(_isOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaving comes first, so a toggle is never registered with two groups. Passing the current
    // group again moves the toggle to the end of its list.
    if (ToggleGroup* old = _group.Get()) old->Unregister(*this);
    _group.Reset(group);
    if (group) {
        group->Register(*this);
        // Joining while on raises onValueChanged on the toggles that go off, but not on this one.
        if (_isOn) group->NotifyToggleOn(*this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

void Toggle::Update() {
    Selectable::Update();
    // The check mark may be assigned after the toggle was made: keep it in step.
    UpdateGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = _group.Get()) g->Unregister(*this);
}

// ---- ToggleGroup ------------------------------------------------------------------------------------

void ToggleGroup::Register(Toggle& t) {
    for (auto& r : _toggles)
        if (r.Get() == &t) return;
    _toggles.emplace_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
    // References whose toggle is gone are dropped in the same pass.
    std::erase_if(_toggles, [&](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    // Iterates a copy because listeners may add or remove members. Switching off does not lead
    // back here, since Set notifies the group only for a toggle going on.
    for (auto& r : std::vector<Ref<Toggle>>(_toggles)) {
        Toggle* t = r.Get();
        if (!t || t == &on || !t->IsOn()) continue;
        // Switch off directly: the group rule would refuse the last-on check here.
        if (notify) {
            const bool strict = allowSwitchOff;
            allowSwitchOff = true;
            t->SetIsOn(false);
            allowSwitchOff = strict;
        } else {
            const bool strict = allowSwitchOff;
            allowSwitchOff = true;
            t->SetIsOnWithoutNotify(false);
            allowSwitchOff = strict;
        }
    }
}

// Active means switched on: members on a disabled or inactive object count as well.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : _toggles)
        if (Toggle* t = r.Get(); t && t->IsOn()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

Toggle* ToggleGroup::FirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool strict = allowSwitchOff;
    // Lifted for the loop because a strict group would refuse to switch off its last toggle.
    // Afterwards the group may have none on until EnsureValidState or a click picks one.
    allowSwitchOff = true;
    for (auto& r : std::vector<Ref<Toggle>>(_toggles))
        if (Toggle* t = r.Get()) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
    allowSwitchOff = strict;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (auto& r : _toggles)
        if (Toggle* t = r.Get(); t && t->IsActiveAndEnabled()) {
            t->SetIsOn(true);
            // Stops at once: one toggle is enough, and the listeners just run may have changed
            // _toggles.
            return;
        }
}

// ---- Slider -----------------------------------------------------------------------------------------

void Slider::SetRange(float min, float max) {
    _min = min;
    _max = max;
    // Brings the old value into the new range: 0.5 becomes 2 in a range of 2 to 10, and listeners
    // are told.
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    _whole = whole;
    Set(_value, true);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
    // Ordering the limits lets a range run backwards, with _min above _max.
    float v = Mathf::Clamp(value, std::min(_min, _max), std::max(_min, _max));
    if (_whole) v = std::round(v);
    const bool changed = v != _value;
    _value = v;
    // Needed even when the value is unchanged: widening 0..1 to 0..2 with the value at 1 moves the
    // fill from full to half.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Raise(_value);
}

float Slider::NormalizedValue() const { return Mathf::InverseLerp(_min, _max, _value); }
void Slider::SetNormalizedValue(float n) { SetValue(Mathf::LerpUnclamped(_min, _max, Mathf::Clamp01(n))); }

// Only anchors are written; offsets and sizes stay as laid out. At a normalized value of 0.25 the
// fill spans 0 to 0.25, or 0.75 to 1 when reversed, and the handle's anchors meet at 0.25 or 0.75.
// On the other axis both stretch across the parent.
void Slider::UpdateVisuals() {
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float n = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        if (reversed) mn[axis] = 1 - n;
        else mx[axis] = n;
        fill->anchorMin = mn;
        fill->anchorMax = mx;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        mn[axis] = mx[axis] = reversed ? 1 - n : n;
        handle->anchorMin = mn;
        handle->anchorMax = mx;
    }
}

void Slider::FromPointer(const PointerEventData& e) {
    // The value follows the pointer across the area the fill or handle moves in.
    RectTransform* area = nullptr;
    // The parent is measured, not the handle or fill, because those move with the value.
    if (RectTransform* h = handleRect.Get()) area = h->ParentRect();
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = f->ParentRect();
    if (!area) area = GetComponent<RectTransform>();
    Vector2 local;
    if (!area || !area->ScreenPointToLocal(e.position, local)) return;
    const engine::ui::Rect r = area->GetRect();
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float n = Mathf::InverseLerp(r.Min()[axis], r.Max()[axis], local[axis]);
    if (r.Size()[axis] <= 0) return;
    // Local coordinates start at the pivot, so the lower edge is subtracted: in a rectangle from
    // -50 to 50, -25 gives 0.25. Pointers beyond either end give 0 or 1.
    n = Mathf::Clamp01((local[axis] - r.Min()[axis]) / r.Size()[axis]);
    SetNormalizedValue(reversed ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The value jumps to the pressed point without waiting for a drag.
    if (IsInteractable()) FromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FromPointer(e);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Applies a direction, fill or handle assigned while disabled, as those fields have no setter
    // to refresh the anchors.
    UpdateVisuals();
}

}  // namespace engine::ui
