// What the HUD shows of the round (the round clock decides it): the start-of-round
// countdown, the round clock and the round's end, the deathmatch head count, the
// mission wave clock and wave texts, and the health readout. Sizes are in reference
// units (1920x1080): the clock and the head count 64, the countdown digit 300, every
// text >= 40.
#include "game/ui/match/GameWindow.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Core.h"
#include "game/data/Configuration.h"
#include "game/match/Level.h"
#include "game/player/PlayerUi.h"
#include "game/player/Player.h"
#include "game/player/input/PlayerJoystick.h"
#include "game/ui/Interface.h"
#include "game/match/LevelHost.h"
#include "game/match/RoundClock.h"
#include "game/ui/match/CompleteWindow.h"
#include "game/ui/match/RespawnWindow.h"
#include "game/ui/match/WavesFillBar.h"
#include "game/ui/menu/LeaderboardWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

// A null target is skipped, so callers can hand over the result of a Ref's Get() without first
// checking that the element still exists.
void SetActive(RectTransform* rt, bool on) {
    if (rt) rt->GetGameObject()->SetActive(on);
}
void SetActive(Text* t, bool on) {
    if (t) t->GetGameObject()->SetActive(on);
}
// Gives the text only if the label and every parent above it are active. A clock label still
// holding "01:05" inside a switched-off panel therefore reads as an empty string.
std::string Shown(const Text* t) {
    return t && t->GetGameObject()->ActiveInHierarchy() ? t->GetText() : std::string();
}

// The one anchor is used for both corners, so `extent` is the label's real size and `position`
// places its centre relative to that anchor. With raycastTarget off, touches pass through to
// whatever lies under the text.
Text* HudText(RectTransform* parent, const char* name, float size, Color color, Vector2 anchor, Vector2 position,
              Vector2 extent, TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = UIFactory::Label(parent, "", size, true, align);
    t->GetGameObject()->SetName(name);
    t->GetComponent<RectTransform>()->Set(anchor, anchor, {0.5f, 0.5f}, position, extent);
    t->color = color;
    t->outline = true;
    t->raycastTarget = false;
    return t;
}

/// A dark rounded plate behind a readout (never catches touches).
RectTransform* Plate(RectTransform* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 extent,
                     float alpha = 0.45f) {
    Image* plate = UIFactory::Panel(parent, Color(0.05f, 0.05f, 0.08f, alpha));
    plate->raycastTarget = false;
    RectTransform* rt = plate->GetComponent<RectTransform>();
    rt->GetGameObject()->SetName(name);
    rt->Set(anchor, anchor, {0.5f, 0.5f}, position, extent);
    return rt;
}

}  // namespace

