// The menu's screens drawn in a real window: the lobby's own light after a
// match, and on a phone's shape the lobby, the player panel, the store and the
// fortune wheel (its sectors' colours checked). With FLATFACE_TEST_SHOTS=<folder>
// the frames looked at are also written as PNG files (lobby.png,
// lobby-after-match.png, phone-lobby.png, phone-quit.png, phone-panel.png, phone-store.png,
// phone-wheel.png).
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
#include "game/ui/menu/FortuneWheel.h"
#include "game/ui/menu/MenuWindow.h"
#include "game/ui/menu/QuestsWindow.h"
#include "game/ui/menu/RouletteWindow.h"
#include "game/ui/menu/SettingsWindow.h"
#include "game/ui/menu/StoreWindow.h"
#include "game/ui/menu/WheelArt.h"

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

namespace {

/// The same screens on a phone's shape (2340 x 1080).
class PhoneScreensDraw : public MenuScreensDraw {
protected:
    void TearDown() override {
        MenuScreensDraw::TearDown();
        // The window set the screen's size; the tests after this one expect the usual one.
        Screen::width = _screen[0];
        Screen::height = _screen[1];
        Screen::dpi = _dpi;
    }
    int _screen[2] = {Screen::width, Screen::height};
    float _dpi = Screen::dpi;
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        HarnessOptions o;
        o.headless = false;
        harness = std::make_unique<Harness>(o);
        platform = &harness->GetScene().System<Platform>();
        WindowOptions w;
        w.width = 2340;
        w.height = 1080;
        w.vsync = false;
        w.targetFrameRate = 0;
        if (platform->Open(harness->GetEngine(), w) != PlatformStatus::Ok) GTEST_SKIP() << platform->LastError();
        previousRoot = Resources::Root();
        Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
        Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
        SetDataDir(harness->DataDir());
        PlayerPrefs::SetInt("gdpr", 1);
        GameApp::Build(CommandLine{});
        for (int i = 0; i < 3; ++i) Frame();
    }
};

}  // namespace

TEST_F(PhoneScreensDraw, TheWheelIsDrawnWithItsSectorsAndTheMenusFitThePhone) {
    MenuWindow& menu = *UI().Windows().Menu.Get();
    Shoot("phone-lobby.png");
    menu.Back();  // a desktop's Escape in the lobby
    ASSERT_TRUE(menu.QuitOfferOpened());
    Shoot("phone-quit.png");
    menu.CloseQuitOffer();
    menu.OpenPlayerPanel();
    UI().Windows().Quests->Hide();  // the day's quests open over the first panel
    Shoot("phone-panel.png");
    menu.OpenLobbyPanel();
    UI().Windows().Store->Show(StoreWindow::TabOf(StoreWeaponType::Rifle));
    Shoot("phone-store.png");
    UI().Windows().Store->Hide();
    RouletteWindow& wheel = *UI().Windows().Roulette.Get();
    menu.ShowRoulette();
    const ImageData shot = Shoot("phone-wheel.png");
    ASSERT_TRUE(wheel.Opened());
    // Each sector's colour shows between its picture and the hub, where the wheel stands.
    const ui::Rect r = wheel.WheelRect()->ScreenRect();
    const Vector2 centre = r.Center();
    for (int sector = 0; sector < wheel.SectorCount(); ++sector) {
        SCOPED_TRACE(sector);
        const float a = FortuneWheel::SectorAngle(sector) * 3.14159265f / 180.0f;
        const float d = r.width * 0.5f * 0.3f;
        const int x = int(centre.x + std::sin(a) * d), y = shot.height - 1 - int(centre.y + std::cos(a) * d);
        const Color seen = shot.GetPixel(x, y), want = WheelArt::SectorColor(sector);
        EXPECT_NEAR(seen.r, want.r, 0.2f);
        EXPECT_NEAR(seen.g, want.g, 0.2f);
        EXPECT_NEAR(seen.b, want.b, 0.2f);
    }
}
