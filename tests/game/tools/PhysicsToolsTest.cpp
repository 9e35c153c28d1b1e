/*
 * Checks the overlap query that finds colliders within a radius and can narrow them by layer mask
 * and tag. One scene holds a collider that passes both filters, two that each fail one, and one
 * out of reach.
 */
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "game/tools/PhysicsTools.h"

using namespace engine;
using namespace game;

TEST(PhysicsTools, CheckTriggerFiltersByLayerAndTag) {
    Harness h;
    auto make = [](const char* name, Vector3 at, int layer, const char* tag) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform()->SetPosition(at);
        o->SetLayer(layer);
        o->SetTag(tag);
        return o->AddComponent<SphereCollider>();
    };
    Collider* human = make("human", {1, 0, 0}, 0, "Human");
    Collider* other = make("other", {-1, 0, 0}, 0, "Untagged");
    Collider* masked = make("masked", {0, 1, 0}, 5, "Human");
    make("far", {30, 0, 0}, 0, "Human");
    h.Step();
    auto has = [](const std::vector<Collider*>& v, Collider* c) { return std::find(v.begin(), v.end(), c) != v.end(); };
    // Without filters, the three colliders 1 m from the centre are found and the one at 30 m is
    // not.
    const auto all = PhysicsTools::CheckTrigger(Vector3(0), 3.0f);
    EXPECT_EQ(all.size(), 3u);
    // Mask 1u has only bit 0 set, so it admits layer 0 alone.
    const auto humans = PhysicsTools::CheckTrigger(Vector3(0), 3.0f, 1u, "Human");
    EXPECT_EQ(humans.size(), 1u);
    EXPECT_TRUE(has(humans, human));
    EXPECT_FALSE(has(humans, other));
    EXPECT_FALSE(has(humans, masked)) << "layer 5 is outside the mask";
}