// Fills the Refs through which the later methods reach the HUD elements. Those methods check each
// Ref before use, so a call made before this one leaves the display untouched.
void GameWindow::BuildRoundElements(RectTransform* root) {
    const Color white = Color::Bytes(255, 255, 255);
    RectTransform* clock = Plate(root, "RoundTimerPanel", {0.5f, 1}, {0, -60}, {280, 100});
    _roundTimerPanel.Reset(clock);
    _roundTimer.Reset(HudText(clock, "RoundTimer", 64, white, {0.5f, 0.5f}, {0, 0}, {280, 100}));
    _waveText.Reset(HudText(root, "WaveText", 48, Color::Bytes(255, 220, 120), {0.5f, 1}, {0, -140}, {400, 60}));
    _waveEnemiesCountTetx.Reset(HudText(root, "WaveEnemies", 44, white, {0.5f, 1}, {0, -195}, {300, 56}));
    _wavesFillBar.Reset(WavesFillBar::Create(root, {0, -265}));

    // The head count flanks the clock: humans (blue) on its left, nextbots (red) on its right.
    RectTransform* dm = UIFactory::Element("DeathmathPanel", root);
    // The widths leave room for the clock in the middle. The 760 panel spans -380 to 380, so the
    // left plate, centred 110 in from the edge and 220 wide, covers -380 to -160. The clock covers
    // -140 to 140, which leaves a gap of 20 on each side.
    dm->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -60}, {760, 100});
    _deathmathPanel.Reset(dm);
    RectTransform* humans = Plate(dm, "Humans", {0, 0.5f}, {110, 0}, {220, 100}, 0.55f);
    _deathmathHumansLabel.Reset(HudText(humans, "HumansAlive", 64, Color::Bytes(110, 180, 255), {0.5f, 0.5f}, {0, 0}, {220, 100}));
    RectTransform* bots = Plate(dm, "Nextbots", {1, 0.5f}, {-110, 0}, {220, 100}, 0.55f);
    _deathmathNextbotsLabel.Reset(HudText(bots, "NextbotsAlive", 64, Color::Bytes(255, 110, 100), {0.5f, 0.5f}, {0, 0}, {220, 100}));

    RectTransform* countdown = Plate(root, "StartTimerPanel", {0.5f, 0.5f}, {0, 80}, {360, 360}, 0.35f);
    _startTimerPanel.Reset(countdown);
    _startTimerLabel.Reset(HudText(countdown, "StartTimer", 300, Color::Bytes(255, 230, 90), {0.5f, 0.5f}, {0, 0}, {360, 360}));

    // Right of the pause button in the top-left corner.
    RectTransform* health = Plate(root, "HealthPanel", {0, 1}, {300, -60}, {260, 100});
    _healthPanel.Reset(health);
    _healthLabel.Reset(HudText(health, "Health", 60, Color::Bytes(120, 255, 140), {0.5f, 0.5f}, {0, 0}, {260, 100}));

    // The health plate is left on, while the clock, head count, countdown and wave texts wait for
    // the round to switch them on.
    SetActive(clock, false);
    SetActive(dm, false);
    SetActive(countdown, false);
    HideWaveText();
    SetActive(_waveEnemiesCountTetx.Get(), false);
}

void GameWindow::RedrawHealth() {
    Text* label = _healthLabel.Get();
    if (!label) return;
    Player* p = Player::Instance();
    // Rounding up keeps a living player from reading 0: a health of 0.2 shows as 1. The max turns
    // negative health into 0, and a missing player also shows 0.
    const int hp = p ? std::max(0, int(std::ceil(p->Health()))) : 0;
    label->SetText(Format("+ {0}", hp));
    // The bounds are strict and test the rounded number: 51 is green, 50 and 26 are yellow, 25 is
    // red. A health of 50.1 rounds up to 51 and is still green.
    label->color = hp > 50 ? Color::Bytes(120, 255, 140) : hp > 25 ? Color::Bytes(255, 210, 90) : Color::Bytes(255, 90, 80);
}

// ---- Round flow ------------------------------------------------------------------------------------
// The round clock decides; these show what it says.

