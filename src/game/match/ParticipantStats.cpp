/*
 * Derives a participant's match figures by comparing its state with that of the previous frame.
 * The first Update after enabling only sets the baseline, and later ones turn the differences into
 * kills, deaths, distance, speeds and still times. Totals only grow, while the underscore members
 * hold the state carried between frames.
 */
#include "game/match/ParticipantStats.h"

#include "game/agents/Nextbot.h"
#include "game/agents/PlayersCore.h"
#include "game/match/MatchSelection.h"

namespace game {

using namespace engine;

ParticipantStats* ParticipantStats::Of(const IPlayer* participant) {
    // Casts across from the interface to the component side of the same object; a null participant
    // or one that is no Component gives nullptr.
    const auto* c = dynamic_cast<const Component*>(participant);
    return c ? c->GetComponent<ParticipantStats>() : nullptr;
}

float ParticipantStats::StillClock::Tick(bool counting, const Vector3& at, float dt) {
    if (!counting) {
        running = false;
        seconds = 0.0f;
        return 0.0f;
    }
    // Moving 1 m from the anchor starts a new stretch there. At a steady 0.2 m/s that takes 5 s,
    // so a slow walker still shows almost 5 s of standing.
    if (!running || Vec3::Distance(at, anchor) >= 1.0f) {
        running = true;
        anchor = at;
        seconds = 0.0f;
        return 0.0f;
    }
    seconds += dt;
    return seconds;
}

// Totals are kept. Clearing _known makes the next Update take position, score and dead state as a
// new baseline, so the jump to a respawn point adds no distance.
void ParticipantStats::OnEnable() {
    // Back from the dead (or a respawn point): the walk and the still clocks start over.
    _known = false;
    _windowSeconds = 0.0f;
    _still = {};
    _stillWithTarget = {};
}

void ParticipantStats::Update() {
    IPlayer* owner = FindParticipant(GetGameObject());
    if (!owner) return;
    const Vector3 at = GetTransform()->Position();
    const bool dead = owner->IsDead();
    const void* info = owner->PlayerInfo().get();
    const int score = owner->PlayerInfo() ? owner->PlayerInfo()->Score : 0;
    if (!_known) {
        _known = true;
        _lastPosition = at;
        _windowStart = at;
        _windowSeconds = 0.0f;
        _wasDead = dead;
        _lastInfo = info;
        _lastScore = score;
    }
    // A different PlayerInfo object brings its own score, which becomes the baseline instead of
    // counting as kills. With the same object, a fall from 5 to 0 adds nothing and a later rise to
    // 1 adds one.
    if (info != _lastInfo) _lastScore = score, _lastInfo = info;
    if (score > _lastScore) kills += score - _lastScore;
    _lastScore = score;
    if (dead && !_wasDead) ++deaths;
    _wasDead = dead;

    const float step = Vec3::Distance(at, _lastPosition);
    const bool walked = !dead && step <= 5.0f;
    if (walked) distance += step;
    _lastPosition = at;
    const auto* bot = dynamic_cast<const Nextbot*>(owner);
    const bool chasingNow = bot && bot->Target() != nullptr;
    // Death or a teleport drops the half-second window, so its speed never spans a jump.
    if (!walked) {
        _windowStart = at;
        _windowSeconds = 0.0f;
        _windowChasing = true;
    } else {
        // One frame without a target spoils the window for topChaseSpeed, though not for topSpeed.
        _windowChasing = _windowChasing && chasingNow;
        if ((_windowSeconds += Time::deltaTime) >= 0.5f) {
            Vector3 d = at - _windowStart;
            d.y = 0;
            // Straight-line ground speed: 3 m in 0.5 s gives 6 m/s, and height gained or lost is
            // ignored.
            const float speed = Vec3::Magnitude(d) / _windowSeconds;
            topSpeed = std::max(topSpeed, speed);
            if (bot && _windowChasing) topChaseSpeed = std::max(topChaseSpeed, speed);
            _windowStart = at;
            _windowSeconds = 0.0f;
            _windowChasing = true;
        }
    }

    const auto* core = dynamic_cast<const PlayersCore*>(owner);
    const bool expected = core ? core->ExpectedToMove() : !dead && CurrentGameStatus() == StatusOfGame::Game;
    const float dt = Time::deltaTime;
    longestStill = std::max(longestStill, _still.Tick(expected, at, dt));
    if (bot) {
        const bool chasing = expected && chasingNow;
        if (chasing) chaseSeconds += dt;
        if (chasing && walked) chaseDistance += step;
        // Losing the target resets this clock, while _still runs on as long as movement is
        // expected.
        longestStillWithTarget = std::max(longestStillWithTarget, _stillWithTarget.Tick(chasing, at, dt));
    }
}

}  // namespace game
