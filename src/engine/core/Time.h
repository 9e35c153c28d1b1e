#pragma once
/// Frame time, with the game's semantics. Written by the engine loop once per
/// frame (and per fixed step); read by everyone. `timeScale` is the only field
/// game code writes: 0 freezes scaled time and fixed steps, not real time.
#include <cstdint>

namespace engine {

/// The values behind Time, with their start-up values (written here only).
struct TimeState {
    /// Scaled seconds since the last frame (inside FixedUpdate: fixedDeltaTime).
    float deltaTime = 0.0f;
    /// Real seconds since the last frame, ignoring timeScale.
    float unscaledDeltaTime = 0.0f;
    /// Multiplier of game time; 0 pauses (a rewarded video shows), 1 is normal.
    float timeScale = 1.0f;
    /// Scaled seconds since start-up.
    double time = 0.0;
    /// Real seconds since start-up, advancing whatever timeScale is.
    double realtimeSinceStartup = 0.0;
    /// Scaled seconds per fixed step.
    float fixedDeltaTime = 0.02f;
    /// Scaled time at the start of the current fixed step.
    double fixedTime = 0.0;
    /// Frames begun since start-up.
    int64_t frameCount = 0;
    /// The longest scaled frame the simulation takes (a long stall is clipped to it).
    float maximumDeltaTime = 0.1f;
    /// True while fixed steps run (deltaTime then equals fixedDeltaTime).
    bool inFixedTimeStep = false;
};

/// The engine's clock, read as `Time::deltaTime` and so on (see TimeState for each field).
struct Time {
    static inline TimeState state{};
    static inline float& deltaTime = state.deltaTime;
    static inline float& unscaledDeltaTime = state.unscaledDeltaTime;
    static inline float& timeScale = state.timeScale;
    static inline double& time = state.time;
    static inline double& realtimeSinceStartup = state.realtimeSinceStartup;
    static inline float& fixedDeltaTime = state.fixedDeltaTime;
    static inline double& fixedTime = state.fixedTime;
    static inline int64_t& frameCount = state.frameCount;
    static inline float& maximumDeltaTime = state.maximumDeltaTime;
    static inline bool& inFixedTimeStep = state.inFixedTimeStep;

    /// Back to start-up values (a fresh engine).
    static void Reset() { state = TimeState{}; }
};

}  // namespace engine
