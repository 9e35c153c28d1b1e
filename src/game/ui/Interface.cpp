/*
 * Answers what the player and match code ask of the windows, resolving a stored reference at each
 * call and falling back to null, false or defaults when the window is missing. Start also routes
 * task-completion events to the quests window. It looks that window up once, so the windows must
 * be set before Start runs or no listener is installed.
 */
#include "game/ui/Interface.h"

#include "engine/platform/Platform.h"
#include "game/data/Actions.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/RespawnWindow.h"
#include "game/ui/match/SpectatingWindow.h"
#include "game/ui/menu/MenuWindow.h"
#include "game/ui/menu/QuestsWindow.h"

namespace game {

void Interface::Awake() {
    // 60 frames per second; the window is landscape (on phones both landscape
    // orientations are allowed and portrait is not).
    if (auto* platform = GetScene().FindSystem<engine::Platform>()) platform->SetTargetFrameRate(60);
}

void Interface::Start() {
    if (QuestsWindow* quests = _windows.Quests.Get()) {
        quests->PrepareQuestForDay();
        // The listener holds a Ref, not the raw pointer, and resolves it at each event, so an
        // event that finds no window is dropped.
        engine::Ref<QuestsWindow> ref(quests);
        // An assignment: the hub has exactly one listener.
        Actions::Quests::OnTaskComplete = [ref](QuestType kind, const std::any& value) {
            if (QuestsWindow* q = ref.Get()) q->OnTaskComplete(kind, value);
        };
    }
}

MatchSelection Interface::Selection() const {
    MatchSelection s;
    if (MenuWindow* menu = _windows.Menu.Get()) {
        s.map = menu->SelectedMap;
        s.side = menu->SelectedPlayer;
        s.weapon = menu->SelectedWeapon;
        s.offerWeapon = menu->OfferLastHumanWeapon;
        s.offerSkin = menu->OfferLastNextbotSkin;
    }
    // Without a menu these are still the defaults of MatchSelection.
    return s;
}

bool Interface::HasMenu() const { return _windows.Menu.Get() != nullptr; }
PlayerHud* Interface::Hud() const { return _windows.Game.Get(); }

bool Interface::HudOpen() const {
    GameWindow* hud = _windows.Game.Get();
    return hud && hud->Opened();
}

bool Interface::LoadingOpen() const {
    LoadingWindow* loading = _windows.Loading.Get();
    return loading && loading->Opened();
}

// The respawn window is shown only while closed, so a repeated call does not run its Show again.
void Interface::ShowDeathScreen(bool spectate) {
    if (spectate) {
        if (SpectatingWindow* w = _windows.Spectating.Get()) w->Show();
    } else if (RespawnWindow* w = _windows.Respawn.Get(); w && !w->Opened()) {
        w->Show();
    }
}

void Interface::ResetOffersReward() {
    if (MenuWindow* menu = _windows.Menu.Get()) menu->ResetOffersReward();
}

}  // namespace game
