/*
 * Turns the saved sound and vibration choices into the listener volume and a static flag that
 * Vibrate checks; a changed choice takes effect only when UpdateSettings runs again.
 */
#include "game/shell/Settings.h"

#include "engine/audio/Audio.h"
#include "engine/platform/Platform.h"
#include "game/data/Saves.h"
#include "game/shell/Interface.h"
#include "game/ui/menu/SettingsWindow.h"

namespace game {

void Settings::Awake() { UpdateSettings(); }

void Settings::UpdateSettings() {
    // Must come first, since both choices are read just below.
    Saves::EnsureLoaded();
    engine::AudioListener::SetVolume(Saves::Sounds ? 1.0f : 0.0f);
    _hapticsEnabled = Saves::Vibro;
}

void Settings::Vibrate() {
    if (_hapticsEnabled) engine::Platform::Vibrate();
}

void Settings::Show() {
    if (Interface* ui = Interface::Instance())
        if (SettingsWindow* w = ui->Windows().Settings.Get()) w->Show();
}

}  // namespace game
