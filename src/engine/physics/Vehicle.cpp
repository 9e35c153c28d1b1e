// Wheeled vehicles: the component's settings, and the world's side of them (a
// Bullet raycast vehicle per vehicle, built on the chassis body once that body
// is in the world, dropped when the body leaves it).
#include "engine/physics/Vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {
using physics_detail::BodyKind;
using physics_detail::BodyRecord;
using physics_detail::FromBt;
using physics_detail::ToBt;
using physics_detail::VehicleState;
using physics_detail::WorldImpl;

namespace {

// Non-finite input becomes 0 instead of an end of the range, so a NaN throttle means no throttle.
// The ranges passed in all contain 0.
float Clean(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }

/// Wheel rays: the nearest solid surface that the chassis would collide with.
class WheelRays final : public btVehicleRaycaster {
public:
    // The layer is copied. When the chassis changes layer, its body is re-added to the world,
    // which drops the vehicle, and the next build takes the new layer.
    WheelRays(WorldImpl& world, const btRigidBody* chassis, int layer) : _world(world), _chassis(chassis), _layer(layer) {}

    // Bullet calls this for each wheel during the step. Null means the wheel hangs free, and
    // `result` is then left untouched.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Nearest : btCollisionWorld::ClosestRayResultCallback {
            Nearest(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                // The ray starts at the mount, usually inside the chassis, and would otherwise hit
                // it first.
                if (o == chassis) return false;
                const BodyRecord* r = WorldImpl::RecordOf(o);
                if (!r) return false;
                if (r->kind == BodyKind::Trigger || r->kind == BodyKind::Controller) return false;
                return !world->LayersIgnored(layer, r->layer);
            }
            const btCollisionObject* chassis = nullptr;
            const WorldImpl* world = nullptr;
            int layer = 0;
        };
        Nearest cb(from, to);
        cb.chassis = _chassis;
        cb.world = &_world;
        cb.layer = _layer;
        _world.World().rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld;
        result.m_hitNormalInWorld.normalize();
        // Bullet derives the spring length from this fraction. With rest length 0.35 and radius
        // 0.4 the ray is 0.75 m long; a fraction of 0.8 is a hit at 0.6 m, leaving 0.2 m of
        // spring.
        result.m_distFraction = cb.m_closestHitFraction;
        // The vehicle only needs to know that something was hit.
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    WorldImpl& _world;
    const btRigidBody* _chassis;
    int _layer;
};

}  // namespace

Vehicle::Vehicle() : _state(new VehicleState) {}

// The world's list and its Bullet action must let go before the state they use is deleted.
Vehicle::~Vehicle() {
    if (_state->world) _state->world->RemoveVehicle(*this);
    delete _state;
}

void Vehicle::OnEnable() { WorldImpl::Of(*this).AddVehicle(*this); }

void Vehicle::OnDisable() {
    if (_state->world) _state->world->RemoveVehicle(*this);
}

void Vehicle::AddWheel(const WheelSettings& wheel) {
    if (!physics_detail::FiniteAll(wheel.mount) || !std::isfinite(wheel.radius) || wheel.radius <= 0.0f ||
        !std::isfinite(wheel.suspensionRestLength) || wheel.suspensionRestLength < 0.0f)
        return Log::Failed("Vehicle: refused a bad wheel on '{0}'", Name());
    // The position in this list is the wheel index, here and in the Bullet vehicle.
    _wheels.push_back(wheel);
    _dirty = true;
}

void Vehicle::SetSuspension(const SuspensionSettings& settings) {
    // Bullet copies the tuning into each wheel as it is added, so a change takes effect only
    // through a rebuild.
    _suspension = settings;
    _dirty = true;
}

// Only stores the values; PrepareVehicles passes them to Bullet before each step.
void Vehicle::SetInput(float throttle, float steer, float brake) {
    _throttle = Clean(throttle, -1.0f, 1.0f);
    _steer = Clean(steer, -1.0f, 1.0f);
    _brake = Clean(brake, 0.0f, 1.0f);
}

bool Vehicle::Built() const { return _state->vehicle != nullptr; }

float Vehicle::ForwardSpeed() const {
    if (!_state->vehicle) return 0.0f;
    return _state->vehicle->getCurrentSpeedKmHour() / 3.6f;
}

bool Vehicle::WheelOnGround(int index) const {
    // Checked against the built vehicle, which has fewer wheels than `_wheels` between AddWheel
    // and the next rebuild.
    if (!_state->vehicle || index < 0 || index >= _state->vehicle->getNumWheels()) return false;
    return _state->vehicle->getWheelInfo(index).m_raycastInfo.m_isInContact;
}

Vector3 Vehicle::WheelPosition(int index) const {
    if (index < 0 || index >= int(_wheels.size())) return Vec3::Zero;
    if (!_state->vehicle || index >= _state->vehicle->getNumWheels())
        return GetTransform()->TransformPoint(_wheels[size_t(index)].mount);
    return FromBt(_state->vehicle->getWheelInfo(index).m_worldTransform.getOrigin());
}

