#pragma once
/// The autoplay bot (`--autoplay`): drives the local player through the real
/// input path, as two thumbs would. From its start frame it holds a finger in
/// the joystick zone and circles it (the floating joystick shows under it), and
/// it sweeps a second finger over the look area. Its pointer events go in
/// before the UI event system reads the frame's events.
#include <cstdint>

#include "engine/core/Core.h"

namespace game {

class AutoplayBot final : public engine::SceneSystem {
public:
    /// Between the platform (-100) and the UI event system (-50).
    int Order() const override { return -60; }
    void PollEvents() override;

    /// Frame on which the fingers go down.
    int64_t startFrame = 20;
    /// Pointer ids of the two fingers (clear of the platform's touch ids).
    int moveFinger = 40;
    int lookFinger = 41;

private:
    bool _moveDown = false;
    bool _lookDown = false;
    engine::Vector2 _movePosition{0};
    engine::Vector2 _lookPosition{0};
    float _phase = 0.0f;
};

}  // namespace game
