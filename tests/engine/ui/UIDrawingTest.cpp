// The UI as drawn in a real window: hit areas that show nothing cost no draw and
// still take touches; panels and glyphs keep their look.
#include "../render/GlFixture.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/platform/Input.h"
#include "engine/ui/UI.h"

using namespace engine;
using namespace engine::testing;
using namespace engine::ui;

TEST_F(GlTest, InvisibleHitAreaTakesTouchesButDrawsNothing) {
    Input::Reset();
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    auto* root = canvas->GetComponent<RectTransform>();
    Image* panel = UIFactory::Panel(root, Color::Red());
    panel->GetComponent<RectTransform>()->StretchToParent();
    Text* label = UIFactory::Label(root, "MMMM", 200);
    label->color = Color::White();
    label->GetComponent<RectTransform>()->StretchToParent();
    // A full-screen look area above both: alpha 0, a raycast target.
    Button* hit = UIFactory::TextButton(root, "", Color(1, 1, 1, 0));
    hit->GetComponent<RectTransform>()->StretchToParent();
    hit->GetComponent<Image>()->color = Color(1, 1, 1, 0);
    int clicks = 0;
    hit->onClick.Subscribe([&clicks] { ++clicks; });

    ImageData frame;
    for (int i = 0; i < 2; ++i) frame = Frame();
    ASSERT_TRUE(frame.IsValid());
    auto* renderer = harness->GetScene().FindSystem<UIRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The panel (its plain fill, then its textured rim) and the glyphs (distance field):
    // three batches; nothing for the hit area.
    EXPECT_EQ(renderer->LastDrawCalls(), 3);
    const Color corner = frame.GetPixel(60, 60);  // inside the rounded corner
    EXPECT_GT(corner.r, 0.9f);
    EXPECT_LT(corner.g, 0.1f);
    int white = 0;
    for (int y = 0; y < frame.height; y += 2)
        for (int x = 0; x < frame.width; x += 2) {
            const Color c = frame.GetPixel(x, y);
            white += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
        }
    EXPECT_GT(white, 500) << "the label's glyphs are drawn through the distance-field path";

    const Vector2 middle(float(Screen::width) * 0.5f, float(Screen::height) * 0.5f);
    harness->Tap(middle, 1);
    EXPECT_EQ(clicks, 1) << "the invisible area still receives the touch";
    Input::Reset();
}

// A panel's fill (flat or shaded down its rows) is drawn as plain colour (no texel, no blend when
// opaque) and must look as the textured path drew it: the same pixels, opaque or not.
TEST_F(GlTest, PlainPanelFillsLookAsTheirTexturedDrawing) {
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    auto* root = canvas->GetComponent<RectTransform>();
    Image* back = UIFactory::Panel(root, Color::Bytes(40, 90, 200));
    back->GetComponent<RectTransform>()->StretchToParent();
    struct Case { Color tint; };
    const Case cases[] = {{Color::Bytes(200, 60, 30)}, {Color::Bytes(200, 60, 30, 128)}, {Color::Bytes(255, 255, 255, 199)}};
    for (const Case& k : cases) {
        Image* panel = UIFactory::Panel(root, k.tint);
        RectTransform* rt = panel->GetComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->sizeDelta = {400, 300};
        Color top, bottom;
        ASSERT_TRUE(panel->sprite && panel->sprite->PlainCentre(top, bottom)) << "the skin's panel has a shaded fill";
        ImageData plain;
        for (int i = 0; i < 2; ++i) plain = Frame();
        // The same panel through the texel path: a copy of the sprite whose centre differs
        // in one texel is not plain, so it is drawn textured.
        auto copy = std::make_shared<UITexture>(*panel->sprite->texture);
        copy->glHandle = 0;
        copy->glPixels.clear();
        auto sprite = std::make_shared<UISprite>(*panel->sprite);
        sprite->texture = copy;
        const int cx = int(sprite->region.x + sprite->border.x) + 1, cy = int(sprite->region.y + sprite->border.w) + 1;
        copy->pixels[(size_t(cy) * size_t(copy->width) + size_t(cx)) * 4] ^= 1;
        Color unusedTop, unusedBottom;
        ASSERT_FALSE(sprite->PlainCentre(unusedTop, unusedBottom));
        panel->sprite = sprite;
        ImageData textured;
        for (int i = 0; i < 2; ++i) textured = Frame();
        ASSERT_TRUE(plain.IsValid() && textured.IsValid());
        const int mx = plain.width / 2, my = plain.height / 2;
        int worst = 0;
        for (int y = my - 100; y < my + 100; y += 7)
            for (int x = mx - 150; x < mx + 150; x += 7)
                for (int c = 0; c < 4; ++c)
                    worst = std::max(worst, std::abs(int(plain.pixels[(size_t(y) * size_t(plain.width) + size_t(x)) * 4 + size_t(c)]) -
                                                     int(textured.pixels[(size_t(y) * size_t(plain.width) + size_t(x)) * 4 + size_t(c)])));
        EXPECT_LE(worst, 2) << "tint alpha " << k.tint.a;  // the texels' rounding to bytes
        panel->GetGameObject()->SetActive(false);
    }
}

TEST_F(GlTest, NewGlyphsSendOnlyTheirAtlasRows) {
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    Text* label = UIFactory::Label(canvas->GetComponent<RectTransform>(), "AB", 120);
    label->color = Color::White();
    label->GetComponent<RectTransform>()->StretchToParent();
    ImageData before;
    for (int i = 0; i < 2; ++i) before = Frame();
    auto* renderer = harness->GetScene().FindSystem<UIRenderer>();
    ASSERT_NE(renderer, nullptr);
    const int64_t sent = renderer->UploadedTextureBytes();
    EXPECT_GE(sent, 1024 * 1024 / 2) << "the first upload sends the whole atlas";

    // Glyphs the atlas has not seen: the display face's atlas lives as long as the
    // process, so each run of this test takes two accented capitals no run took before.
    static uint32_t next = 0xC0;  // À
    std::string fresh = "AB";
    for (int i = 0; i < 2; ++i, ++next) {
        fresh += char(0xC0 | (next >> 6));
        fresh += char(0x80 | (next & 0x3F));
    }
    ASSERT_LE(next, 0xDEu) << "out of fresh capitals";
    label->SetText(fresh);
    const ImageData after = Frame();
    const int64_t grown = renderer->UploadedTextureBytes() - sent;
    EXPECT_GT(grown, 0);
    EXPECT_LT(grown, 256 * 1024) << "a few rows, not the whole atlas again";
    int lit = 0;
    for (int y = 0; y < after.height; y += 2)
        for (int x = after.width / 2; x < after.width; x += 2) lit += after.GetPixel(x, y).r > 0.9f;
    EXPECT_GT(lit, 200) << "the new glyphs show on the right half";
}
