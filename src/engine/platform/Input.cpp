/*
 * Keeps input as a state that is fed by events and polled by game code. The feed calls write into
 * the current engine's InputState and the getters read from the same one, so what is seen depends
 * on which engine is current. BeginFrame drops what belongs to a single frame, so it has to run
 * before that frame's events are fed, or they are lost.
 */
#include "engine/platform/Input.h"

#include <array>
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"

namespace engine {
class InputState {
public:
    std::vector<PointerEvent> pointers;
    std::array<bool, size_t(KeyCode::Count)> held{}, down{}, up{};
    std::string text;
    std::vector<TypedEvent> typed;
    Vector2 mouse{0}, mouseDelta{0};
    float scroll = 0.0f;
    std::array<float, size_t(GamepadAxis::Count)> axes{};
    std::array<bool, size_t(GamepadButton::Count)> buttons{}, buttonsDown{};
    bool gamepad = false;
    std::unordered_map<std::string, float> virtualAxes;
};

// Defined after the class because deleting an incomplete type would not run the destructors of its
// members.
void InputStateDeleter::operator()(InputState* state) const { delete state; }

namespace {
InputState& Spare() {
    static InputState s;
    return s;
}
// With no current engine, calls share one static state, so getters still return a valid reference.
InputState& S() {
    Engine* engine = Engine::Current();
    return engine ? engine->Inputs() : Spare();
}
}  // namespace

InputStatePtr Input::MakeState() { return InputStatePtr(new InputState()); }

std::vector<PointerEvent>& Input::PointerEvents() { return S().pointers; }
bool Input::GetKey(KeyCode k) { return S().held[size_t(k)]; }
bool Input::GetKeyDown(KeyCode k) { return S().down[size_t(k)]; }
bool Input::GetKeyUp(KeyCode k) { return S().up[size_t(k)]; }
const std::string& Input::InputString() { return S().text; }
const std::vector<TypedEvent>& Input::TypedEvents() { return S().typed; }
Vector2 Input::MousePosition() { return S().mouse; }
Vector2 Input::MouseDelta() { return S().mouseDelta; }
float Input::MouseScroll() { return S().scroll; }
float Input::GetGamepadAxis(GamepadAxis a) { return S().axes[size_t(a)]; }
bool Input::GetGamepadButton(GamepadButton b) { return S().buttons[size_t(b)]; }
bool Input::GetGamepadButtonDown(GamepadButton b) { return S().buttonsDown[size_t(b)]; }
bool Input::GamepadConnected() { return S().gamepad; }

float Input::GetAxis(std::string_view name) {
    auto it = S().virtualAxes.find(std::string(name));
    return it == S().virtualAxes.end() ? 0.0f : it->second;
}
// NaN and infinities become 0 before the clamp, so 3 is stored as 1 but infinity as 0.
void Input::SetAxis(std::string_view name, float value) {
    S().virtualAxes[std::string(name)] = Mathf::Clamp(std::isfinite(value) ? value : 0.0f, -1.0f, 1.0f);
}

// Held keys and buttons, axes and the mouse position carry over, since they change only when fed
// again.
void Input::BeginFrame() {
    InputState& s = S();
    s.pointers.clear();
    s.down.fill(false);
    s.up.fill(false);
    s.buttonsDown.fill(false);
    s.text.clear();
    s.typed.clear();
    s.mouseDelta = Vector2(0);
    s.scroll = 0.0f;
}
void Input::FeedPointer(const PointerEvent& e) { S().pointers.push_back(e); }
// Press, repeat, release within one frame gives two typed entries, one down and one up, with held
// ending false.
void Input::FeedKey(KeyCode k, bool isDown, bool repeat) {
    InputState& s = S();
    const size_t i = size_t(k);
    if (i == 0 || i >= s.held.size()) return;
    if (isDown && (repeat || !s.held[i])) s.typed.push_back({k, {}});
    // A repeat is only typed; it must not touch the edges or the held state.
    if (repeat) return;
    if (isDown && !s.held[i]) s.down[i] = true;
    if (!isDown && s.held[i]) s.up[i] = true;
    s.held[i] = isDown;
}
void Input::FeedText(std::string_view utf8) {
    S().text.append(utf8);
    if (!utf8.empty()) S().typed.push_back({KeyCode::None, std::string(utf8)});
}
// Several moves in a frame add up: deltas 2 and 3 read as 5, while the last position wins.
void Input::FeedMouse(Vector2 position, Vector2 delta) {
    S().mouse = position;
    S().mouseDelta += delta;
}
void Input::FeedScroll(float amount) { S().scroll += amount; }
void Input::FeedGamepadAxis(GamepadAxis a, float v) { S().axes[size_t(a)] = std::isfinite(v) ? v : 0.0f; }
void Input::FeedGamepadButton(GamepadButton b, bool isDown) {
    InputState& s = S();
    if (isDown && !s.buttons[size_t(b)]) s.buttonsDown[size_t(b)] = true;
    s.buttons[size_t(b)] = isDown;
}
void Input::SetGamepadConnected(bool c) { S().gamepad = c; }
// Held keys are forgotten without an up edge.
void Input::Reset() { S() = InputState{}; }

}  // namespace engine
