#pragma once
/// A red barrel (tag "ExplosiveBarrel"): a bullet or a blast sets it off. It
/// explodes once, with the explosion effect and a blast of its own that pushes
/// what is near, damages nextbots (credited to whoever shot it) and sets off
/// the barrels and tanks beside it.
#include <string>

#include "engine/core/Core.h"

namespace game {

class ExplosiveBarrel final : public engine::Component {
public:
    /// Metres of the barrel's blast.
    float radius = 6.0f;
    float power = 250.0f;
    /// Health taken from a nextbot for each of its colliders inside.
    float nextbotDamage = 60.0f;
    std::string explosionTemplate = "Prefabs/Effects/ExplosionEffect";

    bool Exploded() const { return _exploded; }
    /// Goes off after `delay` seconds (0: now); `from` is the shooter's object (may be null).
    /// Later calls are ignored.
    void Explode(engine::GameObject* from, float delay = 0.0f);

private:
    engine::Routine GoOff(engine::Ref<engine::GameObject> from, float delay);
    void Detonate(engine::GameObject* from);
    bool _exploded = false;
};

}  // namespace game
