#pragma once
/// What the world's interactables tell the match HUD: the door button and the
/// construct tool's colour. Props and the local player own this seam; the HUD
/// window implements it and registers itself while it exists.
namespace game {

class Door;

class PropsHud {
public:
    virtual ~PropsHud() = default;
    /// Shows (remembering `door`) or hides the door button, and redraws its icon.
    virtual void ShowDoorButton(Door* door, bool show) = 0;
    /// The construct tool can move something (`canMove`) or the tool is in use: the move
    /// icon takes its can-move colour and the rotate pad shows; `force` skips the fade.
    virtual void ChangeMoveToolColor(bool canMove, bool force) = 0;

    /// The registered HUD, or nullptr (no HUD: tests, tools).
    static PropsHud* Current() { return s_current; }
    static void Register(PropsHud* hud) { s_current = hud; }
    /// Clears the registration if it is still `hud`.
    static void Unregister(PropsHud* hud) {
        if (s_current == hud) s_current = nullptr;
    }

private:
    static inline PropsHud* s_current = nullptr;
};

}  // namespace game
