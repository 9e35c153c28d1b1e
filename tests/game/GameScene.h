#pragma once
// The whole game scene in a headless harness with the game's assets, the
// configuration and a fresh data folder, and taps on real buttons through the
// platform's pointer input (the UI event system routes them as it would a finger).
#include <functional>
#include <string>

#include "engine/core/Core.h"
#include "engine/platform/Input.h"
#include "engine/resources/Resources.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UI.h"
#include "game/data/Analytics.h"
#include "game/data/Configuration.h"
#include "game/data/DataDir.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Saves.h"
#include "game/data/Actions.h"
#include "game/shell/GameApp.h"
#include "game/ui/Interface.h"

namespace gametest {

struct GameScene {
    engine::Harness h;
    std::string previousRoot = engine::Resources::Root();
    game::GameApp* app = nullptr;

    /// `beforeBuild` runs with the data folder set, before the scene is built
    /// (write settings files there).
    explicit GameScene(const std::function<void(const std::string& dataDir)>& beforeBuild = {}) {
        engine::Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
        game::Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
        game::SetDataDir(h.DataDir());
        game::Analytics::ResetForTests();
        game::Actions::Quests::OnTaskComplete = nullptr;
        if (beforeBuild) beforeBuild(h.DataDir());
        app = game::GameApp::Build(game::CommandLine{});
        h.Step();
    }
    ~GameScene() {
        game::Actions::Quests::OnTaskComplete = nullptr;
        engine::Time::timeScale = 1.0f;
        game::SetDataDir("");
        engine::Resources::SetRoot(previousRoot);
    }
    game::Interface& UI() { return *game::Interface::Instance(); }

    /// A finger pressed and lifted on the middle of `element`, a frame each.
    void Tap(engine::Component* element, int finger = 5) {
        ASSERT_NE(element, nullptr);
        ASSERT_TRUE(h.Tap(element, finger)) << element->GetGameObject()->Name();
    }
    /// A finger pressed at `fraction` (0..1) of a slider's width and lifted.
    void TapAt(engine::Component* element, float fraction, int finger = 5) {
        ASSERT_NE(element, nullptr);
        ASSERT_TRUE(h.Tap(element, finger, fraction)) << element->GetGameObject()->Name();
    }
};

}  // namespace gametest
