#pragma once
/// An on-screen hand cursor for showing the game off: it glides after the
/// pointer (finger or mouse) and presses down while the pointer is down.
/// Nothing in the game's own flow launches it.
#include "engine/core/Core.h"
#include "engine/ui/UI.h"

namespace game {

class CreativeHand : public engine::Component {
public:
    /// Its resource.
    static constexpr const char* ResourcePath = "Orbel/[CreativeHand]";
    /// Canvas units per second it glides at.
    static constexpr float Speed = 800.0f;
    /// Seconds of the press and release animation.
    static constexpr float PressSeconds = 0.1f;

    /// Creates the hand under the first canvas of the scene (nullptr without a canvas).
    static CreativeHand* Launch();

    /// Where it heads for, canvas units from the canvas's lower-left corner.
    engine::Vector2 Target() const { return _target; }
    bool Pressed() const { return _pressed; }

    void Awake() override;
    void Update() override;

private:
    void Press(bool down);
    engine::Ref<engine::ui::RectTransform> _myTranform;
    engine::Vector2 _target{0};
    bool _pressed = false;
    bool _seenPointer = false;
};

}  // namespace game
