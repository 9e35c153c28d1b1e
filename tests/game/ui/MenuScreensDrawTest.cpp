// The menu's screens drawn in a real window: the lobby's own light after a
// match, and the fortune wheel. With FLATFACE_TEST_SHOTS=<folder> the frames
// looked at are also written as PNG files (lobby-after-match.png, wheel.png).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/GlFixture.h"
#include "engine/render/ImageFile.h"
#include "engine/resources/Resources.h"
#include "game/data/Actions.h"
#include "game/data/Configuration.h"
#include "game/data/DataDir.h"
#include "game/data/PlayerPrefs.h"
#include "game/maps/MapLayouts.h"
#include "game/shell/GameApp.h"
#include "game/ui/Interface.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/menu/MenuWindow.h"
#include "game/ui/menu/SettingsWindow.h"

using namespace engine;
using namespace game;

namespace {

class MenuScreensDraw : public engine::testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        previousRoot = Resources::Root();
        Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
        Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
        SetDataDir(harness->DataDir());
        PlayerPrefs::SetInt("gdpr", 1);
        GameApp::Build(CommandLine{});
        for (int i = 0; i < 3; ++i) Frame();
    }
    void TearDown() override {
        if (!previousRoot.empty()) {
            Actions::Quests::OnTaskComplete = nullptr;
            SetDataDir("");
            Resources::SetRoot(previousRoot);
        }
        GlTest::TearDown();
    }
    Interface& UI() { return *Interface::Instance(); }
    /// A few frames, the last one kept (and written when FLATFACE_TEST_SHOTS names a folder).
    ImageData Shoot(const char* name) {
        for (int i = 0; i < 3; ++i) Frame();
        const ImageData shot = Frame();
        if (const char* dir = std::getenv("FLATFACE_TEST_SHOTS")) SaveImagePng(shot, std::string(dir) + "/" + name);
        return shot;
    }
    std::string previousRoot;
};

bool SameColour(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
}

}  // namespace

TEST_F(MenuScreensDraw, TheLobbyWearsItsOwnLightAfterEveryMatch) {
    const MapLighting lobby = BuildLobbyLayout().stage.lighting;
    auto expectLobbyLight = [&] {
        const RenderSettings& rs = RenderSettings::Current();
        EXPECT_TRUE(SameColour(rs.skyColor, lobby.skyHorizon));
        EXPECT_TRUE(SameColour(rs.fogColor, lobby.fogColor));
        EXPECT_TRUE(SameColour(rs.ambientLight, lobby.ambient));
    };
    ASSERT_TRUE(UI().Windows().Menu->Opened());
    expectLobbyLight();
    const ImageData before = Shoot("lobby.png");
    // Two maps with skies of their own (pink, beige): the menu comes back in its own light.
    for (MapType map : {MapType::Labyrinth, MapType::DeDust2}) {
        SCOPED_TRACE(EnumName(map));
        UI().Windows().Menu->SelectedMap = map;
        UI().Windows().Menu->StartGame();
        for (int i = 0; i < 200 && UI().Windows().Loading->Opened(); ++i) harness->Step(0.2f);
        ASSERT_FALSE(UI().Windows().Loading->Opened());
        ASSERT_FALSE(SameColour(RenderSettings::Current().skyColor, lobby.skyHorizon)) << "the map's own sky";
        UI().Windows().Settings->Show();
        UI().Windows().Settings->GoToMenu();
        Frame();
        ASSERT_TRUE(UI().Windows().Menu->Opened());
        expectLobbyLight();
        const ImageData after = Shoot("lobby-after-match.png");
        // The stage's floor, lit as before the match.
        const Color a = before.GetPixel(before.width / 2, int(before.height * 0.62f));
        const Color b = after.GetPixel(after.width / 2, int(after.height * 0.62f));
        EXPECT_NEAR(a.r, b.r, 0.03f);
        EXPECT_NEAR(a.g, b.g, 0.03f);
        EXPECT_NEAR(a.b, b.b, 0.03f);
    }
}
