#pragma once
/// A developer aid for looking at the construct tool and the cars in a real
/// window. With the environment variable FLATFACE_INTERACT_SHOTS=<prefix> the
/// game adds it at start. Once a sandbox match shows, it places a wall ahead,
/// holds the HUD's move button (a finger that also turns the view) and the spin
/// button, and writes <prefix>-held.png with the wall in the beam; then it brings
/// a car, walks the player to it, taps the get-in button, pushes the joystick and
/// writes <prefix>-car.png as the car drives. Every press goes through the UI's
/// pointer path, as fingers would (fed where the autoplay bot feeds its own).
#include <string>

#include "engine/core/Core.h"

namespace game {

class InteractShowcase final : public engine::SceneSystem {
public:
    static void AttachIfAsked();
    std::string prefix;
    /// With the input drivers: its presses reach the UI in the same frame.
    int Order() const override { return engine::SystemOrder::InputDrivers; }
    void PollEvents() override;

private:
    void Shoot(const std::string& moment);
    void Pointer(int id, int phase, const engine::Vector2& at);
    float _clock = 0.0f;
    int _step = 0;
    engine::Vector2 _moveAt{0};
};

}  // namespace game
