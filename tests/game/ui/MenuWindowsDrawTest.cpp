// The profile, settings, rate-us and consent windows drawn over the menu in a
// real window: each covers the menu with its veil and its panel. With
// FLATFACE_TEST_SHOTS=<folder> every frame is also written as a PNG
// (profile.png, settings.png, rate-us.png, consent.png, settings-match.png) for a
// person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/render/ImageFile.h"
#include "engine/resources/Resources.h"
#include "engine/render/GlFixture.h"
#include "game/data/Configuration.h"
#include "game/data/DataDir.h"
#include "game/data/PlayerPrefs.h"
#include "game/services/GDPR.h"
#include "game/data/Actions.h"
#include "game/shell/GameApp.h"
#include "game/ui/Interface.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/menu/MenuWindow.h"
#include "game/ui/menu/ProfileWindow.h"
#include "game/ui/menu/RateUsWindow.h"
#include "game/ui/menu/SettingsWindow.h"

using namespace engine;
using namespace game;

class MenuWindowsDraw : public engine::testing::GlTest {};

TEST_F(MenuWindowsDraw, EachWindowCoversTheMenuWithItsPanel) {
    const std::string previousRoot = Resources::Root();
    Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
    Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
    SetDataDir(harness->DataDir());
    GameApp::Build(CommandLine{});
    for (int i = 0; i < 5; ++i) Frame();
    Interface& ui = *Interface::Instance();
    ASSERT_TRUE(ui.Windows().Menu->Opened());
    GDPR* consent = FindObjectOfType<GDPR>();
    ASSERT_NE(consent, nullptr);
    ASSERT_TRUE(consent->panelGDPR->ActiveSelf()) << "no consent on record: the panel shows";

    const char* dir = std::getenv("FLATFACE_TEST_SHOTS");
    auto shoot = [&](const char* name) {
        for (int i = 0; i < 3; ++i) Frame();
        const ImageData shot = Frame();
        if (dir) SaveImagePng(shot, std::string(dir) + "/" + name);
        return shot;
    };
    const ImageData consentShot = shoot("consent.png");
    consent->Accept();
    const ImageData menu = shoot("menu.png");

    const struct {
        const char* file;
        std::function<void()> open, close;
    } windows[] = {
        {"profile.png", [&] { ui.Windows().Menu->Profile()->Show(); }, [&] { ui.Windows().Menu->Profile()->Hide(); }},
        {"settings.png", [&] { ui.Windows().Settings->Show(); }, [&] { ui.Windows().Settings->Hide(); }},
        {"rate-us.png", [&] { ui.Windows().RateUs->Show(); }, [&] { ui.Windows().RateUs->Hide(); }},
    };
    // Outside every panel, at the left edge: the veil, darker than the menu there.
    const Color menuEdge = menu.GetPixel(8, menu.height / 2);
    for (const auto& w : windows) {
        SCOPED_TRACE(w.file);
        w.open();
        const ImageData shot = shoot(w.file);
        const Color edge = shot.GetPixel(8, shot.height / 2);
        EXPECT_LT(edge.r + edge.g + edge.b, menuEdge.r + menuEdge.g + menuEdge.b) << "the veil over the menu";
        // Just inside the panel's left border, halfway down: the panel's blue.
        const Color panel = shot.GetPixel(shot.width / 2, int(shot.height * 0.72f));
        EXPECT_GT(panel.b, panel.r) << "the panel's blue";
        w.close();
    }
    const Color edge = consentShot.GetPixel(8, consentShot.height / 2);
    EXPECT_LT(edge.r + edge.g + edge.b, menuEdge.r + menuEdge.g + menuEdge.b);

    // Over a match the settings offer the way back to the menu (settings-match.png).
    ui.Windows().Menu->SelectedMap = MapType::Labyrinth;
    ui.Windows().Menu->StartGame();
    // Long frames: the loading screen counts game time, and every drawn frame costs on a software rasterizer.
    for (int i = 0; i < 200 && ui.Windows().Loading->Opened(); ++i) harness->Step(0.2f);
    ASSERT_FALSE(ui.Windows().Loading->Opened());
    ui.Windows().Settings->Show();
    shoot("settings-match.png");
    EXPECT_TRUE(ui.Windows().Settings->MenuButton()->ActiveInHierarchy());
    ui.Windows().Settings->GoToMenu();
    Frame();

    Actions::Quests::OnTaskComplete = nullptr;
    SetDataDir("");
    Resources::SetRoot(previousRoot);
}
