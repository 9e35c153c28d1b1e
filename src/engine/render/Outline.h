#pragma once
/// Marks an object (and its children's mesh renderers) to be drawn with an
/// outline that shows through walls, by the cameras that draw its layer.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Outline : public Component {
public:
    Color color = Color(1, 0.85f, 0.1f, 1);
    /// Width in pixels, 1..16.
    float width = 3.0f;

    void OnEnable() override;
};

}  // namespace engine
