#pragma once
/// The game's seedable random generator (xoshiro128**), with the range rules of
/// the game: integer ranges exclude the maximum, float ranges include it. Its
/// state is the current engine's.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    /// Reseeds the shared generator; the same seed gives the same sequence.
    static void InitState(uint32_t seed);
    /// Integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    /// Float in [min, max] (either order).
    static float Range(float min, float max);
    /// Float in [0, 1].
    static float Value();
    /// Uniform point inside the unit sphere / on its surface / inside the unit circle.
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static Vector2 InsideUnitCircle();
    /// A uniformly random rotation.
    static Quaternion Rotation();
    /// The raw next 32 bits.
    static uint32_t NextUInt();

    /// The generator's whole state, to save and restore around a side computation.
    struct State { uint32_t s[4]; };
    static State GetState();
    static void SetState(const State& state);
};

}  // namespace engine
