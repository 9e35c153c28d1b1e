#pragma once
/// Frame time, with the game's semantics. Written by the engine loop once per
/// frame (and per fixed step); read by everyone. `timeScale` is the only field
/// game code writes: 0 freezes scaled time and fixed steps, not real time.
#include <cstdint>

namespace engine {

struct Time {
    /// Scaled seconds since the last frame (inside FixedUpdate: fixedDeltaTime).
    static inline float deltaTime = 0.0f;
    /// Real seconds since the last frame, ignoring timeScale.
    static inline float unscaledDeltaTime = 0.0f;
    /// Multiplier of game time; 0 pauses (a rewarded video shows), 1 is normal.
    static inline float timeScale = 1.0f;
    /// Scaled seconds since start-up.
    static inline double time = 0.0;
    /// Real seconds since start-up, advancing whatever timeScale is.
    static inline double realtimeSinceStartup = 0.0;
    /// Scaled seconds per fixed step.
    static inline float fixedDeltaTime = 0.02f;
    /// Scaled time at the start of the current fixed step.
    static inline double fixedTime = 0.0;
    /// Frames begun since start-up.
    static inline int64_t frameCount = 0;
    /// The longest scaled frame the simulation takes (a long stall is clipped to it).
    static inline float maximumDeltaTime = 0.1f;
    /// True while fixed steps run (deltaTime then equals fixedDeltaTime).
    static inline bool inFixedTimeStep = false;

    /// Back to start-up values (tests and a fresh engine).
    static void Reset();
};

}  // namespace engine
