#include "game/player/AutoplayBot.h"

#include <cmath>

#include "engine/platform/Input.h"
#include "game/match/MatchSelection.h"
#include "game/ui/match/GameWindow.h"

namespace game {

using namespace engine;

namespace {

void Feed(int id, PointerPhase phase, Vector2 position, Vector2 delta) {
    PointerEvent e;
    e.id = id;
    e.phase = phase;
    e.position = position;
    e.delta = delta;
    Input::FeedPointer(e);
}

}  // namespace

void AutoplayBot::PollEvents() {
    if (Time::frameCount < startFrame) return;
    GameWindow* hud = HudWindow();
    // Fingers land once the HUD is up and no loading screen covers it.
    if (!hud || !hud->Opened() || LoadingWindowOpen() || !hud->JoystickZone() || !hud->LookArea()) return;
    _phase += 0.035f;
    const ui::Rect zone = hud->JoystickZone()->ScreenRect();
    const Vector2 thumb = zone.Min() + zone.Size() * Vector2(0.42f, 0.4f);
    if (!_moveDown) {
        _moveDown = true;
        _movePosition = thumb;
        Feed(moveFinger, PointerPhase::Down, thumb, Vector2(0));
    }
    // Push mostly forward, swinging left and right.
    const float reach = zone.height * 0.12f;
    const Vector2 next = thumb + Vector2(std::sin(_phase) * reach, reach * (0.8f + 0.2f * std::cos(_phase * 0.5f)));
    Feed(moveFinger, PointerPhase::Move, next, next - _movePosition);
    _movePosition = next;

    const ui::Rect look = hud->LookArea()->ScreenRect();
    const Vector2 centre = look.Min() + look.Size() * Vector2(0.35f, 0.55f);
    if (!_lookDown) {
        _lookDown = true;
        _lookPosition = centre;
        Feed(lookFinger, PointerPhase::Down, centre, Vector2(0));
    }
    const Vector2 lookNext = centre + Vector2(std::sin(_phase * 0.7f) * look.width * 0.1f, 0);
    Feed(lookFinger, PointerPhase::Move, lookNext, lookNext - _lookPosition);
    _lookPosition = lookNext;
}

}  // namespace game
