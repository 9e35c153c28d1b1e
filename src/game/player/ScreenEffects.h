#pragma once
/// The full-screen tint of the match: white (no tint) or red when the player
/// dies, through the renderer's colour filter (the HUD drawn after it stays
/// untinted). A scene singleton on the HUD canvas.
#include "engine/anim/Animation.h"
#include "engine/core/Core.h"

namespace game {

class ScreenEffects : public engine::Singleton<ScreenEffects> {
public:
    enum class Effects : int { Normal = 0, Death = 1 };

    /// Moves the tint to the effect's colour over `time` seconds (at once when
    /// `time` <= 0). Unknown effect values do nothing.
    void ShowWeaponEffect(Effects effect, float time);
    /// Calls ShowWeaponEffect on the singleton when there is one.
    static void Show(Effects effect, float time);

private:
    engine::TweenHandle _fade;
};

}  // namespace game
