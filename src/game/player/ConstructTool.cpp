/*
 * Lets the player grab a physics prop with a camera ray, drag it at a fixed distance in front of
 * the view and draw a curved beam to it. Starting a hold picks the piece and stores its distance
 * and grab offset; each frame's update then steers the body by velocity and rebuilds the beam,
 * until stopping releases it. The target, transform and rigidbody references are shared by these
 * steps and dropped together. A separate polling loop tints the HUD while something is within
 * reach.
 */
#include "game/player/ConstructTool.h"

#include <cmath>

#include "engine/render/Render.h"
#include "game/player/Player.h"
#include "game/player/PlayerUi.h"
#include "game/props/InteractableGravyObject.h"
#include "game/props/PropsHud.h"

namespace game {

using namespace engine;

namespace {
// Gives BeamPoints an object to return by reference while the beam is hidden.
std::vector<Vector3> NoPoints;
}

void ConstructTool::Awake() {
    _player.Reset(GetComponent<Player>());
    if (LineRenderer* laser = _toolLaser.Get()) laser->GetGameObject()->SetActive(false);
}

void ConstructTool::OnEnable() {
    if (SandboxMapSelected()) StartRoutine(Search());
}

bool ConstructTool::IsConstructToolUsing() const { return _using; }

const std::vector<Vector3>& ConstructTool::BeamPoints() const {
    const LineRenderer* laser = _toolLaser.Get();
    return laser && laser->GetGameObject()->ActiveInHierarchy() ? laser->points : NoPoints;
}

// Prefers the player's own camera and falls back to the main one; null when neither exists, so
// callers must check.
Transform* ConstructTool::CameraTransform() const {
    if (Player* p = _player.Get())
        if (Camera* c = p->MainCamera()) return c->GetTransform();
    if (Camera* c = Camera::Main()) return c->GetTransform();
    return nullptr;
}

void ConstructTool::SetUsing(bool on) {
    _using = on;
    if (Player* p = _player.Get()) p->IsConstructToolUsing = on;
}

bool ConstructTool::TryGetHit(RaycastHit& hit) const {
    const Transform* cam = CameraTransform();
    return cam && Physics::Raycast(cam->Position(), cam->Forward(), hit, SearchDistance, _toolLayerMask,
                                   QueryTriggerInteraction::Ignore);
}

Routine ConstructTool::Search() {
    for (;;) {
        RaycastHit hit;
        const bool found = TryGetHit(hit);
        if (PropsHud* hud = PropsHud::Current()) hud->ChangeMoveToolColor(found, false);
        co_await Seconds(SearchInterval);
    }
}

void ConstructTool::ConstructToolStart() {
    if (_using) return;
    // Set before any hit test, so a miss still counts as using and a new start needs a stop first.
    SetUsing(true);
    const Transform* cam = CameraTransform();
    if (!cam) return;
    const Vector3 origin = cam->Position(), dir = cam->Forward();
    RaycastHit hit;
    // The exact ray goes first; the sphere of radius 1 only catches near misses.
    if (!Physics::Raycast(origin, dir, hit, Physics::Infinity, _toolLayerMask, QueryTriggerInteraction::Ignore) &&
        !Physics::SphereCast(origin, 1.0f, dir, hit, Physics::Infinity, _toolLayerMask, QueryTriggerInteraction::Ignore))
        return;
    if (!hit.collider) return;
    InteractableGravyObject* piece = hit.collider->GetGameObject()->GetComponentInParent<InteractableGravyObject>();
    _target.Reset(piece);
    if (!piece) return;
    _objectHitPoint = hit.point;
    piece->Grab();
    _interactObject.Reset(hit.collider->GetTransform());
    _interactRb.Reset(hit.rigidbody);
    if (Rigidbody* rb = _interactRb.Get()) rb->SetIsKinematic(true);
    // Offset from the piece's pivot to the grabbed point, in world axes, so it does not turn with
    // the piece.
    _hitPointDir = _objectHitPoint - piece->GetTransform()->Position();
    _distToObject = glm::distance(origin, _objectHitPoint);
    if (piece->block) {
        // A blocked object stays where it is (and kinematic).
        _target.Reset();
        // With the body reference gone, Release cannot make this piece dynamic again.
        _interactObject.Reset();
        _interactRb.Reset();
    }
}

void ConstructTool::ConstructToolStop() {
    if (!_using) return;
    SetUsing(false);
    if (LineRenderer* laser = _toolLaser.Get()) {
        laser->points.clear();
        laser->GetGameObject()->SetActive(false);
    }
    _distMult = 1.0f;
    Release();
}

void ConstructTool::Release() {
    InteractableGravyObject* piece = _target.Get();
    if (Rigidbody* rb = _interactRb.Get()) {
        // A piece marked fixKinematic keeps its kinematic state after the hold.
        if (!piece || !piece->fixKinematic) rb->SetIsKinematic(false);
        rb->SetUseGravity(true);
        rb->WakeUp();
    }
    if (piece) piece->holded = false;
    _target.Reset();
    _interactObject.Reset();
    _interactRb.Reset();
}

std::vector<Vector3> ConstructTool::BeamLine(const Vector3& start, const Vector3& forward, const Vector3& end,
                                             float resolution) {
    std::vector<Vector3> points;
    if (!(resolution > 0.0f)) return points;
    // With distance 2.5 and resolution 1, n rounds to 2 and the blend weights are 0 and 0.5. The
    // end point itself is never added, and a distance under half the resolution gives no points.
    const int n = int(std::nearbyint(glm::distance(start, end) / resolution));  // ties to even
    points.reserve(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        const Vector3 straight = start + forward * (resolution * float(i));
        points.push_back(glm::mix(straight, end, Mathf::Clamp01(float(i) / float(n))));
    }
    return points;
}

void ConstructTool::Update() {
    Player* player = _player.Get();
    // Dead or in a car: the hand lets go.
    if (_using && player && (player->IsDead() || player->CurrentCar())) ConstructToolStop();
    InteractableGravyObject* piece = _target.Get();
    Rigidbody* rb = _interactRb.Get();
    const Transform* cam = CameraTransform();
    if (!_using || !piece || !rb || !cam) return;
    LineRenderer* laser = _toolLaser.Get();
    if (laser) laser->GetGameObject()->SetActive(true);
    const Vector3 target = cam->Position() + cam->Forward() * (_distToObject * _distMult);
    // Undoes the kinematic state set at the grab, since a kinematic body would not follow the
    // velocity set below.
    if (!piece->fixKinematic) rb->SetIsKinematic(false);
    rb->SetUseGravity(false);
    // Damps spin gradually: a 0.02 s frame removes 2% of it.
    rb->SetAngularVelocity(glm::mix(rb->AngularVelocity(), Vec3::Zero, Mathf::Clamp01(Time::deltaTime)));
    // Speed is proportional to the remaining gap, so the piece slows as it arrives: 0.5 units
    // short with a factor of 4 gives 2 units per second.
    rb->SetVelocity((target - _hitPointDir - rb->GetTransform()->Position()) * _toolMoveObjectSpeed);
    // Taken from where the piece really is, so the beam stays attached while it lags behind the
    // aim.
    _objectHitPoint = piece->GetTransform()->Position() + _hitPointDir;
    if (laser) {
        const Transform* start = _toolLineStart.Get() ? _toolLineStart.Get() : cam;
        laser->points = BeamLine(start->Position(), start->Forward(), _objectHitPoint, _toolLineResolution);
    }
}

}  // namespace game