namespace physics_detail {

// Only registers the vehicle, and at most once. The Bullet side is built by PrepareVehicles, when
// the chassis body is known to be in the world.
void WorldImpl::AddVehicle(Vehicle& v) {
    if (std::find(_vehicles.begin(), _vehicles.end(), &v) != _vehicles.end()) return;
    _vehicles.push_back(&v);
    v._state->world = this;
    v._dirty = true;
}

void WorldImpl::RemoveVehicle(Vehicle& v) {
    DropVehicle(*v._state);
    v._state->world = nullptr;
    _vehicles.erase(std::remove(_vehicles.begin(), _vehicles.end(), &v), _vehicles.end());
}

// The action leaves the world before the vehicle is destroyed, and the vehicle goes before the
// raycaster it points to. The chassis needs forceActivationState, because setActivationState
// cannot leave DISABLE_DEACTIVATION. On an empty state this does nothing.
void WorldImpl::DropVehicle(VehicleState& s) {
    if (s.vehicle) _world->removeAction(s.vehicle.get());
    if (s.vehicle && s.chassis) s.chassis->forceActivationState(ACTIVE_TAG);
    s.vehicle.reset();
    s.raycaster.reset();
    s.chassis = nullptr;
}

// RemoveFromWorld calls this first, so no vehicle keeps acting on a body outside the world. The
// vehicle stays registered and is rebuilt once its body is back.
void WorldImpl::DetachVehicles(const btRigidBody* body) {
    for (Vehicle* v : _vehicles)
        if (v->_state->chassis == body) DropVehicle(*v->_state);
}

void WorldImpl::PrepareVehicles() {
    for (Vehicle* v : _vehicles) {
        VehicleState& s = *v->_state;
        Rigidbody* rb = v->GetComponent<Rigidbody>();
        BodyRecord* r = rb ? rb->_body : nullptr;
        btRigidBody* body = r && r->kind == BodyKind::Rigid && r->inWorld ? r->Body() : nullptr;
        if (!body || v->_wheels.empty()) {
            DropVehicle(s);
            continue;
        }
        // Wheel mounts are stored relative to the centre of mass, so a shift of that centre needs
        // a rebuild just as a new body or new settings do.
        if (s.chassis != body || v->_dirty || !Near(s.centerOfMass, r->centerOfMass)) {
            DropVehicle(s);
            const SuspensionSettings& sus = v->_suspension;
            s.tuning.m_suspensionStiffness = sus.stiffness;
            s.tuning.m_suspensionCompression = sus.compressionDamping;
            s.tuning.m_suspensionDamping = sus.relaxationDamping;
            s.tuning.m_maxSuspensionTravelCm = sus.maxTravelCm;
            s.tuning.m_frictionSlip = sus.frictionSlip;
            s.raycaster = std::make_unique<WheelRays>(*this, body, r->layer);
            s.vehicle = std::make_unique<btRaycastVehicle>(s.tuning, body, s.raycaster.get());
            // Axis indices for right, up and forward: x, y and z.
            s.vehicle->setCoordinateSystem(0, 1, 2);
            for (const WheelSettings& w : v->_wheels) {
                // The chassis body lives in its centre-of-mass frame.
                const btVector3 mount = ToBt(w.mount - r->centerOfMass);
                // The ray points down and the axle along -x. A mount at (1, 0, 1.5) with the
                // centre of mass at (0, 0.2, 0) is passed as (1, -0.2, 1.5).
                btWheelInfo& info = s.vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                        w.suspensionRestLength, w.radius, s.tuning, w.steered);
                info.m_rollInfluence = sus.rollInfluence;
            }
            // A sleeping chassis would ignore the engine, so it is kept awake until DropVehicle.
            body->setActivationState(DISABLE_DEACTIVATION);
            _world->addAction(s.vehicle.get());
            s.chassis = body;
            s.centerOfMass = r->centerOfMass;
            v->_dirty = false;
        }
        // Input: the steering lock fades with speed so fast turns stay on their wheels.
        const float speed = std::fabs(s.vehicle->getCurrentSpeedKmHour() / 3.6f);
        // With a fade speed of 18, the factor is 1 at rest, 0.75 at 9 m/s and 0.5 from 18 m/s up.
        // A fade speed of 0 turns fading off and avoids the division.
        const float fade = v->steerFadeSpeed > 0.0f ? 1.0f - 0.5f * std::min(speed / v->steerFadeSpeed, 1.0f) : 1.0f;
        // Bullet takes radians: full lock of 30 degrees at factor 0.5 is 15 degrees, about 0.26.
        const float steer = v->_steer * v->maxSteerDegrees * fade * float(M_PI) / 180.0f;
        // Bullet's wheel i is `_wheels[i]`, because wheels are added in list order and any
        // AddWheel forces a rebuild above.
        for (int i = 0; i < s.vehicle->getNumWheels(); ++i) {
            const WheelSettings& w = v->_wheels[size_t(i)];
            s.vehicle->setSteeringValue(w.steered ? steer : 0.0f, i);
            // Bullet keeps the last value set, so undriven wheels get an explicit 0 and released
            // input is written too.
            s.vehicle->applyEngineForce(w.driven ? v->_throttle * v->maxEngineForce : 0.0f, i);
            s.vehicle->setBrake(v->_brake * v->maxBrakeForce, i);
        }
    }
}

}  // namespace physics_detail
}  // namespace engine
