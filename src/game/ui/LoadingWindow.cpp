/*
 * Builds the loading screen and runs it from the menu's map choice to the opening of the HUD. Show
 * resets the bar and starts LoadingSequence, which raises _targetProgress in random steps while
 * Update moves the visible bar after it. The sequence waits on the visible bar, so it advances
 * only while Update runs. Once the bar is far enough and the leaderboard has its players,
 * FinishLoading closes the window and starts the game.
 */
#include "game/ui/LoadingWindow.h"

#include "engine/resources/Resources.h"
#include "game/data/Configuration.h"
#include "game/ui/Interface.h"
#include "game/ui/MatchStart.h"
#include "game/player/input/PlayerJoystick.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/menu/SandboxWindow.h"
#include "game/ui/menu/LeaderboardWindow.h"
#include "game/ui/menu/MenuWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {
// Null when there is no interface or no menu window; callers must check.
MenuWindow* Menu() {
    Interface* ui = Interface::Instance();
    return ui ? ui->Windows().Menu.Get() : nullptr;
}
}  // namespace

LoadingWindow* LoadingWindow::Create(RectTransform* canvasRoot) {
    RectTransform* root = UIFactory::Element("LoadingWindow", canvasRoot);
    root->StretchToParent();
    auto* window = root->GetGameObject()->AddComponent<LoadingWindow>();

    Image* background = UIFactory::Panel(root, Color::Bytes(30, 26, 48));
    background->GetGameObject()->SetName("Background");
    background->GetComponent<RectTransform>()->StretchToParent();
    background->preserveAspect = false;
    background->sprite = nullptr;
    window->_background.Reset(background);

    Text* title = UIFactory::Label(root, "", 96, true, TextAnchor::MiddleCenter);
    title->GetComponent<RectTransform>()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -80}, {0, 160});
    title->color = Color::White();
    title->outline = true;
    window->_titleLabel.Reset(title);

    RectTransform* bottom = UIFactory::Element("BottomHolder", root);
    bottom->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 220});
    window->_bottomHolder.Reset(bottom);

    Text* info = UIFactory::Label(bottom, "", 44, false, TextAnchor::MiddleCenter);
    info->GetComponent<RectTransform>()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-200, 90});
    info->color = Color::White();
    info->outline = true;
    window->_infoLabel.Reset(info);

    Image* bar = UIFactory::ProgressBar(bottom, Color::Bytes(255, 196, 40), 0.0f);
    // The image kept in _progressValue is the part whose fillAmount changes; the layout is applied
    // to its parent, the track.
    if (auto* track = bar->GetTransform()->Parent())
        if (auto* rt = track->GetComponent<RectTransform>()) rt->Set({0.1f, 0}, {0.9f, 0}, {0.5f, 0}, {0, 50}, {0, 56});
    window->_progressValue.Reset(bar);

    window->_randomWords = {
        "Jump boosts lie where the floor is marked: grab one and fly over the chase.",
        "A nextbot kills by touch. Keep moving and never corner yourself.",
        "Rockets are rare: save them for the crowd.",
        "As a nextbot, wings carry you over walls for a few seconds.",
        "Every kill counts towards your rank on both ladders.",
        "Watch a video after a win to multiply your gold.",
    };
    // Hidden only after every part is built and stored, so the first Show finds all references
    // set.
    root->GetGameObject()->SetActive(false);
    return window;
}

float LoadingWindow::DisplayedProgress() const {
    const Image* bar = _progressValue.Get();
    return bar ? bar->fillAmount : 0.0f;
}

// Returns a reference, so the fallback is a static empty string that outlives the call.
const std::string& LoadingWindow::CurrentHint() const {
    static const std::string none;
    const Text* info = _infoLabel.Get();
    return info ? info->GetText() : none;
}

