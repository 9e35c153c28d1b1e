/*
 * Shows the saved player name for editing and writes the edited text back to the save. Show loads
 * the save and fills the field, Update keeps the save button in step with the text, and Save
 * stores the text and closes through Hide. The name moves through Saves::State(), which Hide's
 * menu redraw follows, so the state has to be written before Hide runs.
 */
#include "game/ui/menu/ProfileWindow.h"

#include "game/data/Saves.h"
#include "game/ui/Interface.h"
#include "game/ui/menu/DialogFrame.h"
#include "game/ui/menu/MenuWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

ProfileWindow* ProfileWindow::Create(RectTransform* canvasRoot) {
    DialogFrame f = BuildDialogFrame(canvasRoot, "ProfileWindow", "PROFILE", {1100, 620});
    auto* window = f.root->GetGameObject()->AddComponent<ProfileWindow>();
    Ref<ProfileWindow> self(window);

    Text* caption = UIFactory::Label(f.panel, "Your name", 40);
    caption->color = Color::Bytes(220, 226, 255);
    caption->GetComponent<RectTransform>()->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -170}, {800, 60});
    InputField* field = UIFactory::TextInput(f.panel, "Type a name");
    field->characterLimit = kMaxNameLength;
    field->GetComponent<RectTransform>()->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -240}, {800, 144});
    window->_nameField.Reset(field);

    Button* save = UIFactory::TextButton(f.panel, "SAVE", Color::Bytes(70, 200, 90));
    save->GetComponent<RectTransform>()->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {420, 144});
    // The handlers hold a Ref and check it, so a click does nothing once the Ref yields no window.
    save->onClick.Subscribe([self] { if (ProfileWindow* w = self.Get()) w->Save(); });
    window->_saveButton.Reset(save);
    f.close->onClick.Subscribe([self] { if (ProfileWindow* w = self.Get()) w->Hide(); });
    window->_closeButton.Reset(f.close);

    f.root->GetGameObject()->SetActive(false);
    return window;
}

// The first character that is not a blank decides: " Al " passes, while "" and "  " find none and
// fail.
bool ProfileWindow::NameAcceptable(const std::string& name) {
    return name.find_first_not_of(" \t\r\n\v\f") != std::string::npos;
}

void ProfileWindow::Show() {
    Saves::EnsureLoaded();
    if (InputField* field = _nameField.Get()) field->SetText(Saves::State().PlayerName);
    WindowCore::Show();
    // Sets the button at once for the text just loaded, without waiting for the next frame's
    // Update.
    Update();
}

void ProfileWindow::Save() {
    InputField* field = _nameField.Get();
    // The button is the check's face; a call from elsewhere obeys the same rule.
    if (!field || !NameAcceptable(field->GetText())) return;
    Saves::State().PlayerName = field->GetText();
    Saves::Save();
    Hide();
}

// Closing without Save drops the typed text: the state keeps the old name and the next Show
// refills the field from it.
void ProfileWindow::Hide() {
    if (Interface* ui = Interface::Instance())
        if (MenuWindow* menu = ui->Windows().Menu.Get()) menu->UpdatePlayerName();
    WindowCore::Hide();
}

void ProfileWindow::Update() {
    if (Button* save = _saveButton.Get())
        if (InputField* field = _nameField.Get()) save->SetInteractable(NameAcceptable(field->GetText()));
}

}  // namespace game
