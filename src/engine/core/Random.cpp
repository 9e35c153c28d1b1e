/*
 * Produces random numbers from four words of state that belong to the running engine, or to a
 * fixed-seed spare without one. Integers, floats, points and rotations all draw through NextUInt,
 * so each draw shifts every later result, and replaying a sequence needs the same calls in the
 * same order.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
Random::State g_spare{{0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u}};
/// The current engine's generator; a spare one for code running with no engine.
Random::State& Cur() {
    Engine* engine = Engine::Current();
    return engine ? engine->RandomState() : g_spare;
}

// k must lie in 1..31, as a shift by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint32_t SplitMix(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}
}  // namespace

void Random::InitState(uint32_t seed) {
    State& state = Cur();
    uint32_t x = seed;
    for (auto& word : state.s) word = SplitMix(x);
    // An all-zero state would stay zero forever, because xor, shift and rotate cannot leave it.
    if ((state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0) state.s[0] = 1;
}

uint32_t Random::NextUInt() {
    uint32_t* s = Cur().s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow int. For Range(1, 7) the span is 6, and a
    // draw of 0x80000000 gives r = 3, so 4.
    const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    // Lemire's multiply-shift: unbiased enough for game spans (< 2^32).
    const uint64_t r = (uint64_t(NextUInt()) * span) >> 32;
    return int(int64_t(min) + int64_t(r));
}

// Keeps the top 24 bits, which a float holds exactly; the largest divides to exactly 1.
float Random::Value() { return float(NextUInt() >> 8) / float((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        // Braces evaluate left to right, fixing which draw becomes which coordinate. Rejected
        // points use up draws too.
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (Vec3::SqrMagnitude(p) <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p = InsideUnitSphere();
        const float m = Vec3::Magnitude(p);
        // Rejects points too near the centre, where dividing by a tiny length would be imprecise
        // or divide by zero.
        if (m > 1e-3f) return p / m;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

Quaternion Random::Rotation() {
    const Vector3 axis = OnUnitSphere();
    return Quat::AngleAxis(Range(0.0f, 360.0f), axis);
}

Random::State Random::GetState() { return Cur(); }
void Random::SetState(const State& state) { Cur() = state; }


}  // namespace engine
