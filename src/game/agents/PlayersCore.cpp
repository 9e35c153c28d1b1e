/*
 * Books kill credit and measures, frame by frame, how far a living computer participant moves and
 * how long it lingers around one spot.
 */
#include "game/agents/PlayersCore.h"

#include <algorithm>

#include "game/player/Player.h"
#include "game/agents/AgentsHost.h"

namespace game {

using namespace engine;

void PlayersCore::CreditKill(IPlayer* killer) {
    if (!killer) return;
    if (killer->PlayerInfo()) killer->PlayerInfo()->Score += 1;
    if (auto* core = dynamic_cast<PlayersCore*>(killer)) core->_stats.kills += 1;
    else if (auto* player = dynamic_cast<Player*>(killer)) player->KillsInMatch += 1;
}

bool PlayersCore::StillTimeCounts() const { return agents_host::GameStatus() == StatusOfGame::Game; }

void PlayersCore::TrackMotion() {
    const Vector3 position = GetTransform()->Position();
    const double now = Time::time;
    // Both tests must hold: the last call was on the previous frame and the step was at most 5 m.
    const bool continuous = _lastTrackedFrame == Time::frameCount - 1 &&
                            Vec3::Distance(position, _lastPosition) <= 5.0f;
    _lastTrackedFrame = Time::frameCount;
    if (!continuous || IsDead() || !StillTimeCounts()) {
        // Out of play, a living participant's metres still count; only the standing stretch
        // restarts.
        if (continuous && !IsDead()) _stats.distanceM += Vec3::Distance(position, _lastPosition);
        _lastPosition = position;
        _stillAnchor = position;
        _stillSince = now;
        return;
    }
    _stats.distanceM += Vec3::Distance(position, _lastPosition);
    _lastPosition = position;
    // The anchor stays put during small steps, so slow creeping adds up: straight steps of 0.4 m
    // reset it on the third, at 1.2 m.
    if (Vec3::Distance(position, _stillAnchor) >= 1.0f) {
        _stillAnchor = position;
        _stillSince = now;
        return;
    }
    if (float(now - _stillSince) > _stats.longestStillS) {
        _stats.longestStillS = float(now - _stillSince);
        _stats.longestStillAt = _stillAnchor;
    }
}

}  // namespace game
