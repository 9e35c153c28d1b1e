/*
 * Plays a fixed, timed sequence on the menu and takes two screenshots of the rank table. One clock
 * and one step counter drive it from Update, and both advance just while the menu is open. The
 * steps write to the loaded save, so their order matters.
 */
#include "game/ui/menu/RankShowcase.h"

#include <cstdlib>

#include "engine/platform/Platform.h"
#include "game/data/Saves.h"
#include "game/ui/Interface.h"
#include "game/ui/menu/MenuWindow.h"
#include "game/ui/menu/QuestsWindow.h"

namespace game {

using namespace engine;

// An unset or empty variable creates no object, so a normal start is unaffected.
void RankShowcase::AttachIfAsked() {
    const char* prefix = std::getenv("FLATFACE_RANK_SHOTS");
    if (!prefix || !*prefix) return;
    GameObject::Create("RankShowcase")->AddComponent<RankShowcase>()->prefix = prefix;
}

// Without an open platform window no picture is requested, but the log line is still written.
void RankShowcase::Shoot(const std::string& moment) {
    if (Platform* platform = Platform::Instance(); platform && platform->IsOpen())
        platform->RequestScreenshot(prefix + "-" + moment + ".png");
    Log::Info(Format("Rank showcase: {0} on frame {1}", moment, Time::frameCount));
}

void RankShowcase::BackToPlayerPanel(int experience) {
    Interface* ui = Interface::Instance();
    MenuWindow* menu = ui ? ui->Windows().Menu.Get() : nullptr;
    if (!menu) return;
    // Set before the menu is shown again, because showing it is what pays the ranks this
    // experience reaches.
    Saves::State().PlayerHumanKills = experience;
    menu->Hide();
    menu->Show();
    menu->SelectPlayer(PlayerType::Human);
    menu->OpenPlayerPanel();
    if (QuestsWindow* quests = ui->Windows().Quests.Get(); quests && quests->Opened()) quests->Hide();
}

void RankShowcase::Update() {
    Interface* ui = Interface::Instance();
    MenuWindow* menu = ui ? ui->Windows().Menu.Get() : nullptr;
    if (!menu || !menu->Opened()) return;
    // Unscaled time keeps the sequence running when the game's time scale is 0.
    _clock += Time::unscaledDeltaTime;
    // The thresholds are points on the running clock, not pauses. The else-if chain runs at most
    // one step a frame, even after a long frame, and nothing matches once _step is 5.
    if (_step == 0 && _clock >= 1.0f) {
        ++_step;
        Saves::EnsureLoaded();
        // The rate prompt that follows the first rewards would cover the panel.
        Saves::State().RateUsShown = true;
        BackToPlayerPanel(50);
    } else if (_step == 1 && _clock >= 1.6f) {
        ++_step;
        menu->OpenLobbyPanel();
        menu->OpenPlayerPanel();
    } else if (_step == 2 && _clock >= 2.2f) {
        ++_step;
        Shoot("table");
    } else if (_step == 3 && _clock >= 2.8f) {
        ++_step;
        BackToPlayerPanel(110);
    } else if (_step == 4 && _clock >= 3.5f) {
        ++_step;
        Shoot("newrank");
    }
}

}  // namespace game
