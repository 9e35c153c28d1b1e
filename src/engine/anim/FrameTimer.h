#pragma once
/// Which frame of a flip-book animation shows: a frame count and a rate,
/// advanced by the caller's clock. Shared by animated images and faces.
#include <cmath>

namespace engine {

struct FrameTimer {
    /// Frames in the sequence (>= 1 to show anything).
    int frameCount = 1;
    /// Frames per second (<= 0: stays on frame 0).
    float framesPerSecond = 12.0f;
    /// Wraps around at the end; otherwise holds the last frame.
    bool loop = true;
    /// Seconds since the start.
    float time = 0.0f;

    void Advance(float dt) {
        if (std::isfinite(dt) && dt > 0.0f) time += dt;
    }
    void Restart() { time = 0.0f; }
    /// The frame to show now, 0..frameCount-1.
    int Frame() const { return FrameAt(time, frameCount, framesPerSecond, loop); }
    /// A looping sequence never finishes.
    bool Finished() const { return !loop && frameCount > 0 && framesPerSecond > 0.0f && time * framesPerSecond >= frameCount; }

    static int FrameAt(float seconds, int count, float rate, bool loop) {
        if (count <= 1 || !(rate > 0.0f) || !(seconds > 0.0f)) return 0;
        const double index = std::floor(double(seconds) * rate);
        if (loop) return int(std::fmod(index, double(count)));
        return index >= count ? count - 1 : int(index);
    }
};

}  // namespace engine
