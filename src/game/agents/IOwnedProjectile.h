#pragma once
/// A projectile that credits its hits to whoever fired it (a helicopter nextbot's
/// rocket). Implemented by the projectile on the fired object.
#include "engine/core/Core.h"

namespace game {

class IPlayer;

class IOwnedProjectile {
public:
    virtual ~IOwnedProjectile() = default;
    /// `owner` fired it; it stays valid while the owner's object lives (may be null).
    virtual void SetOwner(IPlayer* owner) = 0;
};

/// The IOwnedProjectile on `object` or its children (inactive included), or nullptr.
inline IOwnedProjectile* FindProjectileOwner(engine::GameObject* object) {
    return object ? object->GetComponentInChildren<IOwnedProjectile>(true) : nullptr;
}

}  // namespace game
