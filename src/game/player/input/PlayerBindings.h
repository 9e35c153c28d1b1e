#pragma once
/// Desktop and gamepad bindings of the local player's input actions. Keyboard:
/// W A S D or the arrows move (walking; hold Shift to run), Space jumps, R
/// reloads, I inspects, H holsters, G throws a grenade, V stabs, C or Ctrl
/// crouches; the left mouse button fires, the right one aims while held.
/// Gamepad: left stick moves (pressed: run), right trigger fires, left trigger
/// aims, South jumps, West reloads, North inspects, East crouches, the left
/// shoulder throws a grenade, the right shoulder stabs, the right stick holsters.
/// Looking is the look area's (mouse look with Tab, the right stick).
/// As on the HUD (whose buttons hide with the death), a dead player's keys and buttons do
/// nothing, and a trigger let go by the death or by empty hands needs a new press.
#include "engine/core/Core.h"

namespace game {

class PlayerBindings final : public engine::SceneSystem {
public:
    /// After the platform has fed this frame's input (-100), before the UI reads it (-50),
    /// so the character sees the axes in this frame's update.
    int Order() const override { return engine::SystemOrder::InputBindings; }
    void PollEvents() override;

private:
    bool _moveHeld = false;
    bool _padMoveHeld = false;
    bool _firing = false;
    /// The trigger was let go while still held (death, empty hands): no fire until released.
    bool _fireBlocked = false;
    bool _aiming = false;
    bool _jumping = false;
};

}  // namespace game
