/*
 * Decides each frame whether the held weapon should be lowered. A sphere cast from the camera sets
 * a wall flag, which is joined with the lower input and then vetoed by the character's state, by
 * the fire button and by the weapon's own data. The result is kept in a flag and mirrored to the
 * animator.
 */
#include "game/player/rig/LowerWeapon.h"

#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "game/player/Character.h"
#include "game/player/rig/ItemAnimationData.h"

namespace game {

void WallAvoidance::Update() {
    engine::Transform* cam = playerCamera.Get();
    if (!cam) {
        hasWall = false;
        return;
    }
    engine::RaycastHit hit;
    hasWall = engine::Physics::SphereCast(cam->Position(), radius, cam->Forward(), hit, distance, layerMask,
                                          engine::QueryTriggerInteraction::Ignore);
}

void LowerWeapon::Update() {
    const Character* c = characterBehaviour.Get();
    const WallAvoidance* wall = wallAvoidance.Get();
    const bool wanted = loweredPressed || (wall && wall->hasWall);
    lowered = wanted && c && !c->IsAiming() && !c->IsRunning() && !c->IsInspecting() && !c->IsHolstered();
    if (stopWhileFiring && c && c->holdingButtonFire) lowered = false;
    const Weapon* w = c ? c->GetEquippedWeapon() : nullptr;
    const ItemAnimationData* data = w ? w->GetComponent<ItemAnimationData>() : nullptr;
    // `data` is also null without a character or an equipped weapon, so those cases end up not
    // lowered too.
    if (!data || !data->hasLowerData) lowered = false;
    static const int kLowered = engine::Animator::StringToHash("Lowered");
    if (engine::Animator* a = characterAnimator.Get(); a && a->HasParameter(kLowered)) a->SetBool(kLowered, lowered);
}

}  // namespace game
