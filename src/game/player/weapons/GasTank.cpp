/*
 * Runs a fuse: the first Hit starts it, Update counts it down, and Burst applies a Blast and
 * destroys the tank.
 */
#include "game/player/weapons/GasTank.h"

#include "game/player/PlayerContent.h"
#include "game/player/weapons/Blast.h"

namespace game {

using namespace engine;

void GasTank::Hit(GameObject* from, float explosionDelay) {
    if (_exploded) return;
    const float delay = explosionDelay < 0.0f ? fuseSeconds : explosionDelay;
    if (!_hit) {
        _hit = true;
        _fuse = delay;
        _from.Reset(from);
        if (GameObject* jet = leak.Get()) jet->SetActive(true);
        return;
    }
    // With 0.7 s left, another bullet (1.2 s) changes nothing, while a blast (0.05 s) cuts the
    // fuse to 0.05.
    _fuse = std::min(_fuse, delay);
    // The first shooter keeps the credit unless there was none or it no longer exists.
    if (!_from.Get()) _from.Reset(from);
}

void GasTank::Update() {
    if (!_hit || _exploded) return;
    _fuse -= Time::deltaTime;
    if (_fuse <= 0.0f) Burst();
}

void GasTank::Burst() {
    _exploded = true;
    const Vector3 at = GetTransform()->Position() + GetTransform()->Up() * 0.5f;
    content::Instantiate(explosionTemplate, nullptr, at, Quat::Identity);
    Blast blast;
    blast.center = at;
    blast.radius = radius;
    blast.power = power;
    blast.nextbotDamage = nextbotDamage;
    blast.fromPlayer = _from.Get();
    blast.source = GetGameObject();
    GetGameObject()->SetActive(false);
    blast.Apply();
    GetScene().Destroy(GetGameObject());
}

}  // namespace game
