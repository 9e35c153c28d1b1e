#include "game/shell/Settings.h"

#include "game/data/Saves.h"

namespace game {

void Settings::Awake() { UpdateSettings(); }

void Settings::UpdateSettings() {
    Saves::EnsureLoaded();
    if (SetListenerVolume) SetListenerVolume(Saves::Sounds ? 1.0f : 0.0f);
    if (SetHapticsEnabled) SetHapticsEnabled(Saves::Vibro);
}

void Settings::Show() {
    if (ShowSettingsWindow) ShowSettingsWindow();
}

}  // namespace game
