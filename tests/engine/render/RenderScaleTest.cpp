// The render scale: the Auto policy on measured frame times, and the world drawn
// smaller and stretched over the whole window under the full-resolution UI.
#include "GlFixture.h"

#include "engine/render/RenderScale.h"
#include "engine/ui/UI.h"

using namespace engine;
using namespace engine::testing;

namespace {
struct ScaleSettingsGuard {
    ScaleSettingsGuard() { RenderScaleSettings::Reset(); }
    ~ScaleSettingsGuard() { RenderScaleSettings::Reset(); }
};
float Feed(RenderScaleController& c, float ms, int frames, bool software = true) {
    for (int i = 0; i < frames; ++i) c.Update(ms / 1000.0f, software);
    return c.Scale();
}
/// Frames whose cost is `fixed` ms plus `world` ms at full resolution, shrinking with the pixels.
float Frames(RenderScaleController& c, float fixed, float world, int frames) {
    for (int i = 0; i < frames; ++i) c.Update((fixed + world * c.Scale() * c.Scale()) / 1000.0f, true);
    return c.Scale();
}
constexpr int W = RenderScaleController::kWindow;
}  // namespace

TEST(RenderScale, AutoStepsDownWhileTheWorldsPixelsCostAndBackUpWithRoomToSpare) {
    ScaleSettingsGuard guard;
    RenderScaleController c;
    EXPECT_FLOAT_EQ(Frames(c, 4, 8, 10 * W), 1.0f) << "a quiet machine keeps full resolution";
    EXPECT_FLOAT_EQ(Frames(c, 6, 20, W - 1), 1.0f) << "judged per window, not per frame";
    EXPECT_FLOAT_EQ(Frames(c, 6, 20, 1), 0.75f) << "the first step saves enough pixels to pay for the stretch";
    // 26 ms at full size: steps down until the frame fits (0.625: 13.8 ms) and stays.
    EXPECT_FLOAT_EQ(Frames(c, 6, 20, 20 * W), 0.625f);
    // A spike in a window does not move the median.
    for (int i = 0; i < W; ++i) c.Update(i == 3 ? 0.2f : 0.0138f, true);
    EXPECT_FLOAT_EQ(c.Scale(), 0.625f);
    // The load goes away: one step up after four quiet windows, then the next.
    EXPECT_FLOAT_EQ(Frames(c, 3, 6, 3 * W), 0.625f);
    EXPECT_FLOAT_EQ(Frames(c, 3, 6, W), 0.75f);
    EXPECT_FLOAT_EQ(Frames(c, 3, 6, 4 * W), 1.0f) << "from 3/4 straight back to full";
}

TEST(RenderScale, AStepThatDoesNotPayIsTakenBackAndPumpingBacksOff) {
    ScaleSettingsGuard guard;
    RenderScaleController c;
    // Bound by something else than the world's pixels: one try, taken back.
    EXPECT_FLOAT_EQ(Feed(c, 25, W), 0.75f);
    EXPECT_FLOAT_EQ(Feed(c, 25, W), 1.0f);
    EXPECT_FLOAT_EQ(Feed(c, 25, 10 * W), 1.0f) << "no new try for a while";

    // Near the budget: a raise that goes over comes back down, and the next raise waits longer.
    RenderScaleController d;
    EXPECT_FLOAT_EQ(Frames(d, 2, 20, 2 * W), 0.75f);  // 22 ms, then 13.25 ms
    EXPECT_FLOAT_EQ(Frames(d, 2, 20, W), 0.75f);
    EXPECT_FLOAT_EQ(Feed(d, 8, 4 * W), 1.0f);
    EXPECT_FLOAT_EQ(Feed(d, 20, W), 0.75f);
    EXPECT_FLOAT_EQ(Feed(d, 8, 7 * W), 0.75f) << "twice the quiet windows before the next raise";
    EXPECT_FLOAT_EQ(Feed(d, 8, W), 1.0f);
}

TEST(RenderScale, GpusStayAtFullResolutionAndFixedModeIsObeyed) {
    ScaleSettingsGuard guard;
    RenderScaleController c;
    EXPECT_FLOAT_EQ(Feed(c, 40, 10 * W, false), 1.0f);
    RenderScaleSettings::mode = RenderScaleMode::Fixed;
    const struct { float asked, used; } cases[] = {{0.7f, 0.7f}, {0.1f, 0.5f}, {3.0f, 1.0f}};
    for (const auto& k : cases) {
        RenderScaleSettings::fixedScale = k.asked;
        EXPECT_FLOAT_EQ(Feed(c, 5, 1, false), k.used) << k.asked;
    }
}

TEST_F(GlTest, ScaledWorldFillsTheWindowUnderAFullResolutionUI) {
    ScaleSettingsGuard guard;
    RenderScaleSettings::mode = RenderScaleMode::Fixed;
    RenderScaleSettings::fixedScale = 0.5f;
    GameObject* camObject = GameObject::Create("Main");
    camObject->SetTag("MainCamera");
    Camera* cam = camObject->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 1, 1);
    GameObject* box = GameObject::Create("Box");
    box->GetTransform()->SetPosition({0, 0, 5});
    auto* r = box->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Create(Primitives::Box());
    r->SetMaterial(Material::Create(Color::Red(), nullptr, false));
    // A green UI strip along the bottom edge of the window.
    ui::Canvas* canvas = ui::UIFactory::CreateCanvas("Canvas");
    ui::Image* strip = ui::UIFactory::Panel(canvas->GetComponent<ui::RectTransform>(), Color::Green());
    strip->sprite = nullptr;  // square corners
    strip->GetComponent<ui::RectTransform>()->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 40});

    ImageData frame;
    for (int i = 0; i < 2; ++i) frame = Frame();
    ASSERT_TRUE(frame.IsValid());
    EXPECT_FLOAT_EQ(Renderer::Stats().renderScale, 0.5f);
    const Color middle = At(frame, *cam, {0, 0, 5});
    EXPECT_GT(middle.r, 0.5f) << "the box in the middle of the window";
    const Color topRight = frame.GetPixel(frame.width - 2, 1);
    EXPECT_GT(topRight.b, 0.9f) << "the stretched world reaches the far corner";
    EXPECT_LT(topRight.r + topRight.g, 0.1f);
    const Color bottom = frame.GetPixel(frame.width / 2, frame.height - 1);
    EXPECT_GT(bottom.g, 0.9f) << "the UI draws over the world at full size";
    EXPECT_LT(bottom.r + bottom.b, 0.1f);
}
