#pragma once
/// The round's rules over time: the start-of-round countdown, the round clock that ends
/// a round when its time is up or a deathmatch side is wiped out, and a mission wave's
/// clock. The clock decides and the level records; the HUD only shows, learning of every
/// step through the events below. It lives on the HUD's object, so its clocks stop when
/// the HUD is taken down, as the HUD's own routines do.
#include <functional>

#include "engine/core/Core.h"
#include "game/match/RoundRecord.h"

namespace game {

class RoundClock final : public engine::Component {
public:
    static constexpr int kCountdownSeconds = 5;

    /// The countdown: kCountdownSeconds digits a second each, then OnRoundStart and (not
    /// on mission maps) the round clock. On a sandbox map there is neither.
    void StartCountdown();
    /// The countdown runs (or was set as running): nextbots stand still and the human
    /// player takes no touch damage.
    bool CountdownActive() const { return _countdownActive; }
    /// Marks the countdown as running or not without running it (tools, tests).
    void SetCountdownActive(bool active);
    /// Starts the round clock at once (a running one starts again).
    void StartRound();
    /// The round is over: OnRoundEnding, the level records the round, OnRoundEnded.
    void EndRound(RoundEndReason reason);
    /// Replaces the wave clock with one of `seconds` for wave `waveIndex`; `onTimeEnd`
    /// (may be empty) runs when it reaches 0.
    void StartWaveClock(int seconds, int waveIndex, std::function<void()> onTimeEnd);
    void StopWaveClock();
    /// Frozen, the wave clock keeps its value (the titan is dead).
    void PauseWaveClock(bool pause) { _wavePaused = pause; }
    bool WaveClockPaused() const { return _wavePaused; }
    /// Stops the countdown, the round clock and the wave clock.
    void StopAll();

    /// Before the countdown's first digit (also on a sandbox map, where it stops there).
    engine::Event<> OnCountdownBegin;
    /// The countdown is shown (true) or over (false).
    engine::Event<bool> OnCountdownShown;
    engine::Event<int> OnCountdownDigit;
    /// The countdown is over: the round is on.
    engine::Event<> OnRoundStart;
    /// The round clock starts; `deathmatch`: it also ends the round on a wipeout.
    engine::Event<bool> OnRoundClockStart;
    /// Each second of the round clock: seconds left, seconds gone.
    engine::Event<int, int> OnRoundClockTick;
    /// The round is over, before the level records it (play stops).
    engine::Event<RoundEndReason> OnRoundEnding;
    /// After the level recorded the round.
    engine::Event<RoundEndReason> OnRoundEnded;
    /// The wave clock starts.
    engine::Event<> OnWaveClockStart;
    /// Each running second of the wave clock: seconds left, the wave, its progress 0..1.
    engine::Event<int, int, float> OnWaveClockTick;

private:
    engine::Routine Countdown();
    engine::Routine RoundTimer();
    engine::Routine WaveTimer(int seconds, int waveIndex, std::function<void()> onTimeEnd);

    engine::RoutineHandle _countdownWorker, _roundWorker, _waveWorker;
    double _roundStartedAt = 0.0;
    bool _countdownActive = false;
    bool _wavePaused = false;
};

}  // namespace game
