// A chase the human player cannot see is still told: edge markers on the side a chasing
// nextbot comes from (none for one in view), the red vignette deepening as it closes in,
// touches going through both to the look area; and a respawned player gets its grace
// (no nextbot hunts or strikes it until the no-damage time is over).
#include <gtest/gtest.h>

#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/match/LootManager.h"
#include "game/match/MatchFixture.h"
#include "game/player/Player.h"
#include "game/player/input/LookZone.h"
#include "game/ui/match/ChaseWarnings.h"
#include "game/ui/Interface.h"
#include "game/ui/match/GameWindow.h"

using namespace engine;
using namespace game;

namespace {

void Place(Component* c, const Vector3& p) {
    auto* controller = c->GetComponent<CharacterController>();
    if (controller) controller->SetEnabled(false);
    c->GetTransform()->SetPosition(p);
    if (controller) controller->SetEnabled(true);
}

/// A human-side match on an open map past the start of play, with nextbot 0 alone (the
/// others off, the computer humans out of the way).
struct ChaseMatch : MatchFixture {
    ChaseMatch() {
        level = Start(MapType::BigCity, PlayerType::Human);
        player = Player::Instance();
        if (!level || !player) return;
        if (LootManager* loot = LootManager::Instance()) loot->GetGameObject()->SetActive(false);
        harness.StepSeconds(6.0f);
        for (size_t i = 1; i < level->Nextbots.size(); ++i) level->Nextbots[i]->GetGameObject()->SetActive(false);
        for (const auto& h : level->Humans) {
            h->StopAllRoutines();
            h->SetEnabled(false);
            Place(h.Get(), player->GetTransform()->Position() + Vector3(500, 0, 0));
        }
        harness.Step();
    }
    Nextbot* Bot() const { return level->Nextbots[0].Get(); }
    /// Puts nextbot 0 `right` metres to the view's right and `ahead` metres ahead of the
    /// player (on the ground), held there, chasing the player.
    void Chaser(float right, float ahead) {
        const Transform* eye = player->MainCamera()->GetTransform();
        Vector3 fwd = eye->Forward(), side = eye->Right();
        fwd.y = side.y = 0;
        const Vector3 at = player->GetTransform()->Position() + Vec3::Normalized(side) * right +
                           Vec3::Normalized(fwd) * ahead;
        Nextbot* bot = Bot();
        bot->StopAllRoutines();
        if (auto* agent = bot->GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
        bot->GetTransform()->SetPosition(at);
        bot->SetTarget(player);
        harness.Step();
    }

    Level* level = nullptr;
    Player* player = nullptr;
};

}  // namespace

TEST(ChaseWarnings, EdgeMarkerOnTheSideTheChaserComesFrom) {
    ChaseMatch m;
    ASSERT_NE(m.level, nullptr);
    ChaseWarnings* warnings = ChaseWarnings::Instance();
    ASSERT_NE(warnings, nullptr);
    struct Case {
        const char* where;
        float right, ahead;
        ChaseWarnings::Edge edge;
    };
    const Case cases[] = {
        {"ahead, in view", 0, 9, ChaseWarnings::Edge::None},
        {"ahead to the right, in view", 2, 9, ChaseWarnings::Edge::None},
        {"behind", 0, -9, ChaseWarnings::Edge::Bottom},
        {"left", -9, 0, ChaseWarnings::Edge::Left},
        {"right", 9, 0, ChaseWarnings::Edge::Right},
        {"behind, a little left", -2, -9, ChaseWarnings::Edge::Bottom},
        {"far right, slightly ahead", 20, 3, ChaseWarnings::Edge::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        m.Chaser(c.right, c.ahead);
        EXPECT_EQ(warnings->MarkerEdge(m.Bot()), c.edge);
        EXPECT_EQ(warnings->MarkersShown(), c.edge == ChaseWarnings::Edge::None ? 0 : 1);
    }
    // A nextbot that is not chasing the player gets no marker, even behind it.
    m.Chaser(0, -9);
    m.Bot()->SetTarget(nullptr);
    m.harness.Step();
    EXPECT_EQ(warnings->MarkersShown(), 0);
    EXPECT_EQ(warnings->VignetteStrength(), 0.0f);
}

TEST(ChaseWarnings, VignetteGrowsAsTheChaserClosesIn) {
    ChaseMatch m;
    ASSERT_NE(m.level, nullptr);
    ChaseWarnings* warnings = ChaseWarnings::Instance();
    ASSERT_NE(warnings, nullptr);
    m.Chaser(0, -30);
    EXPECT_EQ(warnings->VignetteStrength(), 0.0f) << "far off: no vignette yet";
    float last = 0.0f;
    for (float d : {14.0f, 10.0f, 6.0f, 3.0f}) {
        SCOPED_TRACE(d);
        m.Chaser(0, -d);
        EXPECT_GT(warnings->VignetteStrength(), last);
        last = warnings->VignetteStrength();
    }
    EXPECT_GT(last, 0.8f);
    // Seen or not, the vignette counts: a chaser in front deepens it as well.
    m.Chaser(0, 3);
    EXPECT_GT(warnings->VignetteStrength(), 0.8f);
    EXPECT_EQ(warnings->MarkersShown(), 0);
}

// The vignette covers the screen and a marker sits on the right edge: a finger on the look
// area there still turns the view (neither is a touch target).
TEST(ChaseWarnings, TouchesGoThroughTheWarnings) {
    ChaseMatch m;
    ASSERT_NE(m.level, nullptr);
    m.Chaser(3, 0);
    ASSERT_EQ(ChaseWarnings::Instance()->MarkerEdge(m.Bot()), ChaseWarnings::Edge::Right);
    ASSERT_GT(ChaseWarnings::Instance()->VignetteStrength(), 0.5f);
    GameWindow* hud = Interface::Instance()->Windows().Game.Get();
    ASSERT_NE(hud, nullptr);
    const ui::Rect look = hud->LookArea()->ScreenRect();
    PointerEvent e;
    e.id = 3;
    // The right edge, halfway up, just inside the screen: where the marker is drawn.
    e.position = Vector2(look.XMax() - 20.0f, look.y + look.height * 0.5f);
    e.phase = PointerPhase::Down;
    Input::FeedPointer(e);
    m.harness.Step();
    ASSERT_NE(LookZone::Instance(), nullptr);
    EXPECT_TRUE(LookZone::Instance()->IsActive());
    e.phase = PointerPhase::Up;
    Input::FeedPointer(e);
    m.harness.Step();
}

// After a respawn no nextbot hunts or strikes the player for the no-damage time, even
// one standing next to it; once it is over, the chase and the touch are back.
TEST(RespawnGrace, NextbotsLeaveTheRespawnedPlayerAloneUntilItEnds) {
    ChaseMatch m;
    ASSERT_NE(m.level, nullptr);
    const float grace = Configuration::Data().PlayerNonDamageTime();
    EXPECT_GE(grace, 4.0f) << "time to look round and move";
    m.harness.StepSeconds(grace);
    ASSERT_TRUE(m.player->CanGetDamage());
    Nextbot* bot = m.Bot();
    Place(m.player, bot->GetTransform()->Position() + Vector3(0, 0, 4));
    m.harness.StepSeconds(3.0f);
    ASSERT_TRUE(m.player->IsDead()) << "caught and touched";
    m.harness.StepSeconds(2.5f);

    m.player->Respawn();
    m.harness.Step();
    ASSERT_FALSE(m.player->IsDead());
    EXPECT_TRUE(m.player->Untouchable());
    Place(m.player, bot->GetTransform()->Position() + Vector3(0, 0, 3));
    for (float t = 0; t < grace - 0.3f; t += 0.1f) {
        m.harness.StepSeconds(0.1f);
        ASSERT_FALSE(m.player->IsDead()) << t << " s into the grace";
        ASSERT_NE(bot->Target(), static_cast<IPlayer*>(m.player)) << t << " s into the grace";
    }
    m.harness.StepSeconds(0.5f);
    EXPECT_FALSE(m.player->Untouchable());
    // Standing where it was, the player is in the nextbot's sphere: it is seen now.
    Place(m.player, bot->GetTransform()->Position() + Vector3(0, 0, 3));
    m.harness.StepSeconds(3.0f);
    EXPECT_TRUE(m.player->IsDead()) << "the grace is over";
}
