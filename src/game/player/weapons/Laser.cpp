/*
 * Redraws a two-point line from this object to whatever lies ahead each frame, and deactivates the
 * object when its time is up.
 */
#include "game/player/weapons/Laser.h"

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"

namespace game {

using namespace engine;

void Laser::Awake() {
    if (!lr.Get()) lr.Reset(GetComponent<LineRenderer>());
}

// Each activation starts the count afresh, so the same object can be switched on repeatedly.
void Laser::OnEnable() { time = 0.0f; }

void Laser::Update() {
    time += Time::unscaledDeltaTime;
    if (time > OnSeconds) GetGameObject()->SetActive(false);
}

void Laser::LateUpdate() {
    LineRenderer* line = lr.Get();
    if (!line) return;
    const Vector3 from = GetTransform()->Position();
    const Vector3 forward = GetTransform()->Forward();
    RaycastHit hit;
    const Vector3 to = Physics::Raycast(from, forward, hit) && hit.collider ? hit.point : from + forward * Reach;
    line->points.resize(2);
    line->points[0] = from;
    line->points[1] = to;
}

}  // namespace game
