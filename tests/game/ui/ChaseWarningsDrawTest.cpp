// The chase warnings drawn in a real window: a nextbot chasing the player from its left
// shows as a red disc on the left edge whose white arrow points left (out at it), over a
// red vignette. With FLATFACE_TEST_SHOTS=<folder> the frame is also written as
// chase-warnings.png for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/nav/Navigation.h"
#include "engine/render/GlFixture.h"
#include "engine/render/ImageFile.h"
#include "engine/resources/Resources.h"
#include "game/agents/Nextbot.h"
#include "game/data/Configuration.h"
#include "game/match/Level.h"
#include "game/match/LootManager.h"
#include "game/player/Player.h"
#include "game/shell/DirectMatch.h"
#include "game/ui/Interface.h"
#include "game/shell/Map.h"
#include "game/ui/match/ChaseWarnings.h"
#include "game/ui/match/PauseWindow.h"

using namespace engine;
using namespace game;

class ChaseWarningsDraw : public engine::testing::GlTest {};

TEST_F(ChaseWarningsDraw, MarkerOnTheLeftEdgePointsLeft) {
    const std::string previousRoot = Resources::Root();
    Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
    Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
    ASSERT_TRUE(Configuration::Load());
    ASSERT_NE(StartDirectMatch(MapType::BigCity, PlayerType::Human), nullptr);
    Frame();
    Level* level = Map::Instance() ? Map::Instance()->CurrentLevel() : nullptr;
    Player* player = Player::Instance();
    ASSERT_TRUE(level && player && !level->Nextbots.empty());
    if (LootManager* loot = LootManager::Instance()) loot->GetGameObject()->SetActive(false);
    for (size_t i = 1; i < level->Nextbots.size(); ++i) level->Nextbots[i]->GetGameObject()->SetActive(false);
    Nextbot* bot = level->Nextbots[0].Get();
    bot->StopAllRoutines();
    if (auto* agent = bot->GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
    ImageData shot;
    for (int i = 0; i < 5; ++i) {
        // Another test's window opened on the same display takes the focus, and a match
        // that loses the focus pauses, as on a phone: the overlay would hide the HUD.
        if (PauseWindow* pause = Interface::Instance()->Windows().Pause.Get()) pause->Hide();
        const Transform* eye = player->MainCamera()->GetTransform();
        Vector3 side = eye->Right();
        side.y = 0;
        bot->GetTransform()->SetPosition(player->GetTransform()->Position() - Vec3::Normalized(side) * 9.0f);
        bot->SetTarget(player);
        shot = Frame();
    }
    if (const char* dir = std::getenv("FLATFACE_TEST_SHOTS")) SaveImagePng(shot, std::string(dir) + "/chase-warnings.png");
    ASSERT_EQ(ChaseWarnings::Instance()->MarkerEdge(bot), ChaseWarnings::Edge::Left);

    // The marker's middle: EdgeMargin canvas units in from the left edge, halfway up.
    const float unit = float(shot.width) / 1920.0f;
    const int cx = int(ChaseWarnings::EdgeMargin * unit), cy = shot.height / 2;
    const int r = int(30.0f * unit);  // inside the disc's white rim
    auto white = [&](int x, int y) {
        const Color c = shot.GetPixel(x, y);
        return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
    };
    auto redDisc = [&](int x, int y) {
        const Color c = shot.GetPixel(x, y);
        return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f;
    };
    int leftWhite = 0, rightWhite = 0, red = 0;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            if (redDisc(x, y)) ++red;
            if (!white(x, y)) continue;
            if (x < cx - r / 3) ++leftWhite;
            if (x > cx + r / 3) ++rightWhite;
        }
    EXPECT_GT(red, (2 * r) * (2 * r) / 8) << "the red disc is drawn there";
    // The arrow's tip (narrow) points at the nextbot, its base (wide) faces the middle.
    EXPECT_GT(rightWhite, leftWhite * 2) << "the arrow points left: tip " << leftWhite << ", base " << rightWhite;
    // The vignette reddens the picture's corners.
    const Color corner = shot.GetPixel(shot.width - 4, 4);
    EXPECT_GT(corner.r, corner.g + 0.2f) << "red vignette in the corner";
    Resources::SetRoot(previousRoot);
}
