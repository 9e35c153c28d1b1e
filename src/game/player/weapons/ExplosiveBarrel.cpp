/*
 * Explodes once, immediately or after a delay, by spawning an effect and applying a Blast.
 */
#include "game/player/weapons/ExplosiveBarrel.h"

#include "game/player/PlayerContent.h"
#include "game/player/weapons/Blast.h"

namespace game {

using namespace engine;

void ExplosiveBarrel::Explode(GameObject* from, float delay) {
    if (_exploded) return;
    // Set when the delay starts, not when it ends, so a waiting barrel ignores further hits and
    // two barrels cannot keep setting each other off.
    _exploded = true;
    if (delay <= 0.0f || !GetGameObject()->ActiveInHierarchy()) Detonate(from);
    else StartRoutine(GoOff(Ref<GameObject>(from), delay));
}

// The shooter is held as a Ref because it may be destroyed during the wait; Detonate then gets
// null.
Routine ExplosiveBarrel::GoOff(Ref<GameObject> from, float delay) {
    co_await Seconds(delay);
    Detonate(from.Get());
}

void ExplosiveBarrel::Detonate(GameObject* from) {
    const Vector3 at = GetTransform()->Position() + GetTransform()->Up() * 0.45f;
    content::Instantiate(explosionTemplate, nullptr, at, Quat::Identity);
    Blast blast;
    blast.center = at;
    blast.radius = radius;
    blast.power = power;
    blast.nextbotDamage = nextbotDamage;
    blast.fromPlayer = from;
    blast.source = GetGameObject();
    GetGameObject()->SetActive(false);  // gone from the world before its neighbours react
    blast.Apply();
    GetScene().Destroy(GetGameObject());
}

}  // namespace game
