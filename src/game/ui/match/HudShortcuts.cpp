/*
 * Keeps a table that ties HUD buttons to pad buttons and keys, and runs the handlers of those
 * pressed. Bind fills the table; Poll has to run every frame, because it sees only presses that
 * began in the current one.
 */
#include "game/ui/match/HudShortcuts.h"

namespace game {

using engine::Input;

void HudShortcuts::Bind(const std::string& name, engine::ui::Button* button, engine::GamepadButton pad,
                        engine::KeyCode key, std::function<void()> press) {
    _bindings.push_back({name, pad, key, engine::Ref<engine::ui::Button>(button), std::move(press)});
}

void HudShortcuts::Poll() const {
    // Collect first: a handler may hide or show buttons of this very table.
    std::vector<const Binding*> pressed;
    for (const Binding& b : _bindings) {
        const engine::ui::Button* button = b.button.Get();
        if (!button || !button->GetGameObject()->ActiveInHierarchy() || !button->IsInteractable()) continue;
        if (Input::GetGamepadButtonDown(b.pad) || Input::GetKeyDown(b.key)) pressed.push_back(&b);
    }
    // A handler still runs if an earlier one has just hidden its button. Handlers must not call
    // Bind, since a growing vector would leave these pointers dangling.
    for (const Binding* b : pressed)
        if (b->press) b->press();
}

const HudShortcuts::Binding* HudShortcuts::Find(const std::string& name) const {
    for (const Binding& b : _bindings)
        if (b.name == name) return &b;
    return nullptr;
}

}  // namespace game
