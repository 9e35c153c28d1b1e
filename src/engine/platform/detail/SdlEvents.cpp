/*
 * Translates SDL events into calls on Input, converting window coordinates with y down into
 * drawable pixels with y up. Feed handles one event at a time. It relies on the size and scale
 * from SetScreen, and on the finger slots and held-mouse flag that link a press to its later moves
 * and release. UpdateVirtualAxes reads key and stick state back from Input, so it sees only the
 * events fed before it. CancelPointers ends open pointers and clears the same slots and flag, so a
 * late release does not end a pointer twice.
 */
#include "engine/platform/detail/SdlEvents.h"

#include <SDL.h>

#include "engine/platform/Input.h"

namespace engine {
namespace {

// Scancodes name physical key positions, so WASD stays in place on other keyboard layouts. The
// range branches add an offset (SDL_SCANCODE_D is A + 3, giving KeyCode::A + 3), so KeyCode must
// keep its letters, Alpha1 to Alpha9 and F1 to F12 consecutive and in this order.
KeyCode MapScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return KeyCode(int(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return KeyCode(int(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return KeyCode(int(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // SDL places 0 after 9, so it cannot join the 1 to 9 range above.
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_DELETE: return KeyCode::Delete;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_HOME: return KeyCode::Home;
        case SDL_SCANCODE_END: return KeyCode::End;
        default: return KeyCode::None;
    }
}

// Returns false for a button without a counterpart and leaves `out` unwritten, so the caller must
// not read it then.
bool MapButton(uint8_t b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::South; return true;
        case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::East; return true;
        case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::West; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::North; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStick; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DpadRight; return true;
        default: return false;
    }
}

bool MapAxis(uint8_t a, GamepadAxis& out) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = GamepadAxis::LeftX; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = GamepadAxis::LeftY; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = GamepadAxis::RightX; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = GamepadAxis::RightY; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = GamepadAxis::LeftTrigger; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = GamepadAxis::RightTrigger; return true;
        default: return false;
    }
}

}  // namespace

// Finger positions scale by width and height, mouse positions by the scale. Zero or negative
// values become 1, so a minimised window cannot collapse or flip coordinates.
void SdlEventTranslator::SetScreen(int w, int h, float scale) {
    _width = std::max(1, w);
    _height = std::max(1, h);
    _scale = scale > 0.0f ? scale : 1.0f;
}

// With a drawable height of 1440 and a scale of 2, window y 100 becomes 1440 - 200 = 1240.
Vector2 SdlEventTranslator::ToPixels(float x, float y) const {
    return {x * _scale, float(_height) - y * _scale};
}

// Finds the slot that holds this finger, or takes the lowest free one when `create` is set.
// Returns -1 when there is neither.
int SdlEventTranslator::FingerSlot(int64_t fingerId, bool create) {
    for (int i = 0; i < MaxFingers; ++i)
        if (_fingers[size_t(i)].used && _fingers[size_t(i)].id == fingerId) return i;
    // A move or release never opens a slot, so the rest of a gesture that was cancelled or found
    // no room is ignored.
    if (!create) return -1;
    for (int i = 0; i < MaxFingers; ++i)
        if (!_fingers[size_t(i)].used) {
            _fingers[size_t(i)] = {fingerId, true, Vector2(0)};
            return i;
        }
    return -1;  // more fingers than we track: ignored
}

bool SdlEventTranslator::Feed(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;  // the mouse already is a pointer
            const bool down = e.type == SDL_FINGERDOWN;
            const int slot = FingerSlot(int64_t(e.tfinger.fingerId), down);
            if (slot < 0) return false;
            Finger& f = _fingers[size_t(slot)];
            PointerEvent p;
            p.id = slot;  // small, stable while the finger is down; reused afterwards
            p.phase = down ? PointerPhase::Down : e.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move;
            // SDL gives 0..1 of the window with y down; Input wants pixels with y up.
            p.position = {e.tfinger.x * float(_width), (1.0f - e.tfinger.y) * float(_height)};
            // The delta needs the previous position, so it is taken before the slot is updated. A
            // new finger has no previous position and starts with zero.
            p.delta = down ? Vector2(0) : p.position - f.position;
            f.position = p.position;
            // Frees the slot for the next finger; the Up event already carries its number.
            if (e.type == SDL_FINGERUP) f.used = false;
            Input::FeedPointer(p);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;  // synthesised from a finger
            const Vector2 pos = ToPixels(float(e.motion.x), float(e.motion.y));
            // A relative movement is scaled and flipped but gets no height offset: yrel 5 at scale
            // 2 gives -10.
            const Vector2 delta{float(e.motion.xrel) * _scale, -float(e.motion.yrel) * _scale};
            Input::FeedMouse(pos, delta);
            // Hovering feeds just the mouse; a pointer Move exists only between a left press and
            // its release.
            if (_mouseHeld) {
                PointerEvent p;
                p.id = Input::MousePointerId;
                p.phase = PointerPhase::Move;
                p.position = pos;
                p.delta = delta;
                p.isMouse = true;
                Input::FeedPointer(p);
            }
            // Kept so that CancelPointers can report where the mouse last was.
            _mousePosition = pos;
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const uint8_t b = e.button.button;
            if (b == SDL_BUTTON_LEFT) Input::FeedKey(KeyCode::Mouse0, down);
            else if (b == SDL_BUTTON_RIGHT) Input::FeedKey(KeyCode::Mouse1, down);
            else if (b == SDL_BUTTON_MIDDLE) Input::FeedKey(KeyCode::Mouse2, down);
            // Only the left button drives a pointer. A state equal to the held flag is a repeated
            // press, or a release after CancelPointers already ended the pointer; the key state
            // above has still been fed.
            if (b != SDL_BUTTON_LEFT || down == _mouseHeld) return true;
            _mouseHeld = down;
            PointerEvent p;
            p.id = Input::MousePointerId;
            p.phase = down ? PointerPhase::Down : PointerPhase::Up;
            p.position = ToPixels(float(e.button.x), float(e.button.y));
            p.delta = Vector2(0);
            p.isMouse = true;
            _mousePosition = p.position;
            Input::FeedMouse(p.position, Vector2(0));
            Input::FeedPointer(p);
            return true;
        }
        case SDL_MOUSEWHEEL:
            Input::FeedScroll(e.wheel.preciseY);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode k = MapScancode(e.key.keysym.scancode);
            if (k == KeyCode::None) return false;
            // The repeat flag is passed on for presses only, so a release is never marked as a
            // repeat.
            Input::FeedKey(k, e.type == SDL_KEYDOWN, e.type == SDL_KEYDOWN && e.key.repeat != 0);
            return true;
        }
        case SDL_TEXTINPUT:
            Input::FeedText(e.text.text);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            GamepadAxis a;
            if (!MapAxis(e.caxis.axis, a)) return false;
            // SDL axis values run from -32768 to 32767, so the lowest one divides to slightly
            // below -1; the clamp below brings it back into range.
            float v = float(e.caxis.value) / 32767.0f;
            // Sticks read up = +1 like the on-screen joystick; SDL's y grows downward.
            if (a == GamepadAxis::LeftY || a == GamepadAxis::RightY) v = -v;
            Input::FeedGamepadAxis(a, Mathf::Clamp(v, -1.0f, 1.0f));
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b;
            if (!MapButton(e.cbutton.button, b)) return false;
            Input::FeedGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        default:
            return false;
    }
}

