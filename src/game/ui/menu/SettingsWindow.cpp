/*
 * Shows the player's settings as toggles and sliders and writes changes back to Saves::State().
 * Show() fills the controls from the saved state, a change by the player runs Apply(), which
 * copies all controls back and updates the game at once, and Hide() also stores the state through
 * Save(). The _filling flag keeps the first direction from setting off the second. The helpers at
 * the top lay out one row each, measured from the panel's top left corner.
 */
#include "game/ui/menu/SettingsWindow.h"

#include <cmath>

#include "game/data/Saves.h"
#include "game/services/ServiceSettings.h"
#include "engine/platform/Platform.h"
#include "game/ui/Interface.h"
#include "game/ui/MatchStart.h"
#include "game/ui/Settings.h"
#include "game/ui/menu/DialogFrame.h"
#include "game/ui/menu/MenuWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

// Label, slider and value share a row of the 1500 wide panel: the label spans 60 to 440, the
// slider 460 to 1220 and the value 1240 to 1440. The y is negative, counted down from the top.
Text* RowLabel(RectTransform* panel, const std::string& text, float y) {
    Text* label = UIFactory::Label(panel, text, 40, false, TextAnchor::MiddleLeft);
    label->color = Color::Bytes(220, 226, 255);
    label->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {60, y}, {380, 144});
    return label;
}

/// A slider with a thumb-sized touch area (144 units tall) and a slim track.
Slider* RowSlider(RectTransform* panel, float y, float min, float max) {
    Slider* slider = UIFactory::ValueSlider(panel, Color::Bytes(255, 196, 40));
    slider->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {460, y}, {760, 144});
    for (RectTransform* part : slider->GetComponentsInChildren<RectTransform>(true)) {
        const std::string& name = part->GetGameObject()->Name();
        // Insetting 54 at top and bottom leaves 144 - 108 = 36 units of visible track, while the
        // slider's own rect keeps its full height for touch. The parts are found by name, so
        // renaming them in UIFactory would lose the slim look.
        if (name == "Track" || name == "FillArea") {
            part->SetOffsetMin({0, 54});
            part->SetOffsetMax({0, -54});
        }
    }
    slider->SetRange(min, max);
    return slider;
}

/// A check box whose label reads on the dark panel.
Toggle* RowCheckBox(RectTransform* panel, const std::string& label) {
    Toggle* t = UIFactory::CheckBox(panel, label);
    if (Text* text = t->GetComponentInChildren<Text>()) text->color = Color::Bytes(220, 226, 255);
    return t;
}

// Starts empty; RedrawValues() puts in the text.
Text* RowValue(RectTransform* panel, float y) {
    Text* value = UIFactory::Label(panel, "", 40);
    value->color = Color::White();
    value->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {1240, y}, {200, 144});
    return value;
}

}  // namespace

SettingsWindow* SettingsWindow::Create(RectTransform* canvasRoot) {
    DialogFrame f = BuildDialogFrame(canvasRoot, "SettingsWindow", "SETTINGS", {1500, 960});
    auto* window = f.root->GetGameObject()->AddComponent<SettingsWindow>();
    Ref<SettingsWindow> self(window);
    window->_windowRoot.Reset(f.panel);
    RectTransform* p = f.panel;
    // The generic parameter lets one handler serve both toggles and sliders; the new value is
    // ignored because Apply() reads every control itself.
    auto apply = [self](auto) {
        if (SettingsWindow* w = self.Get(); w && !w->_filling) w->Apply();
    };

    // Each caption is paired with the member that will hold its toggle, so the loop below can fill
    // the members directly.
    const std::pair<const char*, Ref<Toggle>*> toggles[] = {
        {"SOUND", &window->_sounds}, {"VIBRATION", &window->_vibro}, {"INVERT LOOK", &window->_invertLook}};
    float x = 60;
    for (const auto& [label, target] : toggles) {
        Toggle* t = RowCheckBox(p, label);
        t->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {x, -140}, {440, 144});
        t->onValueChanged.Subscribe(apply);
        target->Reset(t);
        // The boxes start at 60, 530 and 1000, so the last one ends at 1440.
        x += 470;
    }

    RowLabel(p, "SENSITIVITY", -290);
    // RowSlider() sets the range before the handler is subscribed, so a value moved into range by
    // that can't reach Apply(). The whole-number switch further down comes before its subscription
    // for the same reason.
    Slider* sensitivity = RowSlider(p, -290, kMinSensitivity, kMaxSensitivity);
    sensitivity->onValueChanged.Subscribe(apply);
    window->_cameraSensitivity.Reset(sensitivity);
    window->_sensitivityValue.Reset(RowValue(p, -290));

    RowLabel(p, "FIELD OF VIEW", -440);
    Slider* fov = RowSlider(p, -440, kMinFieldOfView, kMaxFieldOfView);
    fov->SetWholeNumbers(true);
    fov->onValueChanged.Subscribe(apply);
    window->_fieldOfView.Reset(fov);
    window->_fieldOfViewValue.Reset(RowValue(p, -440));

    RowLabel(p, "GRAPHICS", -590);
    ToggleGroup* group = p->GetGameObject()->AddComponent<ToggleGroup>();
    const char* qualities[] = {"AUTO", "LOW", "MEDIUM", "HIGH"};
    // The index is what gets saved as GraphicsQuality, so the order of the captions must not
    // change: AUTO is 0 and HIGH is 3.
    for (int i = 0; i < 4; ++i) {
        Toggle* t = RowCheckBox(p, qualities[i]);
        t->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {400.0f + 270.0f * float(i), -590}, {240, 144});
        t->SetGroup(group);
        // Choosing another quality turns one toggle off and another on; reacting to the one turned
        // on applies the choice once.
        t->onValueChanged.Subscribe([self](bool on) {
            if (SettingsWindow* w = self.Get(); w && on && !w->_filling) w->Apply();
        });
        window->_quality[i].Reset(t);
    }

    Button* privacy = UIFactory::TextButton(p, "PRIVACY", Color::Bytes(90, 120, 230));
    privacy->GetComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {60, 40}, {420, 144});
    privacy->onClick.Subscribe([self] { if (SettingsWindow* w = self.Get()) w->OpenPrivacy(); });
    window->_privacy.Reset(privacy);
    Button* menu = UIFactory::TextButton(p, "MENU", Color::Bytes(230, 120, 60));
    menu->GetComponent<RectTransform>()->Set({1, 0}, {1, 0}, {1, 0}, {-60, 40}, {420, 144});
    menu->onClick.Subscribe([self] { if (SettingsWindow* w = self.Get()) w->GoToMenu(); });
    window->_menuButton.Reset(menu->GetGameObject());
    // Closing goes through Hide(), which is what saves the settings.
    f.close->onClick.Subscribe([self] { if (SettingsWindow* w = self.Get()) w->Hide(); });
    window->_close.Reset(f.close);

    f.root->GetGameObject()->SetActive(false);
    return window;
}

