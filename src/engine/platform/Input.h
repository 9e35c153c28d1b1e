#pragma once
/// Input as plain engine data, independent of the device layer. The platform
/// (or a test, or the autoplay bot) feeds events; each frame's events stay
/// readable until the next frame begins. Screen positions are pixels with the
/// origin at the bottom-left corner, y up.
///
/// Pointers: every touch finger is one pointer with its own id; the mouse is one
/// more pointer (id `Input::MousePointerId`) while a button is held. The UI event
/// system looks at each pointer first and marks the ones it takes (`takenByUI`);
/// gameplay touch surfaces read only the others.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase : uint8_t { Down, Move, Up, Cancel };

struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vector2 position{0};  ///< pixels, bottom-left origin
    Vector2 delta{0};     ///< movement since this pointer's previous event, pixels
    bool isMouse = false;
    bool takenByUI = false;  ///< set by the UI event system
};

/// Keys the game and the engine name. Values are stable within a run only.
enum class KeyCode : uint16_t {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Tab, Backspace, Delete, LeftShift, RightShift, LeftControl, RightControl,
    LeftAlt, RightAlt, UpArrow, DownArrow, LeftArrow, RightArrow, Home, End,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0, Mouse1, Mouse2,  ///< left, right, middle button
    Count
};

/// One typed piece of this frame, in arrival order: either text (UTF-8, `key` None) or a key
/// going down (`text` empty; a key held long enough to repeat counts again each time).
struct TypedEvent {
    KeyCode key = KeyCode::None;
    std::string text;
};

enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
enum class GamepadButton : uint8_t {
    South, East, West, North, LeftShoulder, RightShoulder, Back, Start, LeftStick, RightStick,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};

/// Window size in pixels (drawable size); set by the platform, 1280x720 headless.
struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 96.0f;
    /// Edges of the window that a notch, a rounded corner or a system bar takes, pixels
    /// (0 where the platform reports none): what the game must keep its controls out of.
    static inline float safeLeft = 0.0f, safeRight = 0.0f, safeTop = 0.0f, safeBottom = 0.0f;
};

/// What Input holds (keys, pointers, axes, ...). Each engine owns one and makes
/// it current while it lives, so one engine's held keys never reach the next.
class InputState;
struct InputStateDeleter {
    void operator()(InputState* state) const;
};
using InputStatePtr = std::unique_ptr<InputState, InputStateDeleter>;

class Input {
public:
    static constexpr int MousePointerId = -1;

    /// A state at rest (each engine owns one; Input reads and feeds the current
    /// engine's, or a spare one for code running with no engine).
    static InputStatePtr MakeState();

    // ---- Reading -------------------------------------------------------------------------
    /// This frame's pointer events in arrival order (mutable so the UI can mark them).
    static std::vector<PointerEvent>& PointerEvents();
    /// Held this frame / went down this frame / went up this frame.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// Text typed this frame (UTF-8), for input fields.
    static const std::string& InputString();
    /// This frame's text and key presses in the order they came: an input field replays
    /// them so that fast typing (letters and Backspaces in one frame) edits as typed.
    static const std::vector<TypedEvent>& TypedEvents();
    /// Mouse position in pixels and its movement this frame (also while the
    /// pointer is captured for mouse look).
    static Vector2 MousePosition();
    static Vector2 MouseDelta();
    static float MouseScroll();
    /// -1..1 sticks, 0..1 triggers; 0 with no gamepad.
    static float GetGamepadAxis(GamepadAxis axis);
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GamepadConnected();

    /// Named virtual axes ("Horizontal", "Vertical", ...): -1..1, 0 when unset.
    /// The on-screen joystick, the keyboard mapping and the gamepad write them;
    /// gameplay reads them.
    static float GetAxis(std::string_view name);
    static void SetAxis(std::string_view name, float value);

    // ---- Feeding (platform layer, tests, autoplay) ------------------------------------------------
    /// Starts a new frame: clears the per-frame events and edges.
    static void BeginFrame();
    static void FeedPointer(const PointerEvent& e);
    /// `repeat`: the system's auto-repeat of a held key (a typed event, no new GetKeyDown).
    static void FeedKey(KeyCode key, bool down, bool repeat = false);
    static void FeedText(std::string_view utf8);
    static void FeedMouse(Vector2 position, Vector2 delta);
    static void FeedScroll(float amount);
    static void FeedGamepadAxis(GamepadAxis axis, float value);
    static void FeedGamepadButton(GamepadButton button, bool down);
    static void SetGamepadConnected(bool connected);
    /// Everything back to rest (tests).
    static void Reset();
};

}  // namespace engine
