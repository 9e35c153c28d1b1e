#pragma once
/// The local player's construct tool on the sandbox maps: a beam that grabs the
/// loose object in the middle of the screen (an InteractableGravyObject),
/// carries it in front of the camera at the distance it was grabbed from, and
/// lets it fall when the move button is released. While idle it looks ahead
/// every 0.1 s and tells the HUD whether there is something it could move.
/// A companion of Player on the same object; Player::ConstructToolStart and
/// ConstructToolStop reach it.
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace engine {
class LineRenderer;
}

namespace game {

class InteractableGravyObject;
class Player;

class ConstructTool : public engine::Component {
public:
    /// The search ray's reach, metres.
    static constexpr float SearchDistance = 40.0f;
    static constexpr float SearchInterval = 0.1f;

    // ---- Template data ------------------------------------------------------------------------
    /// Where the beam leaves the tool; its forward direction bends the beam.
    engine::Ref<engine::Transform> _toolLineStart;
    /// The beam; its object is inactive while the tool is idle.
    engine::Ref<engine::LineRenderer> _toolLaser;
    int _toolLayerMask = engine::Physics::DefaultRaycastLayers;
    float _toolLineResolution = 0.1f;
    /// Velocity gain of the carry (1/s).
    float _toolMoveObjectSpeed = 12.0f;

    // ---- State --------------------------------------------------------------------------------
    InteractableGravyObject* TargetInteractableGravyObject() const { return _target.Get(); }
    bool IsConstructToolUsing() const;
    /// Distance from the camera to the grab point at the grab; the carry distance factor.
    float DistToObject() const { return _distToObject; }
    float DistMult() const { return _distMult; }
    engine::Vector3 ObjectHitPoint() const { return _objectHitPoint; }
    engine::Vector3 HitPointDir() const { return _hitPointDir; }
    /// The beam's points this frame (empty while idle).
    const std::vector<engine::Vector3>& BeamPoints() const;

    /// The move button went down: activates the tool and grabs what the screen centre shows.
    void ConstructToolStart();
    /// The move button was released: lets go.
    void ConstructToolStop();
    /// The nearest thing the tool could reach straight ahead (the search ray).
    bool TryGetHit(engine::RaycastHit& hit) const;
    /// The beam from `start` bending onto `end`: n = round-half-to-even(distance / resolution)
    /// points, the i-th `resolution × i` along `forward` pulled toward `end` by i / n.
    static std::vector<engine::Vector3> BeamLine(const engine::Vector3& start, const engine::Vector3& forward,
                                                 const engine::Vector3& end, float resolution);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine Search();
    engine::Transform* CameraTransform() const;
    void SetUsing(bool on);
    void Release();

    engine::Ref<Player> _player;
    engine::Ref<InteractableGravyObject> _target;
    engine::Ref<engine::Transform> _interactObject;
    engine::Ref<engine::Rigidbody> _interactRb;
    engine::Vector3 _objectHitPoint{0};
    engine::Vector3 _hitPointDir{0};
    float _distToObject = 0.0f;
    float _distMult = 1.0f;
    bool _using = false;
};

}  // namespace game
