/*
 * Routes named animation events to the matching Character call, and turns the character's look
 * input into body yaw and camera pitch. The two components work apart: one reacts when an event
 * arrives and passes its integer on as a count or an on/off flag, while the other reads its
 * starting angles in Start and then steers from its own stored yaw and pitch. An event with an
 * unlisted name is ignored.
 */
#include "game/player/rig/CharacterAnimationEvents.h"

#include "game/player/Character.h"

namespace game {

void CharacterAnimationEvents::Awake() {
    if (!character.Get()) character.Reset(GetComponentInParent<Character>(true));
}

void CharacterAnimationEvents::OnAnimationEvent(const engine::AnimationEvent& e) {
    Character* c = character.Get();
    if (!c) return;
    const std::string_view n = e.name;
    if (n == "OnEjectCasing") c->EjectCasing();
    else if (n == "OnAmmunitionFill") c->FillAmmunition(e.intParameter);
    else if (n == "OnGrenade") c->Grenade();
    else if (n == "OnSetActiveMagazine") c->SetActiveMagazine(e.intParameter != 0);
    else if (n == "OnSetActiveKnife") c->SetActiveKnife(e.intParameter != 0);
    else if (n == "OnSlideBack") c->SetSlideBack(e.intParameter != 0);
    else if (n == "OnAnimationEndedBolt") c->AnimationEndedBolt();
    else if (n == "OnAnimationEndedReload") c->AnimationEndedReload();
    else if (n == "OnAnimationEndedGrenadeThrow") c->AnimationEndedGrenadeThrow();
    else if (n == "OnAnimationEndedMelee") c->AnimationEndedMelee();
    else if (n == "OnAnimationEndedInspect") c->AnimationEndedInspect();
    else if (n == "OnAnimationEndedHolster") c->AnimationEndedHolster();
}

void CameraLook::Start() {
    if (!character.Get()) character.Reset(GetComponent<Character>());
    if (!body.Get()) body.Reset(GetTransform());
    _yaw = body->LocalEulerAngles().y;
    if (engine::Transform* cam = camera.Get()) {
        float p = cam->LocalEulerAngles().x;
        // Brings an angle given as 0..360 into -180..180 so that it can be compared with yClamp:
        // 350 becomes -10, whereas an unwrapped 350 would be clamped to 85 on the first look.
        _pitch = p > 180.0f ? p - 360.0f : p;
    }
}

void CameraLook::LateUpdate() {
    const Character* c = character.Get();
    engine::Transform* b = body.Get();
    if (!c || !b || !c->IsCursorLocked()) return;
    const engine::Vector2 look = c->GetInputLook();
    _yaw += look.x * sensitivity.x;
    // The clamp is applied to the stored pitch, so pushing on past the limit builds up nothing
    // that must be undone before the view turns back.
    _pitch = engine::Mathf::Clamp(_pitch - look.y * sensitivity.y, yClamp.x, yClamp.y);
    const engine::Quaternion bodyTarget = engine::Quat::Euler(0.0f, _yaw, 0.0f);
    const engine::Quaternion camTarget = engine::Quat::Euler(_pitch, 0.0f, 0.0f);
    // The share of the remaining turn made this frame: 25 * 0.02 s gives 0.5, and a slow 0.05 s
    // frame gives 1.25, cut to 1 so the slerp cannot overshoot.
    const float f = smooth ? engine::Mathf::Clamp01(interpolationSpeed * engine::Time::deltaTime) : 1.0f;
    b->SetLocalRotation(smooth ? engine::Quat::Slerp(b->LocalRotation(), bodyTarget, f) : bodyTarget);
    if (engine::Transform* cam = camera.Get())
        cam->SetLocalRotation(smooth ? engine::Quat::Slerp(cam->LocalRotation(), camTarget, f) : camTarget);
}

}  // namespace game
