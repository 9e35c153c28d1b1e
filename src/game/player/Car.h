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
    void GetInCar(Player* player);
    /// The driver leaves.
    void GetOutCar();
    /// The player driving, or nullptr (also once that player is destroyed).
    Player* Driver() const;

private:
    engine::Ref<Player> _driver;
};

}  // namespace game
