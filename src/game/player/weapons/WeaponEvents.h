#pragma once
/// What the weapons tell the rest of the game without knowing who listens: a
/// hit of the local player's shot on a participant (the HUD's hit marker) and
/// the steered rocket's view taking over the screen (the HUD hides and comes
/// back). Raisers skip the call when nothing is subscribed.
#include "engine/core/Core.h"

namespace game {

class IPlayer;

struct WeaponEvents {
    /// A projectile fired by the local player took `damage` health from a live
    /// participant (`victim`, valid during the call only).
    static inline engine::Event<IPlayer*, float> OnLocalPlayerHit;
    /// The steered rocket's camera took the view (true) or gave it back (false).
    static inline engine::Event<bool> OnSteeredRocketView;
};

}  // namespace game
