#include "game/ui/menu/MenuEntryFrame.h"

#include "engine/platform/Platform.h"
#include "game/ui/Interface.h"
#include "game/tools/Sounds.h"
#include "game/ui/menu/MenuWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {
// One value shared by every frame built here; the latest close overwrites it.
long long lastCloseFrame = -1;

/// Keyboard and gamepad on the frame: Escape, Enter, or the gamepad's east or south button press BACK.
class FrameKeys : public Component {
public:
    Ref<Button> back;
    void Update() override {
        const bool press = Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Return) ||
                           Input::GetGamepadButtonDown(GamepadButton::East) ||
                           Input::GetGamepadButtonDown(GamepadButton::South);
        // A BACK its window hid (the wheel while it spins) does not answer keys either.
        if (press)
            if (Button* b = back.Get(); b && b->GetGameObject()->ActiveInHierarchy()) b->onClick.Raise();
    }
};
}  // namespace

long long LastMenuEntryCloseFrame() { return lastCloseFrame; }

RectTransform* BuildMenuEntryFrame(WindowCore* window, const std::string& title) {
    // A new interface counts its own frames: a close remembered from an earlier one is no
    // close of this one (it would swallow a key on the frame of the same number).
    lastCloseFrame = -1;
    auto* root = window->GetComponent<RectTransform>();
    Image* backdrop = UIFactory::Panel(root, Color(0.06f, 0.07f, 0.13f, 0.92f));
    backdrop->GetComponent<RectTransform>()->StretchToParent();
    Text* heading = UIFactory::Label(root, title, 80, true, TextAnchor::MiddleLeft);
    heading->color = Color::Bytes(255, 214, 60);
    heading->outline = true;
    heading->raycastTarget = false;
    heading->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {40, -24}, {900, 130});
    Button* back = UIFactory::TextButton(root, "BACK", Color::Bytes(110, 110, 130));
    back->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {1, 1}, {-40, -20}, {260, 144});
    Ref<WindowCore> ref(window);
    back->onClick.Subscribe([ref] {
        if (Sounds* s = Sounds::Instance()) s->PlaySound(Sounds::SoundType::UiBack, 0.6f);
        lastCloseFrame = (long long)Time::frameCount;
        if (WindowCore* w = ref.Get()) w->Hide();
        if (Interface* ui = Interface::Instance())
            if (MenuWindow* menu = ui->Windows().Menu.Get()) menu->ShowPanels(true);
    });
    window->GetGameObject()->AddComponent<FrameKeys>()->back.Reset(back);
    RectTransform* content = UIFactory::Element("Content", root);
    content->StretchToParent();
    content->SetOffsetMin({40, 40});
    content->SetOffsetMax({-40, -190});
    return content;
}

}  // namespace game