void GameWindow::BindClock(RoundClock* clock) {
    // Call this once per clock, because each call subscribes another set of handlers. They capture
    // a Ref and not the bare pointer, so an event raised after the window is gone finds null and
    // does nothing.
    _clock.Reset(clock);
    Ref<GameWindow> self(this);
    clock->OnCountdownBegin.Subscribe([self] { if (GameWindow* w = self.Get()) w->OnCountdownBegin(); });
    clock->OnCountdownShown.Subscribe([self](bool on) {
        if (GameWindow* w = self.Get()) SetActive(w->_startTimerPanel.Get(), on);
    });
    clock->OnCountdownDigit.Subscribe([self](int digit) {
        if (GameWindow* w = self.Get())
            if (Text* t = w->_startTimerLabel.Get()) t->SetText(Format("{0}", digit));
    });
    clock->OnRoundClockStart.Subscribe([self](bool deathmatch) {
        if (GameWindow* w = self.Get()) w->OnRoundClockStart(deathmatch);
    });
    clock->OnRoundClockTick.Subscribe([self](int remaining, int elapsed) {
        if (GameWindow* w = self.Get()) w->OnRoundClockTick(remaining, elapsed);
    });
    // The reason is dropped in both end handlers, since the HUD reacts the same way however the
    // round ended.
    clock->OnRoundEnding.Subscribe([self](RoundEndReason) { if (GameWindow* w = self.Get()) w->OnRoundEnding(); });
    clock->OnRoundEnded.Subscribe([self](RoundEndReason) { if (GameWindow* w = self.Get()) w->OnRoundEnded(); });
    clock->OnWaveClockStart.Subscribe([self] { if (GameWindow* w = self.Get()) w->ActivateTimerPanel(true); });
    // One wave tick feeds two displays, the clock text with the seconds left and the fill bar with
    // the wave's progress.
    clock->OnWaveClockTick.Subscribe([self](int remaining, int waveIndex, float progress) {
        if (GameWindow* w = self.Get()) {
            w->DisplayRoundTime(remaining);
            w->SetWaveProgress(waveIndex, progress);
        }
    });
}

bool GameWindow::StartTimerActive() const { return _clock && _clock->CountdownActive(); }

void GameWindow::SetStartTimerActive(bool active) {
    if (RoundClock* clock = _clock.Get()) clock->SetCountdownActive(active);
}

void GameWindow::StartGame() {
    // Armor and invulnerability are reset even when a round is already running; only the countdown
    // below depends on that.
    ResetArmor();
    if (Player* player = Player::Instance()) player->IsInvulnerable = false;
    // The clock panel's own active flag stands for "a round is running", so code that shows or
    // hides the panel also decides whether a new countdown may start. ActiveSelf ignores the
    // parents, so a hidden HUD does not make a running round look finished.
    const RectTransform* clock = _roundTimerPanel.Get();
    if (clock && clock->GetGameObject()->ActiveSelf()) return;  // a round is running
    if (RoundClock* c = _clock.Get()) c->StartCountdown();
}

void GameWindow::OnCountdownBegin() {
    ShowPlayAsNextbot(false);
    HideWaveText();
    ShowAddAmmoButtonHighLight(false);
    // Sandbox and mission maps keep the enemy count through the countdown; on other maps it is
    // hidden.
    if (!SandboxMapSelected() && !IsMissionMap(CurrentSelection().map)) SetActive(_waveEnemiesCountTetx.Get(), false);
}

// Only asks the clock to start. The display changes in OnRoundClockStart, when the clock raises
// its event, and EndRound works the same way through OnRoundEnding and OnRoundEnded.
void GameWindow::StartRoundTimer() {
    if (RoundClock* c = _clock.Get()) c->StartRound();
}

void GameWindow::OnRoundClockStart(bool deathmatch) {
    // The counts are written before the panel is switched on, so it does not appear with the
    // numbers of an earlier round.
    DrawDeathmathScore();
    SetActive(_deathmathPanel.Get(), deathmatch);
    ActivateTimerPanel(true);
}

void GameWindow::OnRoundClockTick(int remaining, int elapsed) {
    DisplayRoundTime(remaining);
    // Nothing happens at 59 seconds; from 60 on, each tick hides the offer again for a human
    // player. A player who is already a nextbot is skipped.
    if (elapsed >= 60)
        if (Player* p = Player::Instance(); p && p->PlayerType() == PlayerType::Human) ShowPlayAsNextbot(false);
}

void GameWindow::EndRound(RoundEndReason reason) {
    if (RoundClock* c = _clock.Get()) c->EndRound(reason);
}

