#include "game/player/Car.h"

#include "game/player/Player.h"

namespace game {

void Car::GetInCar(Player* player) { _driver.Reset(player); }
void Car::GetOutCar() { _driver.Reset(nullptr); }
Player* Car::Driver() const { return _driver.Get(); }

}  // namespace game
