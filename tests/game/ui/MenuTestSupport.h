#pragma once
// The whole game scene in a headless harness, driven the way a player does:
// pointer presses at the centre of a button's screen rectangle.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/platform/Input.h"
#include "engine/resources/Resources.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UI.h"
#include "game/data/Actions.h"
#include "game/data/Configuration.h"
#include "game/data/DataDir.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Saves.h"
#include "game/services/AdManager.h"
#include "game/services/LocalAdProvider.h"
#include "game/services/SponsorBreak.h"
#include "game/shell/GameApp.h"
#include "game/ui/Interface.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/menu/MapItem.h"
#include "game/ui/menu/MenuWindow.h"
#include "game/ui/menu/PlayerItem.h"
#include "game/ui/menu/QuestsWindow.h"

namespace menutest {

using namespace engine;
using namespace game;

struct GameScene {
    Harness h;
    std::string previousRoot = engine::Resources::Root();
    /// The game as started with `commandLine` (by default the menu, as a player opens it).
    explicit GameScene(int width = 1920, int height = 1080, const CommandLine& commandLine = CommandLine{}) {
        Input::Reset();
        Screen::width = width;
        Screen::height = height;
        engine::Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
        Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
        SetDataDir(h.DataDir());
        Actions::Quests::OnTaskComplete = nullptr;
        Saves::State().Data = {};
        Saves::State().PlayerSelectedWeapon = 20;
        Saves::State().HumanSelectedSkin = -1;
        Saves::State().NextbotSelectedSkin = -1;
        // Consent on record: the consent panel would otherwise cover the menu.
        PlayerPrefs::SetInt("gdpr", 1);
        GameApp::Build(commandLine);
        h.Step();
        h.Step();
    }
    ~GameScene() {
        Input::Reset();
        Screen::width = 1280;
        Screen::height = 720;
        Time::timeScale = 1.0f;
        Actions::Quests::OnTaskComplete = nullptr;
        Saves::State().Data = {};
        Saves::State().PlayerSelectedWeapon = 20;
        Saves::State().HumanSelectedSkin = -1;
        Saves::State().NextbotSelectedSkin = -1;
        SetDataDir("");
        engine::Resources::SetRoot(previousRoot);
    }
    Interface& UI() { return *Interface::Instance(); }
    MenuWindow& Menu() { return *UI().Windows().Menu.Get(); }
    SponsorBreak* Break() {
        auto* local = dynamic_cast<LocalAdProvider*>(AdManager::Instance()->Provider());
        return local ? local->Break() : nullptr;
    }
    /// Presses and releases a pointer at the centre of the button's screen rectangle.
    void Tap(ui::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(h.Tap(button)) << button->GetGameObject()->Name();
    }
    MapItem* Tile(MapType map) {
        for (auto& ref : Menu().MapItems())
            if (ref && ref->Map() == map) return ref.Get();
        return nullptr;
    }
    PlayerItem* Side(PlayerType side) {
        for (auto& ref : Menu().PlayerItems())
            if (ref && ref->Player() == side) return ref.Get();
        return nullptr;
    }
    /// The first active button under the menu whose label reads `label`.
    ui::Button* ButtonLabelled(const std::string& label) {
        for (ui::Button* b : Menu().GetGameObject()->GetComponentsInChildren<ui::Button>())
            if (auto* t = b->GetGameObject()->GetComponentInChildren<ui::Text>(); t && t->GetText() == label) return b;
        return nullptr;
    }
    /// The lobby's PLAY; on the first opening the daily quests show over the panel and are closed.
    void OpenPlayerPanel() {
        Tap(ButtonLabelled("PLAY"));
        QuestsWindow* quests = UI().Windows().Quests.Get();
        if (quests && quests->Opened())
            for (ui::Button* b : quests->GetGameObject()->GetComponentsInChildren<ui::Button>()) {
                Tap(b);
                break;
            }
    }
    void Key(KeyCode key) {
        Input::FeedKey(key, true);
        h.Step();
        Input::FeedKey(key, false);
        h.Step();
    }
};

}  // namespace menutest
