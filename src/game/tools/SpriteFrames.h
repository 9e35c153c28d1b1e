#pragma once
/// Plays a row of pictures on the sprite of its object, one after another in
/// a loop (animated faces). Without frames it leaves the sprite alone.
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace game {

class SpriteFrames final : public engine::Component {
public:
    std::vector<engine::TexturePtr> frames;
    float framesPerSecond = 8.0f;

    /// The frame shown now (0 without frames).
    int Frame() const { return _frame; }

    void Update() override;

private:
    float _time = 0.0f;
    int _frame = 0;
};

}  // namespace game