void LoadingWindow::Show() {
    const MenuWindow* menu = Menu();
    // With no menu the lookup still runs, using MapType::None.
    const MapInfoPreset info = Configuration::Data().GetMapInfo(menu ? menu->SelectedMap : MapType::None);
    _targetProgress = 0.0f;
    // The shown value must be reset along with the target: LoadingSequence loops on it, and a bar
    // left full by the previous load would skip the loop at once.
    if (Image* bar = _progressValue.Get()) bar->fillAmount = 0.0f;
    if (Image* bg = _background.Get()) {
        bg->sprite = engine::Resources::LoadSprite(info.Preview);
        // White leaves the preview's own colours untinted; without a preview the panel falls back
        // to the dark fill it was created with.
        bg->color = bg->sprite ? Color::White() : Color::Bytes(30, 26, 48);
    }
    if (Text* title = _titleLabel.Get()) title->SetText(info.Name);
    if (RectTransform* bottom = _bottomHolder.Get()) {
        Vector2 offset = bottom->OffsetMin();
        offset.y = 0.0f;  // the bar sits at the screen's bottom edge
        bottom->SetOffsetMin(offset);
    }
    WindowCore::Show();
    StartRoutine(LoadingSequence());
}

Routine LoadingWindow::LoadingSequence() {
    Interface* ui = Interface::Instance();
    LeaderboardWindow* leaderboard = ui ? ui->Windows().Leaderboard.Get() : nullptr;
    if (leaderboard) {
        leaderboard->Show();
        leaderboard->LoadPlayers(false);
    }
    // Hint rotation never ends, so it runs as a routine of its own instead of being awaited here.
    StartRoutine(HintRotation());
    // The condition reads the visible bar, not the target. Update moves the bar by 1 per second,
    // so even a step of 0.3 is covered in about 0.3 s, well inside the shortest wait of 1 s.
    while (DisplayedProgress() < 0.9f) {
        co_await Seconds(Random::Range(1.0f, 2.0f));
        _targetProgress += Random::Range(0.1f, 0.3f);
    }
    // The wait holds a Ref so that the board is checked again at each test; a missing board counts
    // as loaded and cannot hold up the match.
    Ref<LeaderboardWindow> board(leaderboard);
    co_await Until([board] { return !board || board->PlayersLoaded(); });
    _targetProgress = 1.0f;
    // Leaves time for the bar to arrive: from 0.9 it needs about 0.1 s, and the rest of the second
    // shows it full.
    co_await Seconds(1.0f);
    FinishLoading();
}

Routine LoadingWindow::HintRotation() {
    for (;;) {
        if (!_randomWords.empty()) {
            // The upper bound is excluded, so six hints give indices 0 to 5. The size check below
            // matters because with a single hint the redraw could never find another index and
            // would spin forever.
            int index = Random::Range(0, int(_randomWords.size()));
            // Never the same hint twice in a row (the first pick may be any).
            if (_randomWords.size() > 1)
                while (index == _lastHint) index = Random::Range(0, int(_randomWords.size()));
            _lastHint = index;
            if (Text* info = _infoLabel.Get()) info->SetText(_randomWords[size_t(index)]);
        }
        // Outside the check for an empty list, so that the loop still yields when there are no
        // hints.
        co_await Seconds(5.0f);
    }
}

void LoadingWindow::Update() {
    Image* bar = _progressValue.Get();
    if (!bar) return;
    const float step = Time::deltaTime;
    const float remaining = _targetProgress - bar->fillAmount;
    // Snapping when the gap fits in one step keeps the bar from swinging around the target. With a
    // step of 0.02, a bar at 0.50 heading for 0.53 shows 0.52 and then exactly 0.53.
    if (std::fabs(remaining) <= step) bar->fillAmount = _targetProgress;
    else bar->fillAmount += remaining > 0 ? step : -step;
}

void LoadingWindow::FinishLoading() {
    Hide();
    ShowLobby(false);
    Interface* ui = Interface::Instance();
    if (!ui) return;
    // Set before the HUD opens, so code that reads the status during Show or StartGame already
    // sees Game.
    ui->SetGameStatus(Interface::StatusOfGame::Game);
    if (PlayerJoystick* stick = PlayerJoystick::Instance()) stick->SetInteractive(true);
    GameWindow* hud = ui->Windows().Game.Get();
    if (hud) {
        hud->Show();
        hud->ShowPlayerHUD(true);
        hud->StartGame();
    }
    if (SandboxWindow* sandbox = ui->Windows().Sandbox.Get()) sandbox->Prepare();
    // Set last, after StartGame and Prepare have run.
    if (hud) hud->FirstMapClear = true;
}

}  // namespace game
