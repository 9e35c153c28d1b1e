/*
 * Gives the renderer its cameras and converts between world space and screen pixels. PixelRect
 * supplies the viewport for the aspect ratio and both conversions, so they agree on the same area.
 */
#include "engine/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/matrix.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"

namespace engine {

void Camera::OnEnable() {
    if (Renderer* r = Renderer::Current()) r->Register(this);
}

// The first camera tagged MainCamera wins, else the first registered; nullptr without a renderer
// or cameras.
Camera* Camera::Main() {
    Renderer* r = Renderer::Current();
    if (!r) return nullptr;
    const std::vector<Camera*> cams = r->Cameras();
    for (Camera* c : cams)
        if (c->CompareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
}

// Clamps the edges, not the size: x 0.75 with width 0.5 on a 1280 pixel screen gives x 960 and
// width 320. The minimum of 1 keeps Aspect from dividing by zero.
Vector4 Camera::PixelRect() const {
    const float w = float(Screen::width), h = float(Screen::height);
    const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    const float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, std::max(1.0f, (x1 - x0) * w), std::max(1.0f, (y1 - y0) * h)};
}

float Camera::Aspect() const {
    const Vector4 r = PixelRect();
    return r.z / r.w;
}

Matrix4x4 Camera::ViewMatrix() const {
    const Transform* t = GetTransform();
    // Scale is fixed at 1 so the object's own scale does not distort the view.
    return glm::inverse(TRS(t->Position(), t->Rotation(), Vector3(1)));
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float fov = Mathf::Clamp(fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad;
    const float n = std::max(1e-4f, nearClipPlane);
    // Keeps far beyond near, as equal planes would divide by zero.
    const float f = std::max(n * 1.001f, farClipPlane);
    return glm::perspectiveLH_NO(fov, Aspect(), n, f);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector4 clip = ProjectionMatrix() * ViewMatrix() * Vector4(world, 1.0f);
    const Transform* t = GetTransform();
    // z is the distance along the view direction, negative behind the camera.
    const float dist = Vec3::Dot(world - t->Position(), t->Forward());
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const Vector4 r = PixelRect();
    return {r.x + (clip.x / w * 0.5f + 0.5f) * r.z, r.y + (clip.y / w * 0.5f + 0.5f) * r.w, dist};
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    const Vector4 r = PixelRect();
    const float nx = (screen.x - r.x) / r.z * 2.0f - 1.0f, ny = (screen.y - r.y) / r.w * 2.0f - 1.0f;
    const Matrix4x4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
    // Unprojects the pixel at depths -1 and 1, the near and far planes of this projection; the ray
    // starts on the near plane.
    Vector4 a = inv * Vector4(nx, ny, -1, 1), b = inv * Vector4(nx, ny, 1, 1);
    const Vector3 pa = Vector3(a) / a.w, pb = Vector3(b) / b.w;
    return {pa, Vec3::Normalized(pb - pa)};
}

}  // namespace engine
