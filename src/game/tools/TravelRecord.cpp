/*
 * Accumulates distance and still time from successive positions: _last measures each step, _anchor
 * marks where the current stretch began.
 */
#include "game/tools/TravelRecord.h"

#include <algorithm>

namespace game {

void TravelRecord::Sample(const engine::Vector3& position, float dt, bool counting) {
    if (!counting) {
        _started = false;
        _still = 0.0f;
        return;
    }
    if (!_started) {
        _started = true;
        _last = _anchor = position;
        _still = 0.0f;
        return;
    }
    const float step = glm::distance(position, _last);
    if (step <= TeleportStep) _distance += step;
    _last = position;
    // Slow drift adds up against the anchor: steps of 0.3 m in one direction end the stretch on
    // the fourth.
    if (step > TeleportStep || glm::distance(position, _anchor) >= StillRadius) {
        _anchor = position;
        _still = 0.0f;
        return;
    }
    _still += std::max(0.0f, dt);
    _longest = std::max(_longest, _still);
}

}  // namespace game
