// The hand cursor: launched under the first canvas, it glides after the pointer at
// its speed (jumping the last bit), and presses down while the pointer is down.
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UI.h"
#include "game/ui/match/CreativeHand.h"

using namespace engine;
using namespace game;

TEST(CreativeHand, GlidesAfterThePointerAndPressesWithIt) {
    Harness h;
    // Launch needs a canvas to parent the hand to, so before one exists it returns null.
    EXPECT_EQ(CreativeHand::Launch(), nullptr) << "no canvas, no hand";
    ui::Canvas* canvas = ui::UIFactory::CreateCanvas("Canvas");
    CreativeHand* hand = CreativeHand::Launch();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->GetTransform()->Parent(), canvas->GetTransform());
    auto* rt = hand->GetComponent<ui::RectTransform>();
    // Pointer positions are in screen pixels and anchoredPosition is in canvas units, so the
    // checks divide by this factor and the feeds multiply by it.
    const float scale = canvas->ScaleFactor();
    auto feed = [](PointerPhase phase, Vector2 at) {
        PointerEvent e;
        e.id = 1;
        e.phase = phase;
        e.position = at;
        Input::FeedPointer(e);
    };
    feed(PointerPhase::Down, {300, 300});
    h.Step(0.02f);
    // On first contact the hand does not glide from its starting place but is put straight under
    // the pointer.
    EXPECT_LT(glm::distance(rt->anchoredPosition, Vector2(300, 300) / scale), 0.01f) << "it appears under the pointer";
    EXPECT_TRUE(hand->Pressed());
    h.StepSeconds(0.2f, 0.02f);
    EXPECT_NEAR(hand->GetTransform()->LocalScale().x, 0.8f, 0.01f);
    const Vector3 tilt = hand->GetGameObject()->Children()[0]->GetTransform()->LocalEulerAngles();
    // DeltaAngle takes the shortest way round, so an angle read as 359.9 still counts as close to
    // 0.
    EXPECT_NEAR(Mathf::DeltaAngle(tilt.x, 15), 0.0f, 0.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(tilt.y, 15), 0.0f, 0.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(tilt.z, 35), 0.0f, 0.5f);

    // The pointer jumps 600 canvas units away: the hand covers 800 a second toward it.
    const Vector2 far = Vector2(300, 300) / scale + Vector2(600, 0);
    feed(PointerPhase::Move, far * scale);
    h.Step(0.02f);
    h.StepSeconds(0.24f, 0.02f);
    // The frames add up to 0.02 + 0.24 = 0.26 s, so the hand has covered 208 units and 392 remain.
    EXPECT_NEAR(glm::distance(rt->anchoredPosition, far), 600.0f - 800.0f * 0.26f, 6.0f);
    // The remaining 392 units take 0.49 s at 800 a second, so 0.6 s is enough to arrive.
    h.StepSeconds(0.6f, 0.02f);
    EXPECT_LT(glm::distance(rt->anchoredPosition, far), 0.01f) << "arrived";

    feed(PointerPhase::Up, far * scale);
    h.StepSeconds(0.2f, 0.02f);
    EXPECT_FALSE(hand->Pressed());
    EXPECT_NEAR(hand->GetTransform()->LocalScale().x, 1.0f, 0.01f);
    const Vector3 rest = hand->GetGameObject()->Children()[0]->GetTransform()->LocalEulerAngles();
    EXPECT_NEAR(Mathf::DeltaAngle(rest.x, 0), 0.0f, 0.5f);
    // Only the press tilt goes away on release; the 35 degrees about z are kept.
    EXPECT_NEAR(Mathf::DeltaAngle(rest.z, 35), 0.0f, 0.5f);
}
