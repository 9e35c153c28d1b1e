/*
 * Window visibility is the object's own active flag, with no separate state.
 */
#include "game/ui/WindowCore.h"

namespace game {

void WindowCore::Show() { GetGameObject()->SetActive(true); }
void WindowCore::Hide() { GetGameObject()->SetActive(false); }
bool WindowCore::Opened() const { return GetGameObject()->ActiveSelf(); }

}  // namespace game
