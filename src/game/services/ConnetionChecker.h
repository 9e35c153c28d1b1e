#pragma once
/// The connectivity monitor other services ask whether the network is usable.
/// The game plays entirely on the device, so it always answers yes; no periodic
/// check runs, so its two events are never raised (they are the seam a
/// networked build would use).
#include <functional>

#include "engine/core/Core.h"

namespace game {

class ConnetionChecker : public engine::Singleton<ConnetionChecker> {
public:
    engine::Event<> OnConnectionOk;
    engine::Event<> OnConnectionFailed;
    /// The "no connection" panel (scene data); nothing shows it.
    engine::Ref<engine::GameObject> window;
    /// Whether the main menu is open, and the way from a match back to the menu;
    /// the shell sets both (this monitor sits below the windows).
    std::function<bool()> menuOpen;
    std::function<void()> returnToMenu;

    /// Always true.
    bool CheckIfConnect() const { return true; }
    /// True from creation on.
    bool ConnectionIsOk() const { return _connectionIsOk; }

    /// During a match (the menu not open): ends it and goes back to the menu; in
    /// the menu: nothing.
    void GoToMenu();
    /// These do nothing: the game needs no connection.
    void ShowWindow() {}
    void HideWindow() {}
    void Reconnect() {}
    void OnConnectionOkCallback() {}
    void OnConnectionFailedCallback() {}

    /// Registers, records a good connection and deactivates its own object.
    void Awake() override;

private:
    bool _connectionIsOk = true;
    bool _lastStatus = true;
};

}  // namespace game
