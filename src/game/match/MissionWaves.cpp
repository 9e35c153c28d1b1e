// A mission map's waves: each wave of the map's mission settings is
// prepared in turn. A counted wave spawns its nextbots at once and ends when
// none of them lives; a timed wave keeps its population topped up until its
// clock runs out, then its nextbots vanish. After the last wave the wave bar
// goes and the mission-complete window opens. The first wave waits for the
// start countdown before its nextbots move.
#include <algorithm>
#include <string_view>

#include "engine/core/Core.h"
#include "engine/nav/Navigation.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "game/agents/Nextbot.h"
#include "game/match/MissionWaves.h"

#include "game/match/Level.h"
#include "game/match/MissionHud.h"
#include "game/player/Player.h"
#include "game/player/PlayerUi.h"
#include "game/data/ResourcesManager.h"

namespace game {

using namespace engine;

// Gives nullptr both when there is no HUD and when the HUD does not implement this interface, so
// callers check the result before use.
MissionHud* MissionHud::Find() { return dynamic_cast<MissionHud*>(HudWindow()); }

namespace {

/// Index of the navigation settings named "Giant", or -1.
int GiantAgentIndex() {
    // The result is a position in the settings list, not an agent type id; SpawnWaveNextbot looks
    // the id up from it for the mesh query.
    for (int i = 0; i < NavMesh::GetSettingsCount(); ++i)
        if (NavMesh::GetSettingsByIndex(i).name == "Giant") return i;
    return -1;
}

/// A toilet this much bigger than a standard one no longer fits the standard mesh.
constexpr float GiantSize = 2.0f;

}  // namespace

// Starts the run at wave 0. The bar gets one icon and one size per wave, in wave order, and must
// be laid out before SetupMissionWave marks the first segment as current.
void MissionWaves::Begin(const MissionSettings& mission) {
    _wavesCount = int(mission.Waves.size());
    std::vector<ResourcePath> icons;
    std::vector<float> sizes;
    for (const MissionWave& w : mission.Waves) {
        icons.push_back(w.WaveIcon);
        sizes.push_back(w.Size);
    }
    if (PlayerHud* hud = HudWindow()) hud->InitializeWavesFilLBar(_wavesCount, icons, sizes);
    _waveIndex = 0;
    _missionOutcome = MissionOutcome::Running;
    _missionStartedAt = Time::time;
    SetupMissionWave();
}

// A token of 0 means no subscription, so repeating the call does nothing more.
void MissionWaves::Detach() {
    if (MissionHud* hud = MissionHud::Find(); hud && _roundStartToken) hud->UnsubscribeRoundStart(_roundStartToken);
    _roundStartToken = 0;
}

// Points into the configuration's own list, so the caller must not free it. A selected map without
// mission settings gives nullptr, which makes SetupMissionWave return before it changes anything.
const MissionSettings* MissionWaves::CurrentMission() const {
    const MatchSelection selection = CurrentSelection();
    const auto& missions = Configuration::Data().MissionsSettings();
    auto it = std::find_if(missions.begin(), missions.end(),
                           [&](const MissionSettings& m) { return m.MapType == selection.map; });
    return it == missions.end() ? nullptr : &*it;
}

// Prepares the wave at _waveIndex, which Begin or NextWave has already set, or completes the
// mission when the index has run past the last wave. A failed mission stays failed: nothing
// further is spawned for it.
void MissionWaves::SetupMissionWave() {
    const MissionSettings* mission = CurrentMission();
    if (!mission || _missionOutcome == MissionOutcome::Failed) return;
    _waveKilledEnemies = 0;
    _wavesCount = int(mission->Waves.size());
    MissionHud* hud = MissionHud::Find();
    // With 6 waves, indices 0 to 5 are played and 6 means complete. NextWave has already filled
    // the last segment; the call below repeats it for index 5 to take the bar and the kill counter
    // away.
    if (_waveIndex >= _wavesCount) {
        _missionOutcome = MissionOutcome::Complete;
        _level.Book().RecordRoundEnd(RoundEndReason::Mission, float(Time::time - _missionStartedAt));
        if (hud) {
            hud->WavePassed(_waveIndex - 1, true);
            hud->OpenMissionComplete();
        }
        Log::Infof("Mission complete: {0} waves", _wavesCount);
        return;
    }
    {
        WavePlay play;
        // After two failed attempts MissionFails is 2, so this play is logged as attempt 3.
        play.attempt = MissionFails + 1;
        play.wave = _waveIndex + 1;
        play.timed = mission->Waves[size_t(_waveIndex)].Timer;
        play.startedAt = Time::time;
        if (const Player* p = Player::Instance()) {
            // The player's counters run over the whole match, so their values at the start are
            // kept and BringUp subtracts them to get this wave's share.
            play.deathsBefore = p->DeathsInMatch;
            play.healthLostBefore = p->HealthLostInMatch;
        }
        WaveLog.push_back(play);
    }
    _wavesReached = std::max(_wavesReached, _waveIndex + 1);
    BestWavesReached = std::max(BestWavesReached, _wavesReached);
    if (hud) hud->SetCurrentWave(_waveIndex);
    const MissionWave& wave = mission->Waves[size_t(_waveIndex)];
    _wavePlayers = Configuration::Data().GetLeaderboardPlayers();
    // Must be set before anything spawns, because SpawnWaveNextbot reads it. Nextbots of the first
    // wave stand still until the countdown ends; those of later waves move at once.
    _canFollowPlayer = _waveIndex > 0;
    _waveTimed = wave.Timer;
    Log::Infof("Wave {0} of {1}: {2} (frame {3})", _waveIndex + 1, _wavesCount, wave.Timer ? "timed" : "counted",
               Time::frameCount);
    // The handlers below may run after the level is gone, so they hold this reference and check it
    // instead of capturing `this`.
    Ref<Level> self(&_level);

    if (wave.Timer) {
        // A timed wave has no total to reach: its counter shows its own kills alone (the
        // last counted wave's total would read "10/3"), and its bar segment follows the clock.
        _waveMaxEnemies = -1;
        if (hud) hud->SetWaveEnemiesCount(_waveKilledEnemies, _waveMaxEnemies);
        _spawnMissionNextBots = _level.StartRoutine(SpawnMissionNextBots(wave));
        // The first wave's clock waits for the countdown. Later waves, or a scene without a HUD,
        // start directly. No WaitWaveClear is started for a timed wave, so killing every nextbot
        // does not end it.
        if (_waveIndex == 0 && hud) {
            _roundStartToken = hud->SubscribeRoundStart([self] {
                if (Level* l = self.Get()) l->Waves().OnStartTimerEnd();
            });
        } else {
            OnStartTimerEnd();
        }
        return;
    }

    // Taking from the list spawns each variant once, in order: 5 variants make 5 nextbots whatever
    // Count says. Otherwise Count nextbots are picked at random and kinds may repeat.
    const int count = wave.TakeEnemiesFromList ? int(wave.NextBotsVariants.size()) : wave.Count;
    _waveMaxEnemies = count;
    if (_waveIndex > 0 && hud) hud->ShowWaveText(_waveIndex, true);
    if (hud) hud->SetWaveEnemiesCount(0, count);
    if (!wave.TakeEnemiesFromList && wave.NextBotsVariants.empty() && count > 0)
        Log::Error(Format("Wave {0} picks from no nextbot kinds", _waveIndex + 1));
    else
        for (int i = 0; i < count; ++i) {
            const size_t pick = wave.TakeEnemiesFromList ? size_t(i)
                                                         : size_t(Random::Range(0, int(wave.NextBotsVariants.size())));
            if (!SpawnWaveNextbot(*mission, wave, wave.NextBotsVariants[pick], i)) break;
        }
    if (_waveIndex == 0 && hud)
        _roundStartToken = hud->SubscribeRoundStart([self] {
            if (Level* l = self.Get()) l->Waves().StartFollowPlayerAndHideTimer();
        });
    else if (_waveIndex == 0)
        StartFollowPlayerAndHideTimer();
    // Started after the spawning loop, since the routine takes a list with nobody alive as a
    // cleared wave.
    _waitWaveClear = _level.StartRoutine(WaitWaveClear());
}

// Builds the toilet through SpawnMissionToilet, then lays the wave's name, health, size and speed
// over it and lists it in the level. That list is what WaitWaveClear and the timed top-up read.
// nullptr tells the caller to stop spawning.
Nextbot* MissionWaves::SpawnWaveNextbot(const MissionSettings& mission, const MissionWave& wave,
                                 const MissionNextbotInfo& variant, int infoIndex) {
    const Vector3 point = _level.CurrentGameType() == GameType::Normal
                              ? _level.GetRandomMapPoint(true)
                              : _level.GetRandomPointInZone(_level.NextbotsZone(), false);
    // Following is held back here, so the nextbot starts moving only once it is fully set up and
    // listed.
    Nextbot* bot = SpawnMissionToilet(variant.NextBotsVariant, point, infoIndex, false, variant.RewriteMusic);
    if (!bot) return nullptr;
    if (infoIndex < int(_wavePlayers.size())) {
        bot->SetPlayerInfo(_wavePlayers[size_t(infoIndex)]);
    } else {
        Log::Error(Format("Name pool too small for wave {0}: {1} names", _waveIndex + 1, _wavePlayers.size()));
        bot->SetPlayerInfo(std::make_shared<GamePlayerInfo>());
    }
    bot->SetPlayerType(PlayerType::Nextbot);
    // The wave's health wins over the variant's, and 100 is the fallback: a wave value of 300
    // beats a variant value of 200.
    const float health = wave.RewriteBotsHealth ? wave.HealthValue : variant.RewriteHealth ? variant.Health : 100.0f;
    const float size = variant.RewriteSize ? variant.SizeMultiplier : 1.0f;
    bot->MissionSetup(health, size, mission.ShowHp, variant.RewriteSpeed, variant.Speed);
    // A giant toilet walks the streets baked for giants when the map has them, from the
    // nearest point of those (the wave's point lies on the standard mesh, which reaches
    // closer to the walls): off its own mesh it would stand idle for good.
    if (size >= GiantSize)
        if (const int giant = GiantAgentIndex(); giant >= 0) {
            bot->AgentTypeIndex = giant;
            NavMeshHit hit;
            if (NavMesh::SamplePosition(point, hit, 20.0f, NavMesh::AllAreas,
                                        NavMesh::GetSettingsByIndex(giant).agentTypeID))
                bot->ForceMoveToPoint(hit.position);
        }
    _level.Nextbots.emplace_back(bot);
    if (_canFollowPlayer) bot->StartMoving();
    return bot;
}

Nextbot* MissionWaves::SpawnMissionToilet(const NextbotInfoPreset& infoPreset, const Vector3& point, int /*id*/,
                                   bool canFollowPlayer, bool playMusic) {
    // The item is found by name from the store id, so id 12 asks for "ToiletNextbot_12". Only a
    // template item can be instantiated, hence the check on its kind.
    std::shared_ptr<const BundleItem> item =
        ResourcesManager::GetItemTemplate(ResourcesManager::Category::Toilets, Format("ToiletNextbot_{0}", infoPreset.StoreId));
    if (!item || item->kind != BundleItemKind::Template) {
        Log::Error(Format("Mission toilet not found: ToiletNextbot_{0}", infoPreset.StoreId));
        return nullptr;
    }
    GameObject* object = Resources::Instantiate(item->templateRef, _level.GetTransform(), point, Quaternion(1, 0, 0, 0));
    Nextbot* bot = object ? object->GetComponent<Nextbot>() : nullptr;
    if (!bot) return nullptr;
    bot->Set(infoPreset, point, infoPreset.StoreId, playMusic);
    // A blank record for the start; SpawnWaveNextbot replaces it with a name from the wave's pool
    // while that lasts.
    bot->SetPlayerInfo(std::make_shared<GamePlayerInfo>());
    bot->SetPlayerType(PlayerType::Nextbot);
    if (canFollowPlayer) bot->StartMoving();
    return bot;
}

// Tops the population up to wave.Count once a frame until StopWaveRoutines ends it. The wave is
// taken by value so that the coroutine keeps its own copy across suspensions.
Routine MissionWaves::SpawnMissionNextBots(MissionWave wave) {
    if (wave.NextBotsVariants.empty()) {
        Log::Error(Format("Timed wave {0} has no nextbot kinds", _waveIndex + 1));
        co_return;
    }
    const MissionSettings* mission = CurrentMission();
    if (!mission) co_return;
    for (;;) {
        // Counts list entries, not living nextbots, so a dead one is replaced only once its entry
        // has left the list. With Count 4 and 3 entries, one is spawned with index 3.
        while (int(_level.Nextbots.size()) < wave.Count) {
            const auto& variant = wave.NextBotsVariants[size_t(Random::Range(0, int(wave.NextBotsVariants.size())))];
            if (!SpawnWaveNextbot(*mission, wave, variant, int(_level.Nextbots.size()))) co_return;
            if (Input::GetKey(KeyCode::K)) co_return;
        }
        // Hands control back until the next frame; without it this endless loop would never
        // return.
        co_await EndOfFrame();
    }
}

// Lets a timed wave run: nextbots topped up from now on move at once, the clock starts, and those
// already standing are set going by StartFollowPlayer.
void MissionWaves::OnStartTimerEnd() {
    _canFollowPlayer = true;
    MissionHud* hud = MissionHud::Find();
    if (hud && _roundStartToken) hud->UnsubscribeRoundStart(_roundStartToken);
    _roundStartToken = 0;
    const MissionSettings* mission = CurrentMission();
    if (!mission || _waveIndex >= int(mission->Waves.size())) return;
    const int seconds = mission->Waves[size_t(_waveIndex)].Time;
    Ref<Level> self(&_level);
    auto timeUp = [self] {
        Level* l = self.Get();
        // The mission may have been lost while the clock ran; time running out must not then
        // advance the wave.
        if (!l || l->Waves()._missionOutcome != MissionOutcome::Running) return;
        for (const Ref<Nextbot>& n : l->Nextbots)
            if (Nextbot* bot = n.Get()) Destroy(bot->GetGameObject());
        // Emptied before NextWave, so that the old entries do not count towards the next wave's
        // population.
        l->Nextbots.clear();
        l->Waves().NextWave();
    };
    if (hud) hud->StartMissionWaveTimer(seconds, _waveIndex, timeUp);
    StartFollowPlayer();
}

void MissionWaves::StartFollowPlayer() {
    if (MissionHud* hud = MissionHud::Find()) hud->ShowWaveText(_waveIndex, false);
    for (const Ref<Nextbot>& n : _level.Nextbots)
        if (Nextbot* bot = n.Get(); bot && !bot->IsDead()) bot->StartMoving();
}

// The counterpart for a counted first wave: it releases the waiting nextbots and shows the wave
// text without the clock panel.
void MissionWaves::StartFollowPlayerAndHideTimer() {
    MissionHud* hud = MissionHud::Find();
    if (hud && _roundStartToken) hud->UnsubscribeRoundStart(_roundStartToken);
    _roundStartToken = 0;
    _canFollowPlayer = true;
    if (hud) hud->ShowWaveText(_waveIndex, true);
    for (const Ref<Nextbot>& n : _level.Nextbots)
        if (Nextbot* bot = n.Get(); bot && !bot->IsDead()) bot->StartMoving();
}

Routine MissionWaves::WaitWaveClear() {
    for (;;) {
        co_await EndOfFrame();
        const bool anyAlive = std::any_of(_level.Nextbots.begin(), _level.Nextbots.end(), [](const Ref<Nextbot>& n) {
            const Nextbot* bot = n.Get();
            // An entry whose nextbot has been destroyed gives null and counts as dead, as does a
            // dead one still listed.
            return bot && !bot->IsDead();
        });
        if (anyAlive) continue;
        // Cleared first because NextWave calls StopWaveRoutines, which would otherwise stop the
        // very routine that is running here.
        _waitWaveClear = {};
        NextWave();
        co_return;
    }
}

// The order matters: the log entry is closed while the kill count and index still belong to the
// old wave, and the old routines are stopped before SetupMissionWave starts new ones.
void MissionWaves::NextWave() {
    EndWavePlay("passed");
    StopWaveRoutines();
    if (MissionHud* hud = MissionHud::Find()) {
        hud->StopMissionWaveTimer();
        hud->WavePassed(_waveIndex, false);
    }
    _waveIndex += 1;
    SetupMissionWave();
}

void MissionWaves::StopWaveRoutines() {
    if (_spawnMissionNextBots) _level.StopRoutine(_spawnMissionNextBots);
    if (_waitWaveClear) _level.StopRoutine(_waitWaveClear);
    _spawnMissionNextBots = _waitWaveClear = {};
}

void MissionWaves::MissionFailed() {
    // Only a running mission can fail, so a second call, or one after completion, neither counts
    // another failure nor records another round.
    if (_missionOutcome != MissionOutcome::Running) return;
    _missionOutcome = MissionOutcome::Failed;
    EndWavePlay("lost");
    StopWaveRoutines();
    if (MissionHud* hud = MissionHud::Find()) hud->StopMissionWaveTimer();
    MissionFails += 1;
    _level.Book().RecordRoundEnd(RoundEndReason::Mission, float(Time::time - _missionStartedAt));
    Log::Infof("Mission failed on wave {0} of {1}", _waveIndex + 1, _wavesCount);
}

namespace {

/// The wave's figures up to now.
void BringUp(WavePlay& play, int kills) {
    play.seconds = float(Time::time - play.startedAt);
    play.kills = kills;
    if (const Player* p = Player::Instance()) {
        // Deaths going from 3 to 5 give 2 for this wave. The floor at 0 covers a counter that has
        // dropped below its starting value.
        play.playerDeaths = std::max(0, p->DeathsInMatch - play.deathsBefore);
        play.playerHealthLost = std::max(0.0f, p->HealthLostInMatch - play.healthLostBefore);
    }
}

}  // namespace

// Closes the newest entry with its final figures. An entry already closed keeps its result, so a
// repeated call cannot overwrite it.
void MissionWaves::EndWavePlay(const char* result) {
    if (WaveLog.empty() || std::string_view(WaveLog.back().result) != "running") return;
    BringUp(WaveLog.back(), _waveKilledEnemies);
    WaveLog.back().result = result;
}

// Brings only the copy up to date, so the stored entry stays open and a later call measures again
// from the wave's start.
std::vector<WavePlay> MissionWaves::WaveLogNow() const {
    std::vector<WavePlay> log = WaveLog;
    if (!log.empty() && std::string_view(log.back().result) == "running") BringUp(log.back(), _waveKilledEnemies);
    return log;
}

// The kill is counted even without a HUD, because the wave log reads the same counter.
void MissionWaves::OnEnemyDead() {
    _waveKilledEnemies += 1;
    MissionHud* hud = MissionHud::Find();
    if (!hud) return;
    hud->SetWaveEnemiesCount(_waveKilledEnemies, _waveMaxEnemies);
    // A timed wave has -1 here and leaves its segment to the clock; the test also keeps a total of
    // 0 out of the division. 3 kills of 10 show 0.3.
    if (_waveMaxEnemies != -1 && _waveMaxEnemies > 0)
        hud->SetWaveProgress(_waveIndex, float(_waveKilledEnemies) / float(_waveMaxEnemies));
}

}  // namespace game
