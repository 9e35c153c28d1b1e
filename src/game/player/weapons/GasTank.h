#pragma once
/// A gas cylinder (tag "GasTank"): a hit punctures it and it hisses out gas
/// for a moment, then bursts with a small blast; a blast nearby makes it burst
/// almost at once. The shooter who punctured it is credited.
#include <string>

#include "engine/core/Core.h"

namespace game {

class GasTank final : public engine::Component {
public:
    /// Seconds between a bullet's puncture and the burst.
    float fuseSeconds = 1.2f;
    float radius = 4.0f;
    float power = 180.0f;
    float nextbotDamage = 40.0f;
    std::string explosionTemplate = "Prefabs/Effects/ExplosionEffect";
    /// The hissing jet shown while the fuse burns (may be empty).
    engine::Ref<engine::GameObject> leak;

    /// Punctured and waiting to burst (or burst).
    bool IsHit() const { return _hit; }
    bool Exploded() const { return _exploded; }
    /// Punctures the tank: it bursts after `explosionDelay` seconds (negative: fuseSeconds).
    /// A later hit can only bring the burst closer.
    void Hit(engine::GameObject* from, float explosionDelay = -1.0f);

    void Update() override;

private:
    void Burst();
    bool _hit = false;
    bool _exploded = false;
    float _fuse = 0.0f;
    engine::Ref<engine::GameObject> _from;
};

}  // namespace game
