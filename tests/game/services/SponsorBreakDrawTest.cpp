// The sponsor break drawn over the game's menu in a real window: it covers the
// whole screen with its shade and card. With FLATFACE_TEST_SHOTS=<folder> the
// frame is also written as sponsor-break-menu.png for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/GlFixture.h"
#include "engine/render/ImageFile.h"
#include "engine/resources/Resources.h"
#include "game/data/Actions.h"
#include "game/data/Configuration.h"
#include "game/data/DataDir.h"
#include "game/services/AdManager.h"
#include "game/services/LocalAdProvider.h"
#include "game/shell/GameApp.h"
#include "game/ui/Interface.h"
#include "game/ui/menu/MenuWindow.h"

using namespace engine;
using namespace game;

class SponsorBreakDraw : public engine::testing::GlTest {};

TEST_F(SponsorBreakDraw, CoversTheMenuWithItsCard) {
    const std::string previousRoot = Resources::Root();
    Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
    Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
    SetDataDir(harness->DataDir());
    GameApp::Build(CommandLine{});
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_TRUE(Interface::Instance()->Windows().Menu->Opened());
    const ImageData menu = Frame();

    AdManager* ads = AdManager::Instance();
    ASSERT_NE(ads, nullptr);
    int paid = 0;
    ads->ShowRewardedVideo("GetFreeGold", [&] { ++paid; });
    for (int i = 0; i < 30; ++i) Frame();
    const ImageData shot = Frame();
    if (const char* dir = std::getenv("FLATFACE_TEST_SHOTS")) SaveImagePng(shot, std::string(dir) + "/sponsor-break-menu.png");

    // Outside the card: the dark shade, where the menu drew something brighter.
    const Color edge = shot.GetPixel(40, shot.height / 2);
    EXPECT_LT(edge.r + edge.g + edge.b, 0.25f) << "shade over the menu";
    const Color menuEdge = menu.GetPixel(40, menu.height / 2);
    EXPECT_GT(menuEdge.r + menuEdge.g + menuEdge.b, edge.r + edge.g + edge.b);
    // Inside the card, left of the face: its purple.
    const Color card = shot.GetPixel(shot.width / 2 - int(shot.width * 0.3f), shot.height / 2 + shot.height / 5);
    EXPECT_GT(card.b, card.g) << "the card's purple";
    EXPECT_GT(card.b, 0.25f);
    EXPECT_EQ(paid, 0) << "half a second in: nothing earned yet";

    auto* local = dynamic_cast<LocalAdProvider*>(ads->Provider());
    ASSERT_NE(local, nullptr);
    local->Break()->SkipButton()->onClick.Raise();
    Frame();
    EXPECT_EQ(Time::timeScale, 1.0f);
    Actions::Quests::OnTaskComplete = nullptr;
    SetDataDir("");
    Resources::SetRoot(previousRoot);
}
