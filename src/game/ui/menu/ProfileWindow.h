#pragma once
/// The profile window: the player's name in a text field and a save button that
/// is usable only while the name, without its surrounding blanks, is not empty.
/// The name is saved exactly as typed; closing the window redraws the menu's name.
#include "engine/ui/UI.h"
#include "game/ui/WindowCore.h"

namespace game {

class ProfileWindow : public WindowCore {
public:
    /// Most characters a name may have.
    static constexpr int kMaxNameLength = 20;
    /// Builds the window under `canvasRoot` (hidden) and returns it.
    static ProfileWindow* Create(engine::ui::RectTransform* canvasRoot);

    /// The field shows the saved name; the window opens.
    void Show() override;
    /// Saves::State().PlayerName = the field's text as typed, written at once; then Hide.
    void Save();
    /// The menu redraws the name; the window closes.
    void Hide() override;
    /// The save button follows the name check every frame.
    void Update() override;

    /// True when `name` holds something other than blanks.
    static bool NameAcceptable(const std::string& name);

    engine::ui::InputField* NameField() const { return _nameField.Get(); }
    engine::ui::Button* SaveButton() const { return _saveButton.Get(); }
    engine::ui::Button* CloseButton() const { return _closeButton.Get(); }

private:
    engine::Ref<engine::ui::InputField> _nameField;
    engine::Ref<engine::ui::Button> _saveButton;
    engine::Ref<engine::ui::Button> _closeButton;
};

}  // namespace game
