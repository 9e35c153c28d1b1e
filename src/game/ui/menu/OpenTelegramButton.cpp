/*
 * Keeps the click subscription for the component's lifetime: Awake stores the token that OnDestroy
 * hands back, and without a button neither does anything.
 */
#include "game/ui/menu/OpenTelegramButton.h"

#include "engine/platform/Platform.h"
#include "game/services/ServiceSettings.h"

namespace game {

void OpenTelegramButton::Awake() {
    if (!button) button.Reset(GetComponent<engine::ui::Button>());
    // Settings are read at each tap, not cached here.
    if (engine::ui::Button* b = button.Get())
        _click = b->onClick.Subscribe([] { engine::Platform::OpenURL(LoadServiceSettings().channelUrl); });
}

void OpenTelegramButton::OnDestroy() {
    if (engine::ui::Button* b = button.Get()) b->onClick.Unsubscribe(_click);
}

}  // namespace game
