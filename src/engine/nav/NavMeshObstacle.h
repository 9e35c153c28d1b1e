#pragma once
/// A box that cuts a hole in the navigation meshes while it is enabled and
/// `carving` is set. The box is `center`/`size` in the object's local space;
/// the object's scale applies, of its rotation only the turn about Y keeps the
/// box oriented (any tilt carves the world-aligned box around it). With
/// carveOnlyStationary a moving obstacle carves once it has stood still for
/// carvingTimeToStationary seconds. The hole appears within a few frames.
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

class NavMeshObstacle : public Component {
public:
    /// Local centre and full size of the box (metres).
    Vector3 center{0};
    Vector3 size{1};
    /// Cut the box out of the meshes (no carving: the obstacle does nothing).
    bool carving = false;
    bool carveOnlyStationary = true;
    /// Metres of motion that count as a move.
    float carvingMoveThreshold = 0.1f;
    /// Seconds at rest before a moved obstacle carves again.
    float carvingTimeToStationary = 0.5f;

    /// True once the hole is cut into every loaded mesh (false while waiting or moving).
    bool IsCarved() const { return _carved; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationSystem;
    bool _carved = false;
    LogOnce _badSize;
};

}  // namespace engine
