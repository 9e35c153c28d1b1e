#pragma once
/// A drivable sandbox car as the player sees it: getting in and out. Driving,
/// its camera and its physics come with the sandbox interactables; what is
/// here is what the player needs now.
#include "engine/core/Core.h"

namespace game {

class Player;

class Car : public engine::Component {
public:
    /// The player takes the wheel.
    void GetInCar(Player* player) { _driver = player; }
    /// The driver leaves.
    void GetOutCar() { _driver = nullptr; }
    /// The player driving, or nullptr (valid while the player lives).
    Player* Driver() const { return _driver; }

private:
    Player* _driver = nullptr;
};

}  // namespace game
