#pragma once
/// The process-wide OpenAL device and context (internal to the audio module).
/// Audio systems share it: the first to acquire it opens it, the last to
/// release it closes it. Every call is a no-op while no device is open.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class AudioClip;

class AudioDevice {
public:
    /// Opens the device if no one holds it yet. Returns whether one is open.
    static bool Acquire(bool headless);
    static void Release();
    static bool IsOpen();
    /// Counts openings; buffers made under an older opening are gone.
    static uint32_t Epoch();

    static uint32_t MakeBuffer(const AudioClip& clip);
    static void DeleteBuffer(uint32_t buffer, uint32_t epoch);

    /// A new device source, 0 when the device refuses one.
    static uint32_t NewSource();
    static void DeleteSource(uint32_t source);
    /// Starts `buffer` on `source` from `offset` seconds.
    static void Start(uint32_t source, uint32_t buffer, float offset, bool loop);
    /// Gain (final, listener volume included), pitch, looping and the position
    /// relative to the listener in the game's axes (zero: centred).
    static void Set(uint32_t source, float gain, float pitch, bool loop, const Vector3& relative);
    static void Pause(uint32_t source);
    static void Resume(uint32_t source);
    static void Stop(uint32_t source);
};

}  // namespace engine