Toggle* SettingsWindow::QualityToggle(int quality) const {
    return quality >= 0 && quality < 4 ? _quality[quality].Get() : nullptr;
}

// The saved state must be loaded before any control reads it, and the values are redrawn by hand
// because the handlers are silent during the fill.
void SettingsWindow::Show() {
    Saves::EnsureLoaded();
    WindowCore::Show();
    // Without the flag, setting the first toggle could run Apply(), which would store the sliders'
    // old positions over the saved values before they are read below.
    _filling = true;
    if (Toggle* t = _sounds.Get()) t->SetIsOn(Saves::State().Sounds);
    if (Toggle* t = _vibro.Get()) t->SetIsOn(Saves::State().Vibro);
    if (Toggle* t = _invertLook.Get()) t->SetIsOn(Saves::State().InvertLook);
    if (Slider* s = _cameraSensitivity.Get()) s->SetValue(Saves::State().CameraSensitivity);
    if (Slider* s = _fieldOfView.Get()) s->SetValue(Saves::State().FieldOfView);
    // A saved quality outside 0 to 3 gives no toggle, and the group is left as it was.
    if (Toggle* t = QualityToggle(Saves::State().GraphicsQuality)) t->SetIsOn(true);
    _filling = false;
    RedrawValues();
    const Interface* ui = Interface::Instance();
    const MenuWindow* menu = ui ? ui->Windows().Menu.Get() : nullptr;
    // The way back to the menu is hidden while the menu is already open; with no interface or menu
    // window the button is shown.
    if (GameObject* button = _menuButton.Get()) button->SetActive(!(menu && menu->Opened()));
    if (RectTransform* root = _windowRoot.Get()) {
        root->GetTransform()->SetLocalScale(Vector3(1, 1, 1));
        root->anchoredPosition = {0, 31};
    }
}

void SettingsWindow::Hide() {
    // Only a window that was open holds the player's choices: hiding a closed one must not
    // store the controls' unfilled values over them.
    if (!Opened()) return;
    WindowCore::Hide();
    Save();
}

// Changes the state in memory and not the stored file, so it can run on every slider move. A
// control that is missing, or a quality group with nothing on, leaves the saved value alone.
void SettingsWindow::Apply() {
    if (Toggle* t = _sounds.Get()) Saves::State().Sounds = t->IsOn();
    if (Toggle* t = _vibro.Get()) Saves::State().Vibro = t->IsOn();
    if (Toggle* t = _invertLook.Get()) Saves::State().InvertLook = t->IsOn();
    if (Slider* s = _cameraSensitivity.Get()) Saves::State().CameraSensitivity = s->Value();
    if (Slider* s = _fieldOfView.Get()) Saves::State().FieldOfView = s->Value();
    for (int i = 0; i < 4; ++i)
        if (Toggle* t = _quality[i].Get(); t && t->IsOn()) Saves::State().GraphicsQuality = i;
    // Comes after all the values are written, so the update never runs on a half-copied state.
    Settings::UpdateSettings();
    RedrawValues();
}

// Applies once more first, so what is stored matches the controls as they stand.
void SettingsWindow::Save() {
    Apply();
    Saves::Save();
}

void SettingsWindow::RedrawValues() {
    // Both texts come from the saved state and not from the sliders, so this must follow Apply()
    // or the fill. Sensitivity is shown in hundredths: 1.25 reads as 125. The two bytes after the
    // field of view are the UTF-8 degree sign.
    if (Text* t = _sensitivityValue.Get()) t->SetText(Format("{0}", std::lround(Saves::State().CameraSensitivity * 100.0f)));
    if (Text* t = _fieldOfViewValue.Get()) t->SetText(Format("{0}\xC2\xB0", std::lround(Saves::State().FieldOfView)));
}

// Hide() stores the settings on the way out, so nothing needs saving here.
void SettingsWindow::GoToMenu() {
    ReturnToMenu();
    Hide();
}

// The address is looked up at each click and not kept in the window.
void SettingsWindow::OpenPrivacy() { Platform::OpenURL(LoadServiceSettings().privacyUrl); }

}  // namespace game
