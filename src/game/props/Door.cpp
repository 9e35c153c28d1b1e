/*
 * Swings a door leaf and offers the HUD's door button while a collider tagged "Player" is in the
 * trigger. MoveDoor records the wanted state and passes it to an animator; without one, Update
 * turns the leaf towards that state frame by frame, starting from the closed rotation taken in
 * Start.
 */
#include "game/props/Door.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "game/props/InteractableGravyObject.h"
#include "game/props/PropsHud.h"

namespace game {

using namespace engine;

void Door::Start() {
    if (Transform* l = leaf.Get()) _closedRotation = l->LocalRotation();
    if (InteractableGravyObject* piece = GetComponent<InteractableGravyObject>()) {
        Ref<Door> self(this);
        _brokenToken = piece->Broken.Subscribe([self] {
            Door* door = self.Get();
            if (!door) return;
            // Smashed: no door any more, whoever stands at it.
            if (PropsHud* hud = PropsHud::Current()) hud->ShowDoorButton(nullptr, false);
            // Cleared before Destroy so that OnDestroy does not hide the button a second time.
            door->_showing = false;
            for (Collider* c : door->GetGameObject()->GetComponents<Collider>())
                if (c->IsTrigger()) Destroy(c);
            Destroy(door);
        });
    }
}

void Door::MoveDoor(bool open) {
    _opened = open;
    if (Animator* a = animator.Get()) a->SetBool("Opened", open);
}

void Door::Update() {
    if (animator || !leaf) return;
    const float target = _opened ? openAngle : 0.0f;
    // With the defaults 95 / 0.45 gives about 211 degrees per second, or 4.2 degrees in a 0.02 s
    // frame. A zero or negative swingSeconds makes the step so large that the clamp below lands on
    // the target at once.
    const float step = swingSeconds > 0.0f ? std::fabs(openAngle) / swingSeconds * Time::deltaTime : 1e9f;
    _angle = _angle < target ? std::min(target, _angle + step) : std::max(target, _angle - step);
    leaf->SetLocalRotation(_closedRotation * Quat::Euler(0, _angle, 0));
}

void Door::OnDestroy() {
    if (_showing)
        if (PropsHud* hud = PropsHud::Current()) hud->ShowDoorButton(nullptr, false);
}

void Door::OnTriggerEnter(Collider& other) {
    if (!other.GetGameObject()->CompareTag("Player")) return;
    _showing = true;
    if (PropsHud* hud = PropsHud::Current()) hud->ShowDoorButton(this, true);
}

void Door::OnTriggerExit(Collider& other) {
    if (!other.GetGameObject()->CompareTag("Player")) return;
    _showing = false;
    if (PropsHud* hud = PropsHud::Current()) hud->ShowDoorButton(this, false);
}

}  // namespace game
