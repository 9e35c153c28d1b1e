/*
 * Re-aims an object at the main camera each frame, pitch included.
 */
#include "game/agents/LookAtCamera.h"

#include "engine/render/Render.h"

namespace game {

using namespace engine;

void LookAtCamera::Update() {
    Camera* camera = Camera::Main();
    if (!camera) return;
    const Vector3 towards = camera->GetTransform()->Position() - GetTransform()->Position();
    // Closer than 0.1 mm there is no usable direction; the rotation stays.
    if (Vec3::SqrMagnitude(towards) < 1e-8f) return;
    GetTransform()->SetRotation(Quat::LookRotation(towards));
}

}  // namespace game
