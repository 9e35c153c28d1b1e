#pragma once
/// Forwards the first-person animator's events to the character of the same player.
#include "engine/anim/Animation.h"
#include "engine/core/Core.h"

namespace game {

class Character;

class CharacterAnimationEvents final : public engine::Component, public engine::IAnimationEventReceiver {
public:
    /// The character the events go to (found in the parents when empty).
    engine::Ref<Character> character;
    void Awake() override;
    void OnAnimationEvent(const engine::AnimationEvent& e) override;
};

/// The camera look: turns the body about the vertical axis and the camera
/// about its horizontal axis from the character's look vector.
class CameraLook final : public engine::Component {
public:
    engine::Ref<Character> character;
    /// The body turned left and right (this object when empty) and the camera pitched.
    engine::Ref<engine::Transform> body, camera;
    engine::Vector2 sensitivity{1.0f, 1.0f};
    /// Camera pitch limits, degrees (min, max).
    engine::Vector2 yClamp{-85.0f, 85.0f};
    bool smooth = false;
    float interpolationSpeed = 25.0f;

    void Start() override;
    void LateUpdate() override;

private:
    float _yaw = 0.0f, _pitch = 0.0f;
};

}  // namespace game
