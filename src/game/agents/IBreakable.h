#pragma once
/// A building piece that nextbots wear down by brushing against it (its collider is
/// tagged "ConstructBreakable"). Implemented by the construct tool's pieces.
#include "engine/core/Core.h"

namespace game {

class IBreakable {
public:
    virtual ~IBreakable() = default;
    /// Takes `damageSize` points of damage from something at `point` (world).
    virtual void TakeDamage(float damageSize, const engine::Vector3& point) = 0;
};

}  // namespace game
