#include "game/services/ConnetionChecker.h"

namespace game {

void ConnetionChecker::Awake() {
    _connectionIsOk = true;
    _lastStatus = true;
    GetGameObject()->SetActive(false);
}

}  // namespace game
