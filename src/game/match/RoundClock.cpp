/*
 * Runs the timing of a match as routines that wait a second at a time and raise events along the
 * way. The countdown leads into the round clock, which ends in the round being recorded; on
 * mission maps it stops after announcing the start. The wave clock runs apart from both and
 * reports its end through a callback. A handle for each clock lets a new start replace the one
 * running.
 */
#include "game/match/RoundClock.h"

#include "game/agents/Human.h"
#include "game/data/Configuration.h"
#include "game/match/Level.h"
#include "game/match/LevelHost.h"
#include "game/player/Player.h"
#include "game/player/PlayerUi.h"

namespace game {

using namespace engine;

void RoundClock::StartCountdown() {
    if (_countdownWorker) StopRoutine(_countdownWorker);
    if (GetGameObject()->ActiveInHierarchy()) _countdownWorker = StartRoutine(Countdown());
}

void RoundClock::SetCountdownActive(bool active) {
    _countdownActive = active;
    OnCountdownShown.Raise(active);
}

Routine RoundClock::Countdown() {
    OnCountdownBegin.Raise();
    const MapType map = CurrentSelection().map;
    if (SandboxMapSelected()) {
        SetCountdownActive(false);
        co_return;
    }
    SetCountdownActive(true);
    for (int digit = kCountdownSeconds; digit >= 1; --digit) {
        OnCountdownDigit.Raise(digit);
        co_await Seconds(1.0f);
    }
    SetCountdownActive(false);
    // Cleared before the events below, so a handler that starts another countdown does not stop
    // this routine midway.
    _countdownWorker = {};
    // Wall vision outlines follow the player's side (inactive humans too: they come back).
    if (Level* level = LevelNow()) {
        Player* p = Player::Instance();
        const PlayerType side = p ? p->PlayerType() : PlayerType::Human;
        for (const Ref<Human>& h : level->Humans)
            if (h) h->TryToShowOutline(side);
    }
    OnRoundStart.Raise();
    if (IsMissionMap(map)) co_return;
    StartRound();
}

void RoundClock::StartRound() {
    if (_roundWorker) StopRoutine(_roundWorker);
    if (GetGameObject()->ActiveInHierarchy()) _roundWorker = StartRoutine(RoundTimer());
}

Routine RoundClock::RoundTimer() {
    const Level* startLevel = LevelNow();
    const bool deathmatch = startLevel && startLevel->CurrentGameType() == GameType::Deathmatch;
    OnRoundClockStart.Raise(deathmatch);
    _roundStartedAt = Time::time;
    const int roundTime = Configuration::Data().RoundTime();
    int remaining = roundTime;
    RoundEndReason reason = RoundEndReason::Time;
    while (remaining > 0) {
        // A round of 120 s ticks from (120, 0) down to (1, 119); there is no tick for 0.
        OnRoundClockTick.Raise(remaining, roundTime - remaining);
        if (deathmatch) {
            Level* level = LevelNow();
            // The level is looked up again after each wait. Without one both counts are 0, which
            // ends the round as a wipeout.
            const RoundBook::LivingCounts living = level ? level->Book().CountLiving() : RoundBook::LivingCounts{};
            if (living.humans == 0 || living.nextbots == 0) {
                reason = RoundEndReason::Wipeout;
                break;
            }
        }
        co_await Seconds(1.0f);
        remaining -= 1;
    }
    _roundWorker = {};
    EndRound(reason);
}

void RoundClock::EndRound(RoundEndReason reason) {
    OnRoundEnding.Raise(reason);
    // The record is made between the two events, so handlers of the second can read it from the
    // book.
    if (Level* level = LevelNow()) level->Book().RecordRoundEnd(reason, float(Time::time - _roundStartedAt));
    OnRoundEnded.Raise(reason);
}

void RoundClock::StartWaveClock(int seconds, int waveIndex, std::function<void()> onTimeEnd) {
    StopWaveClock();
    if (GetGameObject()->ActiveInHierarchy())
        _waveWorker = StartRoutine(WaveTimer(seconds, waveIndex, std::move(onTimeEnd)));
}

void RoundClock::StopWaveClock() {
    if (_waveWorker) StopRoutine(_waveWorker);
    _waveWorker = {};
}

Routine RoundClock::WaveTimer(int seconds, int waveIndex, std::function<void()> onTimeEnd) {
    OnWaveClockStart.Raise();
    _wavePaused = false;
    int remaining = seconds;
    for (;;) {
        if (remaining <= 0) {
            // Cleared before the callback, which may start the next wave's clock: that start stops
            // whatever the handle still names.
            _waveWorker = {};
            if (onTimeEnd) onTimeEnd();
            co_return;
        }
        // While paused it checks again each frame and the value stands. A pause set during a
        // second takes hold once that second has been deducted, so a last second already running
        // still ends the wave.
        if (_wavePaused) {
            co_await EndOfFrame();
            continue;
        }
        // For a 30 s wave the progress is 0 at the first tick and 0.5 with 15 s left.
        OnWaveClockTick.Raise(remaining, waveIndex, seconds > 0 ? float(seconds - remaining) / float(seconds) : 1.0f);
        co_await Seconds(1.0f);
        remaining -= 1;
    }
}

// Stopping records no round and runs no wave callback. The countdown is reported as over even if
// none was running.
void RoundClock::StopAll() {
    StopAllRoutines();
    _countdownWorker = _roundWorker = _waveWorker = {};
    SetCountdownActive(false);
}

}  // namespace game
