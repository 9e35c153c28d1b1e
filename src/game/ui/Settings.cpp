#include "game/ui/Settings.h"

#include "engine/audio/Audio.h"
#include "engine/platform/Platform.h"
#include "engine/render/Render.h"
#include "game/data/Saves.h"
#include "game/ui/Interface.h"
#include "game/ui/menu/SettingsWindow.h"

namespace game {

void Settings::Awake() { UpdateSettings(); }

void Settings::UpdateSettings() {
    Saves::EnsureLoaded();
    engine::AudioListener::SetVolume(Saves::State().Sounds ? 1.0f : 0.0f);
    _hapticsEnabled = Saves::State().Vibro;
    _worldScale = WorldScale(GraphicsQuality(Saves::State().GraphicsQuality));
    // The renderer reads its scale setting every frame: Auto lets it step down on a slow
    // rasterizer; a fixed quality holds the world at that fraction of the window.
    if (_worldScale <= 0.0f) {
        engine::RenderScaleSettings::mode = engine::RenderScaleMode::Auto;
    } else {
        engine::RenderScaleSettings::mode = engine::RenderScaleMode::Fixed;
        engine::RenderScaleSettings::fixedScale = _worldScale;
    }
}

float Settings::WorldScale(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::Low: return 0.5f;
        case GraphicsQuality::Medium: return 0.75f;
        case GraphicsQuality::High: return 1.0f;
        case GraphicsQuality::Auto: break;
    }
    return 0.0f;
}

void Settings::Vibrate() {
    if (_hapticsEnabled) engine::Platform::Vibrate();
}

void Settings::Show() {
    if (Interface* ui = Interface::Instance())
        if (SettingsWindow* w = ui->Windows().Settings.Get()) w->Show();
}

}  // namespace game
