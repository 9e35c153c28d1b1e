#pragma once
/// Gamepad buttons and keys that press the HUD's buttons. A press does exactly
/// what a tap on the button does (the same handler runs), and only while the
/// button is on screen and interactable, so a hidden or spent button ignores
/// the pad as it ignores a finger.
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/ui/UI.h"

namespace game {

class HudShortcuts {
public:
    struct Binding {
        std::string name;
        engine::GamepadButton pad;
        engine::KeyCode key;
        engine::Ref<engine::ui::Button> button;
        std::function<void()> press;
    };

    /// Binds `button` to a pad button and a key; `press` is the button's own handler.
    void Bind(const std::string& name, engine::ui::Button* button, engine::GamepadButton pad, engine::KeyCode key,
              std::function<void()> press);
    /// Presses every shown button whose pad button or key went down this frame.
    void Poll() const;
    /// The binding named `name`, or nullptr.
    const Binding* Find(const std::string& name) const;
    const std::vector<Binding>& Bindings() const { return _bindings; }

private:
    std::vector<Binding> _bindings;
};

}  // namespace game
