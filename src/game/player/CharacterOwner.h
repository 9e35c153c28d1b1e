#pragma once
/// What the character and the mover read from, and tell, the player that
/// carries them and the match around it. `Player` fills these in; tests and
/// tools set only what they need. Every member may be left empty.
#include <functional>

#include "engine/core/Core.h"
#include "game/data/Enums.h"

namespace game {

struct CharacterOwner {
    /// The side played (Human when unset).
    std::function<PlayerType()> playerType;
    std::function<bool()> isDead;
    /// Wings time left, seconds (`Player.JumpTime`).
    std::function<float()> jumpTime;
    /// The speed bonus is on (`Player.InfinitySpeed`).
    std::function<bool()> infinitySpeed;
    /// `Player.DisableAim()`; the character clears its aim request itself when unset.
    std::function<void()> disableAim;

    // ---- The HUD ------------------------------------------------------------------------
    /// `GameWindow.UpdateWeapon()`.
    std::function<void()> updateWeapon;
    /// `GameWindow.ShowAddAmmoButtonHighLight(on)`.
    std::function<void(bool)> showAddAmmoButtonHighLight;
    /// `GameWindow.StartTimerActive`: the start-of-round countdown runs.
    std::function<bool()> startTimerActive;
    /// Fill of the HUD run bar, 0..1 (a nextbot cannot run at 0).
    std::function<float()> runBarFill;

    // ---- The look area ----------------------------------------------------------------------
    /// `LookZone.IsActive` and `LookZone.CurrentTouchDelta` (pixels this frame). When
    /// unset, the character reads the virtual axes "Look X" / "Look Y" that the desktop
    /// and gamepad bindings (and the autoplay bot) write.
    std::function<bool()> lookActive;
    std::function<engine::Vector2()> lookDelta;

    PlayerType Type() const { return playerType ? playerType() : PlayerType::Human; }
    bool Dead() const { return isDead && isDead(); }
    float JumpTime() const { return jumpTime ? jumpTime() : 0.0f; }
    bool InfinitySpeed() const { return infinitySpeed && infinitySpeed(); }
};

}  // namespace game
