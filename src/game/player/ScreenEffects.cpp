/*
 * Drives the renderer's colour filter through one tween handle, so the newest request replaces a
 * running fade.
 */
#include "game/player/ScreenEffects.h"

#include "engine/render/Render.h"

namespace game {

using namespace engine;

void ScreenEffects::ShowWeaponEffect(Effects effect, float time) {
    Color target;
    switch (effect) {
        case Effects::Normal: target = Color(1, 1, 1, 1); break;
        case Effects::Death: target = Color(1, 0, 0, 1); break;
        default: return;
    }
    // An unfinished fade would otherwise keep overwriting the new colour, even one set at once.
    _fade.Kill();
    if (time > 0.0f) {
        // Starts from the current filter, so an interrupted fade continues without a jump.
        _fade = Tween::DOColor([] { return Renderer::ColorFilter(); }, [](const Color& c) { Renderer::SetColorFilter(c); },
                               target, time)
                    .SetEase(Ease::Linear)
                    .SetLink(GetGameObject());
    } else {
        Renderer::SetColorFilter(target);
    }
}

void ScreenEffects::Show(Effects effect, float time) {
    if (ScreenEffects* fx = Instance()) fx->ShowWeaponEffect(effect, time);
}

}  // namespace game
