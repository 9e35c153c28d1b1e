#include "UITestSupport.h"

namespace uitest {

namespace {
/// A vertical list of `rows` 100-unit rows in a 400-unit-high view centred at (960, 540).
ScrollRect* MakeList(RectTransform* root, int rows, std::vector<Button*>* buttons = nullptr) {
    ScrollRect* s = UIFactory::ScrollView(root, true);
    s->GetComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {960, 540}, {600, 416});
    RectTransform* content = s->content.Get();
    VerticalLayoutGroup* v = content->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    v->childForceExpandHeight = false;
    ContentSizeFitter* fit = content->GetGameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < rows; ++i) {
        Button* b = UIFactory::TextButton(content, "Row " + std::to_string(i), Color::White());
        LayoutElement* e = b->GetGameObject()->AddComponent<LayoutElement>();
        e->preferredHeight = 100;
        if (buttons) buttons->push_back(b);
    }
    return s;
}
}  // namespace

TEST_F(UITest, ScrollViewDragsCoastsAndSettlesAtItsEdges) {
    std::vector<Button*> rows;
    ScrollRect* s = MakeList(root, 10, &rows);
    int clicks = 0;
    for (Button* b : rows) b->onClick.Subscribe([&] { ++clicks; });
    h.Step();
    EXPECT_FLOAT_EQ(s->content->GetRect().height, 1000);
    EXPECT_NEAR(s->NormalizedPosition().y, 1.0f, 1e-3f) << "a list starts at its top";

    // Drag up 300 units over a few frames, starting on a button: it scrolls, nothing clicks.
    Vector2 p{960, 600};
    Pointer(1, PointerPhase::Down, p);
    h.Step();
    for (int i = 0; i < 6; ++i) {
        p.y += 50;
        Pointer(1, PointerPhase::Move, p);
        h.Step();
    }
    EXPECT_NEAR(s->content->anchoredPosition.y, 300, 1.0f);
    EXPECT_FALSE(rows[1]->IsPressed()) << "the scroll view took the finger from the button";
    Pointer(1, PointerPhase::Up, p);
    h.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(s->Velocity().y, 100) << "a flick keeps moving";
    const float released = s->content->anchoredPosition.y;
    h.StepSeconds(0.2f);
    EXPECT_GT(s->content->anchoredPosition.y, released + 10);
    h.StepSeconds(5);
    EXPECT_EQ(s->Velocity(), Vector2(0)) << "inertia runs down";
    const float y = s->NormalizedPosition().y;
    EXPECT_GE(y, -1e-3f);
    EXPECT_LE(y, 1.0f);

    // Pull far past the bottom end: the content stretches less than the finger, then springs back.
    s->SetNormalizedPosition({0, 0});
    h.Step();
    const float bottom = s->content->anchoredPosition.y;
    Pointer(2, PointerPhase::Down, {960, 540});
    h.Step();
    Pointer(2, PointerPhase::Move, {960, 940});
    h.Step();
    const float stretched = s->content->anchoredPosition.y - bottom;
    EXPECT_GT(stretched, 20);
    EXPECT_LT(stretched, 400) << "elastic edges resist";
    Pointer(2, PointerPhase::Up, {960, 940});
    h.StepSeconds(2);
    EXPECT_NEAR(s->content->anchoredPosition.y, bottom, 0.5f);
    EXPECT_NEAR(s->NormalizedPosition().y, 0.0f, 1e-3f);
    EXPECT_EQ(s->Velocity(), Vector2(0));
}

TEST_F(UITest, TapInsideAScrollViewStillClicksAndMaskedRowsCannotBeHit) {
    std::vector<Button*> rows;
    ScrollRect* s = MakeList(root, 10, &rows);
    std::vector<int> clicked;
    for (int i = 0; i < 10; ++i) rows[size_t(i)]->onClick.Subscribe([&clicked, i] { clicked.push_back(i); });
    h.Step();
    // The view spans y 332..748 (8-unit inset); row 0 is at the top.
    Tap(1, {960, 690});
    EXPECT_EQ(clicked, (std::vector<int>{0}));
    // Row 5 lies below the viewport: it is clipped and a tap there reaches nothing.
    Tap(1, {960, 200});
    EXPECT_EQ(clicked.size(), 1u);
    (void)s;
}

}  // namespace uitest