void GameWindow::OnRoundEnding() {
    ActivateTimerPanel(false);
    SetActive(_deathmathPanel.Get(), false);
    Interface* ui = Interface::Instance();
    if (ui) ui->SetGameStatus(StatusOfGame::RoundEnd);
    RespawnWindow* window = ui ? ui->Windows().Respawn.Get() : nullptr;
    // An open respawn window is the sign that the player is waiting to come back, so Respawn is
    // called only in that case.
    if (window && window->Opened()) {
        // The player was waiting to respawn: it stands again for the round's end.
        if (Player* p = Player::Instance()) p->Respawn();
        window->Hide();
    }
    if (PlayerJoystick* stick = PlayerJoystick::Instance()) stick->SetInteractive(false);
    ShowPlayerHUD(false);
}

// OnRoundEnding closes a respawn window left open by a death; this handler opens that window again
// for the finished round and closes the leaderboard.
void GameWindow::OnRoundEnded() {
    Interface* ui = Interface::Instance();
    if (RespawnWindow* window = ui ? ui->Windows().Respawn.Get() : nullptr) window->Show(true);
    if (LeaderboardWindow* board = ui ? ui->Windows().Leaderboard.Get() : nullptr) board->Hide();
}

void GameWindow::HideAllTimers() {
    StopAllRoutines();
    // The fire press tracked by its routine is let go as when the window closes.
    OnDisable();
    // The clock is stopped before the elements are hidden, so nothing it raises while stopping can
    // leave one of them showing.
    if (RoundClock* c = _clock.Get()) c->StopAll();
    ActivateTimerPanel(false);
    HideWaveText();
    SetActive(_waveEnemiesCountTetx.Get(), false);
    if (WavesFillBar* bar = _wavesFillBar.Get()) bar->Hide();
    _waveCount = 0;
}

// Takes a snapshot of the level's book, so the labels go stale until this is called again. Without
// a level, a default LivingCounts is shown.
void GameWindow::DrawDeathmathScore() {
    Level* level = LevelNow();
    const RoundBook::LivingCounts living = level ? level->Book().CountLiving() : RoundBook::LivingCounts{};
    if (Text* t = _deathmathHumansLabel.Get()) t->SetText(Format("{0}", living.humans));
    if (Text* t = _deathmathNextbotsLabel.Get()) t->SetText(Format("{0}", living.nextbots));
}

void GameWindow::DisplayRoundTime(int value) {
    // 125 gives 2 minutes and 5 seconds, shown as "02:05". Hours are not split off, so 3600 reads
    // "60:00".
    const int minutes = value / 60;
    const int seconds = value % 60;
    // Sixteen bytes hold any 32-bit value: the largest gives "35791394:07", 11 characters and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    if (Text* t = _roundTimer.Get()) t->SetText(text);
}

void GameWindow::ActivateTimerPanel(bool value) { SetActive(_roundTimerPanel.Get(), value); }

// ---- Mission waves ---------------------------------------------------------------------------------

void GameWindow::StartMissionWaveTimer(int seconds, int waveIndex, std::function<void()> onTimeEnd) {
    // A wave clock still running is stopped before the next one starts. ShowWaveText also turns
    // the clock panel on, ahead of the first tick. Without a bound clock, `onTimeEnd` is dropped
    // and does not run.
    StopMissionWaveTimer();
    ShowWaveText(waveIndex, false);
    if (RoundClock* c = _clock.Get()) c->StartWaveClock(seconds, waveIndex, std::move(onTimeEnd));
}

void GameWindow::StopMissionWaveTimer() {
    if (RoundClock* c = _clock.Get()) c->StopWaveClock();
}

void GameWindow::PauseMissionTimer(bool pause) {
    if (RoundClock* c = _clock.Get()) c->PauseWaveClock(pause);
}

bool GameWindow::MissionTimerPaused() const { return _clock && _clock->WaveClockPaused(); }

void GameWindow::HideWaveText() {
    // The flag and the label's active state change together, here and in ShowWaveText; keep them
    // in step.
    _waveTextOn = false;
    SetActive(_waveText.Get(), false);
}

