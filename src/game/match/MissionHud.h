#pragma once
/// What a mission's waves ask of the in-match interface: the wave bar, the kill
/// counter, the "Wave {0}" text, the wave clock, the round-start event and the
/// mission-complete window. The HUD implements it; the level reaches it through
/// `MissionHud::Find()`.
#include <functional>

#include "engine/core/Core.h"

namespace game {

class MissionHud {
public:
    virtual ~MissionHud() = default;
    /// The wave bar: wave `index` becomes the current one (its segment empty).
    virtual void SetCurrentWave(int index) = 0;
    /// Wave `index` is passed (its segment full); `turnOff`: the bar and the kill counter go.
    virtual void WavePassed(int index, bool turnOff) = 0;
    /// The segment after wave `index` shows `normalizedProgress` (0..1).
    virtual void SetWaveProgress(int index, float normalizedProgress) = 0;
    /// The kill counter: "killed" when `maxEnemies` is -1, else "killed/max".
    virtual void SetWaveEnemiesCount(int killed, int maxEnemies) = 0;
    /// "Wave {index + 1}", with the clock panel unless `hideTimerPanel`.
    virtual void ShowWaveText(int index, bool hideTimerPanel) = 0;
    /// Starts the wave clock of `seconds`; `onTimeEnd` runs when it reaches 0.
    virtual void StartMissionWaveTimer(int seconds, int index, std::function<void()> onTimeEnd) = 0;
    virtual void StopMissionWaveTimer() = 0;
    /// The start countdown's end (the HUD's round-start event).
    virtual engine::EventToken SubscribeRoundStart(std::function<void()> handler) = 0;
    virtual void UnsubscribeRoundStart(engine::EventToken token) = 0;
    /// The last wave is cleared: the mission-complete window.
    virtual void OpenMissionComplete() = 0;

    /// The HUD of the running interface, or nullptr.
    static MissionHud* Find();
};

}  // namespace game
