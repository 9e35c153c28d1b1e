#include <gtest/gtest.h>

#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/player/Player.h"
#include "game/match/MatchFixture.h"

using namespace engine;
using namespace game;

TEST(LevelDebug, PlayerStands) {
    MatchFixture f;
    Level* level = f.Start(MapType::BigCity, PlayerType::Human);
    ASSERT_NE(level, nullptr);
    Player* p = Player::Instance();
    ASSERT_NE(p, nullptr);
    const Vector3 start = p->GetTransform()->Position();
    f.harness.StepSeconds(2);
    const Vector3 end = p->GetTransform()->Position();
    EXPECT_NEAR(start.y, end.y, 0.5f) << start.x << " " << start.y << " " << start.z;
}
#include "engine/physics/Physics.h"
TEST(LevelDebug, Floor) {
    MatchFixture f;
    f.Start(MapType::BigCity, PlayerType::Human);
    Player* p = Player::Instance();
    auto* c = p->GetComponent<CharacterController>();
    RaycastHit hit;
    bool any = Physics::Raycast(p->GetTransform()->Position() + Vector3(0, 5, 0), Vector3(0, -1, 0), hit, 20.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore);
    printf("inworld %d grounded %d ray %d at %f on %s layer %d\n", c->InWorld(), c->IsGrounded(), any, hit.point.y, any ? hit.collider->GetGameObject()->Name().c_str() : "-", any ? hit.collider->GetGameObject()->Layer() : -1);
    for (auto& h : Physics::RaycastAll(p->GetTransform()->Position() + Vector3(0, 5, 0), Vector3(0, -1, 0), 30.0f, Physics::AllLayers, QueryTriggerInteraction::Collide))
        printf("  hit %s y %f trig %d\n", h.collider->GetGameObject()->Name().c_str(), h.point.y, h.collider->IsTrigger());
    {
        auto cols = FindObjectsOfType<BoxCollider>();
        int inw = 0; for (auto* b : cols) inw += b->InWorld();
        printf("boxes %zu inworld %d\n", cols.size(), inw);
        if (!cols.empty()) { auto* b = cols[0]; printf("first %s at %f %f %f size %f %f %f\n", b->GetGameObject()->Name().c_str(), b->GetTransform()->Position().x, b->GetTransform()->Position().y, b->GetTransform()->Position().z, b->Size().x, b->Size().y, b->Size().z); }
    }
    printf("ignore 9-0 %d\n", Physics::GetIgnoreLayerCollision(9, 0));
    f.harness.Step();
    printf("after step y %f grounded %d\n", p->GetTransform()->Position().y, c->IsGrounded());
}