void SdlEventTranslator::UpdateVirtualAxes() {
    auto key = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; };
    // Opposite keys cancel out: D with the left arrow gives 1 - 1 = 0. Two keys for the same
    // direction still give 1.
    Vector2 v{key(KeyCode::D, KeyCode::RightArrow) - key(KeyCode::A, KeyCode::LeftArrow),
              key(KeyCode::W, KeyCode::UpArrow) - key(KeyCode::S, KeyCode::DownArrow)};
    if (Input::GamepadConnected()) {
        const Vector2 stick{Input::GetGamepadAxis(GamepadAxis::LeftX), Input::GetGamepadAxis(GamepadAxis::LeftY)};
        constexpr float deadZone = 0.15f;
        // Past the dead zone the stick replaces the keys, separately for x and y. With D held, a
        // stick x of 0.1 leaves 1, while 0.4 gives 0.4. The value is not rescaled, so it starts
        // just above 0.15.
        if (std::fabs(stick.x) > deadZone) v.x = stick.x;
        if (std::fabs(stick.y) > deadZone) v.y = stick.y;
    }
    // Written on a change, and again while held whenever the axis rests at 0:
    // another writer (the on-screen stick letting go) must not leave a held key
    // without effect, yet a stick in use keeps the axis.
    auto write = [](const char* axis, float now, float last) {
        // Releasing a key gives now 0 and last 1, so 0 is written once. After that both are 0 and
        // the axis is left to other writers.
        if (now != last || (now != 0.0f && Input::GetAxis(axis) == 0.0f)) Input::SetAxis(axis, now);
    };
    write("Horizontal", v.x, _lastAxes.x);
    write("Vertical", v.y, _lastAxes.y);
    _lastAxes = v;
}

void SdlEventTranslator::CancelPointers() {
    for (int i = 0; i < MaxFingers; ++i) {
        Finger& f = _fingers[size_t(i)];
        if (!f.used) continue;
        PointerEvent p;
        p.id = i;
        p.phase = PointerPhase::Cancel;
        p.position = f.position;
        Input::FeedPointer(p);
        // With the slot free, a later SDL release for this finger finds no slot and sends no Up
        // after the Cancel.
        f.used = false;
    }
    if (_mouseHeld) {
        _mouseHeld = false;
        PointerEvent p;
        p.id = Input::MousePointerId;
        p.phase = PointerPhase::Cancel;
        p.position = _mousePosition;
        p.isMouse = true;
        Input::FeedPointer(p);
        // The button's key state is released too, since the real button-up may never arrive once
        // focus is lost.
        Input::FeedKey(KeyCode::Mouse0, false);
    }
}

}  // namespace engine
