/*
 * Reports a fixed good connection, switches its own object off and leaves a match through two
 * optional callbacks.
 */
#include "game/services/ConnetionChecker.h"

namespace game {

void ConnetionChecker::Awake() {
    _connectionIsOk = true;
    _lastStatus = true;
    GetGameObject()->SetActive(false);
}

void ConnetionChecker::GoToMenu() {
    if (menuOpen && menuOpen()) return;
    if (returnToMenu) returnToMenu();
}

}  // namespace game
