#pragma once
/// The bullet: a small fast body created by a weapon at the camera and sent off
/// along its view. Before every physics step it sweeps the way it is about to
/// fly (so it never steps over a thin wall or a body), and on an impact it acts
/// by the tag of what it hit: surface tags leave an impact effect, a nextbot
/// bleeds and takes damage, the shooting props react. The shooter's own body
/// never stops it.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/player/weapons/ProjectileSweep.h"

namespace game {

class Projectile final : public engine::Component {
public:
    /// Seconds before it is removed when nothing is hit.
    float destroyAfter = 3.0f;
    /// Removed at the end of the frame of any impact (otherwise after a random delay).
    bool destroyOnImpact = false;
    /// Range of that random delay, seconds.
    float minDestroyTime = 0.05f, maxDestroyTime = 0.2f;
    /// Impact effect templates by surface tag; one is picked at random.
    std::vector<std::string> bloodImpactTemplates, metalImpactTemplates, dirtImpactTemplates, concreteImpactTemplates;
    /// Damage factor of this bullet kind (damage = Configuration BulletDamageSize × this).
    float DamageMult = 1.0f;
    /// The participant's object that fired it (may be empty); its death credits this shooter.
    engine::Ref<engine::GameObject> FromPlayer;

    /// At most this many impact effects live at once; a new one removes the oldest
    /// (a long burst against a wall must not pile up thousands of effects).
    static constexpr size_t MaxLiveImpacts = 64;

    /// Impacts handled so far (tests and the benchmark).
    int Impacts() const { return _impacts; }
    /// The bullet has stopped at an impact and flies no further.
    bool Stopped() const { return _stopped; }

    /// Acts on one contact as the collision rules say (also used by the sweep).
    void OnImpact(const ProjectileContact& contact);

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void SpawnImpact(const std::vector<std::string>& templates, const ProjectileContact& contact);
    void Stop(const engine::Vector3& at);
    int _impacts = 0;
    bool _stopped = false;
};

}  // namespace game