void GameWindow::ShowWaveText(int waveIndex, bool hideTimerPanel) {
    _waveTextOn = true;
    if (Text* t = _waveText.Get()) {
        // The index counts from zero, so wave 0 is shown as "Wave 1".
        t->SetText(Format("Wave {0}", waveIndex + 1));
        t->GetGameObject()->SetActive(true);
    }
    // Passing false does more than leave the clock panel alone: it switches the panel on.
    ActivateTimerPanel(!hideTimerPanel);
}

void GameWindow::SetWaveProgress(int currentWaveIndex, float normalizedProgress) {
    // The value is stored even when the fill bar is missing, and SetCurrentWave puts it back to
    // zero for the next wave.
    _waveProgress = normalizedProgress;
    if (WavesFillBar* bar = _wavesFillBar.Get()) bar->SetProgress2(currentWaveIndex, normalizedProgress);
}

void GameWindow::SetCurrentWave(int currentWaveIndex) {
    _waveProgress = 0.0f;
    if (WavesFillBar* bar = _wavesFillBar.Get()) bar->SetCurrentWave(currentWaveIndex);
}

// With `turnOff` false the wave is only marked as passed on the bar. With true the wave display is
// cleared as well, but the wave clock keeps its state; StopMissionWaveTimer is the call that stops
// it.
void GameWindow::WavePassed(int currentWaveIndex, bool turnOff) {
    if (WavesFillBar* bar = _wavesFillBar.Get()) {
        bar->SetPassedWave(currentWaveIndex);
        if (turnOff) bar->Hide();
    }
    if (turnOff) {
        SetActive(_waveEnemiesCountTetx.Get(), false);
        HideWaveText();
        ActivateTimerPanel(false);
        _waveCount = 0;
    }
}

// The handler goes straight to the clock bound at this moment. Before BindClock nothing is
// subscribed and a default token comes back, so bind the clock first.
EventToken GameWindow::SubscribeRoundStart(std::function<void()> handler) {
    return _clock ? _clock->OnRoundStart.Subscribe(std::move(handler)) : EventToken{};
}
void GameWindow::UnsubscribeRoundStart(EventToken token) {
    if (RoundClock* c = _clock.Get()) c->OnRoundStart.Unsubscribe(token);
}

void GameWindow::OpenMissionComplete() {
    Interface* ui = Interface::Instance();
    if (CompleteWindow* w = ui ? ui->Windows().Complete.Get() : nullptr) w->Show();
}

// A maximum of -1 means there is no limit to show: 7 with -1 reads "7", 7 with 20 reads "7/20".
// This sets the text only and does not make the label visible.
void GameWindow::SetWaveEnemiesCount(int killedEnemiesCount, int maxEnemies) {
    if (Text* t = _waveEnemiesCountTetx.Get())
        t->SetText(maxEnemies == -1 ? Format("{0}", killedEnemiesCount) : Format("{0}/{1}", killedEnemiesCount, maxEnemies));
}

// ---- Reading what is shown -------------------------------------------------------------------------

std::string GameWindow::RoundTimerShown() const { return Shown(_roundTimer.Get()); }
// The countdown label keeps its last digit after its panel is hidden, yet this returns an empty
// string then, because Shown looks at the visibility first.
std::string GameWindow::StartTimerShown() const { return Shown(_startTimerLabel.Get()); }
std::string GameWindow::DeathmatchHumansShown() const { return Shown(_deathmathHumansLabel.Get()); }
std::string GameWindow::DeathmatchNextbotsShown() const { return Shown(_deathmathNextbotsLabel.Get()); }
std::string GameWindow::WaveTextShown() const { return Shown(_waveText.Get()); }
std::string GameWindow::WaveEnemiesShown() const { return Shown(_waveEnemiesCountTetx.Get()); }
std::string GameWindow::HealthShown() const { return Shown(_healthLabel.Get()); }

}  // namespace game
