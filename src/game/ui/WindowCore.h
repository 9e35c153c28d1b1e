#pragma once
/// Base of every window of the game. A window is an object of the interface
/// canvas; showing it makes that object active, hiding it makes it inactive, so
/// a hidden window runs no per-frame logic. Windows that need set-up or
/// clean-up override Show / Hide and call the base.
#include "engine/core/Core.h"

namespace game {

class WindowCore : public engine::Component {
public:
    /// Makes the window's object active.
    virtual void Show();
    /// Makes the window's object inactive.
    virtual void Hide();
    /// True while the window's own object is active.
    bool Opened() const;
};

}  // namespace game
