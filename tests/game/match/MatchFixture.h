#pragma once
// A direct match in a headless harness: the generated assets of this build, the
// configuration, the interface with its windows, the map host and one map
// loaded with the chosen side.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/platform/Input.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UI.h"
#include "game/data/Configuration.h"
#include "game/match/Level.h"
#include "game/shell/DirectMatch.h"
#include "game/shell/Map.h"

struct MatchFixture {
    MatchFixture() {
        previousRoot = SwapAssetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
        game::Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
        if (!game::Configuration::Load()) ADD_FAILURE() << "configuration";
    }
    ~MatchFixture() { SwapAssetRoot(previousRoot); }
    /// Sets the resources' asset root and returns the previous one.
    static std::string SwapAssetRoot(const std::string& root);

    /// The configuration without the maps' own balance values (sight distances, chase and run
    /// speeds): tests of the agents' rules measure them at the configuration's base values,
    /// on whichever map they play. Call before Start.
    void UseBaseBalance();

    /// Loads the map with the side and runs its first frame.
    game::Level* Start(game::MapType map, game::PlayerType side) {
        engine::GameObject* root = game::StartDirectMatch(map, side);
        if (!root) return nullptr;
        harness.Step();
        return game::Map::Instance() ? game::Map::Instance()->CurrentLevel() : nullptr;
    }

    /// A finger down and up again on the button's centre, through the UI event system
    /// (one frame each); the button must be on screen.
    void Tap(engine::ui::Button* b) { ASSERT_TRUE(harness.Tap(b, 7)); }

    std::string previousRoot;
    engine::Harness harness;
};
