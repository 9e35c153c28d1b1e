#pragma once
/// A polyline drawn as a camera-facing strip of constant width.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class LineRenderer : public Component {
public:
    /// Points in world space, or in this object's space when useWorldSpace is false.
    std::vector<Vector3> points;
    bool useWorldSpace = true;
    /// Width in world units.
    float width = 0.1f;
    Color color = Color::White();
    /// Opaque lines write depth; Transparent / Additive blend.
    RenderMode mode = RenderMode::Opaque;
    /// Joins the last point to the first.
    bool loop = false;

    void OnEnable() override;
};

}  // namespace engine
