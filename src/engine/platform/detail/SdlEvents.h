#pragma once
/// Internal to the platform module: turns SDL events into engine::Input events.
/// Kept apart from the window code so tests can drive it with synthetic events.
#include <array>
#include <cstdint>

#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

class SdlEventTranslator {
public:
    /// Pixel size of the drawable and its ratio to window coordinates (high-DPI).
    void SetScreen(int drawableWidth, int drawableHeight, float pixelsPerWindowUnit);
    /// Feeds one event into Input. Returns true when the event was input.
    bool Feed(const SDL_Event& e);
    /// Keyboard/gamepad contribution to the virtual axes, written when it changes
    /// so the on-screen joystick can drive the same axes.
    void UpdateVirtualAxes();
    /// Every finger and the mouse button are released (focus lost): sends Cancel.
    void CancelPointers();

private:
    int FingerSlot(int64_t fingerId, bool create);
    Vector2 ToPixels(float windowX, float windowY) const;

    int _width = 1280, _height = 720;
    float _scale = 1.0f;
    static constexpr int MaxFingers = 10;
    struct Finger { int64_t id = 0; bool used = false; Vector2 position{0}; };
    std::array<Finger, MaxFingers> _fingers{};
    bool _mouseHeld = false;
    Vector2 _mousePosition{0};
    Vector2 _lastAxes{0};
};

}  // namespace engine
