// Registration and small helpers of the renderer components.
#include <algorithm>
#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Shared by the OnEnable methods below. Without a current Renderer it does nothing, so the
// component is not registered by that call.
template <typename T>
void RegisterWithRenderer(T* c) {
    if (Renderer* r = Renderer::Current()) r->Register(c);
}
}  // namespace

void MeshRenderer::OnEnable() { RegisterWithRenderer(this); }
void SpriteRenderer::OnEnable() { RegisterWithRenderer(this); }
void LineRenderer::OnEnable() { RegisterWithRenderer(this); }
void Outline::OnEnable() { RegisterWithRenderer(this); }
void FrameAnimation::OnEnable() { RegisterWithRenderer(this); }

const MaterialPtr& MeshRenderer::GetMaterial() const {
    // The method returns a reference, so the empty case needs an object that outlives the call.
    static const MaterialPtr none;
    return materials.empty() ? none : materials.front();
}

// Recomputes the box only when the transform's stamp or the mesh has changed. Without a mesh the
// box shrinks to the object's position.
void MeshRenderer::WorldBounds(Vector3& min, Vector3& max) {
    const Transform* t = GetTransform();
    if (!mesh) {
        min = max = t->Position();
        return;
    }
    if (_boundsStamp != t->ChangeStamp() || _boundsMesh != mesh.get()) {
        // Transform the box's centre and half extents (absolute matrix) instead of 8 corners.
        const Matrix4x4& m = t->LocalToWorldMatrix();
        const Vector3 c = (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f;
        const Vector3 e = (mesh->BoundsMax() - mesh->BoundsMin()) * 0.5f;
        const Vector3 wc = Vector3(m * Vector4(c, 1.0f));
        // Absolute values keep rotated extents from cancelling: half extents (1, 2, 3) turned 90
        // degrees about Y become (3, 2, 1).
        const glm::mat3 a(glm::abs(Vector3(m[0])), glm::abs(Vector3(m[1])), glm::abs(Vector3(m[2])));
        const Vector3 we = a * e;
        _min = wc - we;
        _max = wc + we;
        _boundsStamp = t->ChangeStamp();
        _boundsMesh = mesh.get();
    }
    min = _min;
    max = _max;
}

Sprite Sprite::FromPixels(TexturePtr texture, int x, int y, int width, int height) {
    Sprite s;
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0)
        return Log::Fail(s, "Sprite: no texture for an atlas frame");
    const float tw = float(texture->Width()), th = float(texture->Height());
    // Pixel y counts down from the top while v counts up. In a texture 256 high, a frame at y 0
    // with height 64 spans v 0.75 to 1.
    s.uvMin = {float(x) / tw, 1.0f - float(y + height) / th};
    s.uvMax = {float(x + width) / tw, 1.0f - float(y) / th};
    s.texture = std::move(texture);
    return s;
}

void FrameAnimation::SetFrame(int index) {
    if (frames.empty()) return;
    _frame = std::clamp(index, 0, int(frames.size()) - 1);
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->sprite = frames[size_t(_frame)];
}

void FrameAnimation::Advance(float dt) {
    if (!playing || frames.empty() || framesPerSecond <= 0.0f || !std::isfinite(dt)) return;
    _time += std::max(0.0f, dt);
    const int n = int(frames.size());
    int f = int(_time * framesPerSecond);
    if (loop) {
        const float cycle = float(n) / framesPerSecond;
        // Four frames at 10 per second make a 0.4 s cycle, so a time of 0.45 wraps to 0.05, frame
        // 0. Wrapping also keeps the float small enough to stay precise.
        if (_time >= cycle) _time = std::fmod(_time, cycle);
        f = int(_time * framesPerSecond) % n;
    } else if (f >= n) {
        // A run that does not loop holds its last frame and stops.
        f = n - 1;
        playing = false;
    }
    // The missing-sprite test shows frame 0 at the start, when the index has not changed yet.
    if (f != _frame || !GetComponent<SpriteRenderer>() || !GetComponent<SpriteRenderer>()->sprite) SetFrame(f);
}

}  // namespace engine
