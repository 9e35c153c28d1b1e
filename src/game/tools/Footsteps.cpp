/*
 * Turns the frame-to-frame movement of the object into jump, landing and step sounds on a child
 * AudioSource. Start creates the source and takes the first position; Update then compares each
 * position with the last, asks OnGround for contact and surface, and plays at most one jump, or a
 * landing and a step.
 */
#include "game/tools/Footsteps.h"

#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"

namespace game {

using namespace engine;

void Footsteps::Start() {
    GameObject* o = GameObject::Create("Footsteps", GetTransform());
    auto* source = o->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = spatial ? 1.0f : 0.0f;
    source->maxDistance = maxDistance;
    source->rolloffMode = AudioRolloffMode::Linear;
    _source.Reset(source);
    _last = GetTransform()->Position();
    _started = true;
}

bool Footsteps::OnGround(std::string* surface) const {
    const Vector3 feet = GetTransform()->Position();
    RaycastHit hit;
    // The ray starts 0.3 above the feet and is 0.7 long, so it finds ground down to 0.4 below
    // them.
    const bool below = Physics::Raycast(feet + Vector3(0, 0.3f, 0), Vector3(0, -1, 0), hit, 0.7f, groundMask,
                                        QueryTriggerInteraction::Ignore);
    // The surface always comes from the ray, even when the grounded callback decides contact, so
    // it can be empty while the body stands.
    if (surface) *surface = below && hit.collider ? hit.collider->GetGameObject()->Tag() : "";
    return grounded ? grounded() : below;
}

void Footsteps::Play(const std::string& name, float volumeScale) {
    AudioSource* source = _source.Get();
    if (!source || !loadClip) return;
    if (auto clip = loadClip(name)) source->PlayOneShot(clip, volume * volumeScale);
}

void Footsteps::Update() {
    if (!_started) return;
    const float dt = Time::deltaTime;
    if (dt <= 0.0f) return;
    const Vector3 now = GetTransform()->Position();
    const Vector3 moved = now - _last;
    // Updated before any later return, so movement in the air is not added to the first step after
    // landing.
    _last = now;
    std::string surface;
    const bool ground = OnGround(&surface);
    const float vertical = moved.y / dt;
    if (!ground) {
        // Only the first airborne frame can count as a jump, since _wasGrounded is cleared below.
        if (_wasGrounded && vertical > jumpSpeed) {
            ++_jumps;
            Play(jumpClip, 1.0f);
        }
        _airTime += dt;
        _wasGrounded = false;
        return;
    }
    // Shorter gaps, such as small bumps, make no landing sound and keep the stride progress.
    if (!_wasGrounded && _airTime >= minAirTime) {
        ++_landings;
        Play(landClip, 1.0f);
        _travelled = 0.0f;
    }
    _wasGrounded = true;
    _airTime = 0.0f;
    const float step = glm::length(Vector3(moved.x, 0, moved.z));
    const float speed = step / dt;
    if (speed < minSpeed || step > 3.0f) {  // standing, or teleported
        _travelled = 0.0f;
        return;
    }
    _travelled += step;
    // With the default values, 4 m/s gives a stride of 1 + 0.15 * 4 = 1.6 m.
    if (_travelled < strideBase + stridePerSpeed * speed) return;
    _travelled = 0.0f;
    ++_steps;
    _lastSurface = surface;
    // The surfaces with a sound of their own; anything else underfoot sounds the plain step.
    const bool known = surface == "Concrete" || surface == "Metal" || surface == "Dirt" || surface == "Blood";
    Play(known ? stepClip + "_" + surface : stepClip, 1.0f);
}

}  // namespace game
