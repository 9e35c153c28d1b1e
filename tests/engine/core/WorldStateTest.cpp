// Settings belong to the scene's systems: what one engine changes, the next
// engine does not inherit.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/testing/Harness.h"

using namespace engine;

TEST(WorldState, ANewEngineStartsWithDefaultSettings) {
    // Reference values for the checks below, taken from a new object instead of written out, so
    // the test follows a change of defaults.
    const RenderSettings defaults;
    {
        // This Harness must be gone before the second one is built, or the later reads would not
        // be from a new engine.
        Harness h;
        Physics::IgnoreLayerCollision(8, 9);
        Physics::SetQueriesHitTriggers(false);
        RenderSettings::Current().fog = true;
        RenderSettings::Current().skyColor = Color::Black();
        AudioListener::SetVolume(0.25f);
        AudioListener::SetPause(true);
        ASSERT_TRUE(NavMesh::SetAreaName(5, "Water"));
        EXPECT_EQ(NavMesh::GetAreaFromName("Water"), 5);
        // The pair was set as (8, 9) and is read as (9, 8): the order of layers does not matter.
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
        EXPECT_EQ(AudioListener::Volume(), 0.25f);
    }
    Harness h;
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(Physics::QueriesHitTriggers());
    EXPECT_EQ(RenderSettings::Current().fog, defaults.fog);
    EXPECT_EQ(RenderSettings::Current().skyColor, defaults.skyColor);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_FALSE(AudioListener::Paused());
    // An unknown name gives -1, so the renamed area did not carry over.
    EXPECT_EQ(NavMesh::GetAreaFromName("Water"), -1);
    EXPECT_EQ(NavMesh::GetAreaFromName("Loot"), NavMesh::LootArea) << "built-in names are there from the start";
}
