// The pause overlay (reference 1920x1080):
//   PauseWindow            full screen, a dark veil that takes every touch
//     Title                "Paused"
//     Resume, Settings, Back to menu   a column of buttons in the middle
#include "game/ui/match/PauseWindow.h"

#include "engine/platform/Platform.h"
#include "game/ui/Interface.h"
#include "game/ui/MatchStart.h"
#include "game/ui/menu/SettingsWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

PauseWindow* PauseWindow::Create(RectTransform* canvasRoot) {
    RectTransform* root = UIFactory::Element("PauseWindow", canvasRoot);
    root->StretchToParent();
    GameObject* go = root->GetGameObject();
    auto* window = go->AddComponent<PauseWindow>();
    Image* veil = go->GetComponent<Image>();
    if (!veil) veil = go->AddComponent<Image>();
    veil->color = Color(0.02f, 0.02f, 0.05f, 0.72f);
    veil->raycastTarget = true;

    Text* title = UIFactory::Label(root, "Paused", 96, true);
    title->GetComponent<RectTransform>()->Set({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 300}, {0, 140});
    title->color = Color::White();

    auto button = [&](const char* label, Color color, float y) {
        Button* b = UIFactory::TextButton(root, label, color);
        b->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {560, 130});
        return b;
    };
    Ref<PauseWindow> self(window);
    window->_resume.Reset(button("Resume", Color::Bytes(70, 200, 90), 100));
    window->_resume->onClick.Subscribe([self] { if (PauseWindow* w = self.Get()) w->Resume(); });
    // The settings open over the overlay; closing them comes back to it.
    window->_settings.Reset(button("Settings", Color::Bytes(90, 120, 230), -60));
    window->_settings->onClick.Subscribe([] {
        if (const Interface* ui = Interface::Instance())
            if (SettingsWindow* settings = ui->Windows().Settings.Get()) settings->Show();
    });
    window->_menu.Reset(button("Back to menu", Color::Bytes(230, 120, 60), -220));
    window->_menu->onClick.Subscribe([self] { if (PauseWindow* w = self.Get()) w->BackToMenu(); });

    go->SetActive(false);
    return window;
}

void PauseWindow::Show() {
    // Already open, or the key that closed it this very frame is seen again by the HUD.
    if (Opened() || Time::frameCount == _closedFrame) return;
    _timeScaleBefore = Time::timeScale;
    Time::timeScale = 0.0f;
    _openedFrame = Time::frameCount;
    // The overlay wants the pointer: a captured mouse is let go.
    if (Platform::PointerCaptured()) Platform::SetPointerCaptured(false);
    WindowCore::Show();
}

void PauseWindow::Hide() {
    if (!Opened()) return;
    Time::timeScale = _timeScaleBefore;
    _closedFrame = Time::frameCount;
    WindowCore::Hide();
}

void PauseWindow::Resume() { Hide(); }

void PauseWindow::BackToMenu() {
    Hide();
    ReturnToMenu();
}

void PauseWindow::OnApplicationFocus(bool focused) {
    // Whatever gives the time back when the focus returns, the overlay keeps it stopped.
    if (focused && Opened()) Time::timeScale = 0.0f;
}

void PauseWindow::Update() {
    if (Time::timeScale != 0.0f) Time::timeScale = 0.0f;
    // The press that opened the overlay must not close it again in the same frame.
    if (Time::frameCount == _openedFrame) return;
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetGamepadButtonDown(GamepadButton::Start)) Resume();
}

}  // namespace game
