/*
 * Emits, moves and retires particles on the CPU. Play starts a cycle, and Simulate ages the living
 * particles before emitting by rate and by burst; Emit also works while stopped. Every new
 * particle passes through Emit's cap and then EmitOne, which draws from the system's private
 * random stream.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

void ParticleSystem::Awake() {
    // Mixing in the instance id gives systems different streams. Zero must be avoided, as xorshift
    // would stay at zero forever.
    _random ^= InstanceId() * 0x85EBCA6Bu;
    if (_random == 0) _random = 1;
}

void ParticleSystem::Start() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    if (Renderer* r = Renderer::Current()) r->Register(this);
}

float ParticleSystem::NextRandom() {
    // xorshift32: particles keep their own stream so visuals never shift the game's random numbers.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return float(_random >> 8) / float(1u << 24);
}

void ParticleSystem::Play() {
    if (_playing) return;
    _playing = true;
    _cycleTime = 0.0f;
    _emitCarry = 0.0f;
    // Bursts at time 0 fire here because Simulate's window excludes its start.
    for (const ParticleBurst& b : bursts)
        if (b.time <= 0.0f) Emit(b.count);
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) _particles.clear();
}

void ParticleSystem::Emit(int n) {
    const int cap = std::clamp(maxParticles, 1, 100000);
    // With a cap of 1000 and 995 alive, a request for 10 emits 5; over the cap n turns negative
    // and the loop is skipped.
    n = std::min(n, cap - int(_particles.size()));
    for (int i = 0; i < n; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    auto pick = [this](const FloatRange& r) { return r.min + (r.max - r.min) * NextRandom(); };
    Particle p;
    Vector3 pos, dir;
    if (shape == ParticleShape::Sphere) {
        const float z = NextRandom() * 2.0f - 1.0f, a = NextRandom() * 2.0f * Mathf::PI;
        const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {s * std::cos(a), s * std::sin(a), z};
        // The cube root spreads positions evenly through the volume: a draw of 0.125 lands at half
        // the radius. The disc below needs a square root instead.
        pos = dir * (radius * std::cbrt(NextRandom()));
    } else {
        const float a = NextRandom() * 2.0f * Mathf::PI, r = radius * std::sqrt(NextRandom());
        pos = {r * std::cos(a), r * std::sin(a), 0};
        const float cosMax = std::cos(Mathf::Clamp(angle, 0.0f, 90.0f) * Mathf::Deg2Rad);
        // Drawing the cosine evenly, not the angle, keeps directions from crowding around the
        // axis.
        const float cz = 1.0f - NextRandom() * (1.0f - cosMax), sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
        const float b = NextRandom() * 2.0f * Mathf::PI;
        dir = {sz * std::cos(b), sz * std::sin(b), cz};
    }
    p.velocity = dir * pick(startSpeed);
    p.position = pos;
    // World particles are converted once, at birth, so later movement of the object leaves them
    // alone.
    if (simulationSpace == SimulationSpace::World) {
        const Transform* t = GetTransform();
        p.position = t->TransformPoint(pos);
        p.velocity = t->TransformDirection(p.velocity);
    }
    p.lifetime = std::max(1e-3f, pick(startLifetime));
    p.size = std::max(0.0f, pick(startSize));
    p.color = startColor;
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negated test so that NaN is refused too.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    // Age and move the living ones first, so new particles start at age 0.
    const Vector3 g(0, -9.81f * gravityModifier, 0);
    Vector3 gravity = g;
    // Turns world gravity into the object's frame, so particles still fall downward from a tilted
    // emitter.
    if (simulationSpace == SimulationSpace::Local) gravity = GetTransform()->InverseTransformDirection(g);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!_playing) return;
    const float cycle = std::max(1e-3f, duration);
    float before = _cycleTime;
    _cycleTime += dt;
    _emitCarry += std::max(0.0f, rateOverTime) * dt;
    const int byRate = int(_emitCarry);
    // The fraction is carried over: at 10 per second and steps of 0.25 s, 2 are emitted, then 3.
    _emitCarry -= float(byRate);
    Emit(byRate);
    // One step may cross cycle ends. With a 1 s cycle, going from 0.9 to 1.2 fires bursts in (0.9,
    // 1], then those at 0, then those in (0, 0.2].
    for (;;) {
        const float end = std::min(_cycleTime, cycle);
        for (const ParticleBurst& b : bursts)
            if (b.time > before && b.time <= end) Emit(b.count);
        if (_cycleTime < cycle) break;
        if (!loop) {
            _playing = false;
            break;
        }
        _cycleTime -= cycle;
        before = 0.0f;
        for (const ParticleBurst& b : bursts)
            if (b.time <= 0.0f) Emit(b.count);
    }
}

}  // namespace engine
