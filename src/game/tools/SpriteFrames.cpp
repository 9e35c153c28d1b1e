/*
 * Picks the frame from the accumulated time.
 */
#include "game/tools/SpriteFrames.h"

#include <cmath>

#include "engine/render/Render.h"

namespace game {

void SpriteFrames::Update() {
    if (frames.empty()) return;
    _time += engine::Time::deltaTime;
    // At 8 frames per second, 0.3 s gives floor(2.4) = 2, wrapped by the frame count.
    _frame = int(std::floor(_time * std::max(framesPerSecond, 0.01f))) % int(frames.size());
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->sprite.texture = frames[size_t(_frame)];
}

}  // namespace game
