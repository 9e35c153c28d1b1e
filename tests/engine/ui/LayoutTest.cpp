/*
 * Checks the rects that canvas scaling, layout groups and size fitting give to UI elements. Tests
 * set the static Screen size or change an element, then read the rects back and compare them with
 * arithmetic written out beside them. Elements placed by a layout group need
 * LayoutRebuilder::ForceRebuildLayoutImmediate on the root before their rects are read; plain
 * anchored ones are read directly.
 */
#include "UITestSupport.h"

namespace uitest {

namespace {
// A negative preferredWidth means no LayoutElement is added, so only sizeDelta describes the
// child. Zero still adds one.
RectTransform* Child(RectTransform* parent, Vector2 size, float preferredWidth = -1) {
    RectTransform* c = UIFactory::Element("Item", parent);
    c->sizeDelta = size;
    if (preferredWidth >= 0) c->GetGameObject()->AddComponent<LayoutElement>()->preferredWidth = preferredWidth;
    return c;
}
}  // namespace

TEST_F(UITest, CanvasScalesTheReferenceResolutionToTheWindow) {
    // The scale is the geometric mean of the width and height ratios to 1920 x 1080. For 2400 x
    // 1080 that is sqrt(1.25 * 1) = 1.118, and the canvas measures about 2147 x 966 units.
    struct Case { int w, h; float scale; Vector2 size; };
    const Case cases[] = {
        {1920, 1080, 1.0f, {1920, 1080}},
        {1280, 720, 2.0f / 3.0f, {1920, 1080}},
        {2400, 1080, std::sqrt(1.25f), {2400 / std::sqrt(1.25f), 1080 / std::sqrt(1.25f)}},  // wide phone: matched 50/50
    };
    for (const Case& k : cases) {
        Screen::width = k.w;
        Screen::height = k.h;
        EXPECT_NEAR(canvas->ScaleFactor(), k.scale, 1e-4f) << k.w << "x" << k.h;
        EXPECT_NEAR(root->GetRect().width, k.size.x, 0.01f);
        EXPECT_NEAR(root->GetRect().height, k.size.y, 0.01f);
    }
    // A corner-anchored element stays at its corner in pixels.
    RectTransform* badge = UIFactory::Element("Badge", root);
    // Anchors and pivot are all the top right corner, so the badge sits 20 units inside it. At
    // scale 2/3 that is 13.33 pixels, which puts its right edge at 1266.67.
    badge->Set({1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100});
    Screen::width = 1280;
    Screen::height = 720;
    const Rect r = badge->ScreenRect();
    EXPECT_NEAR(r.XMax(), 1280 - 20 * (2.0f / 3.0f), 1e-3f);
    EXPECT_NEAR(r.YMax(), 720 - 20 * (2.0f / 3.0f), 1e-3f);
    EXPECT_NEAR(r.width, 100 * (2.0f / 3.0f), 1e-3f);
}

TEST_F(UITest, LayoutGroupsPlaceChildrenAtTwoWindowSizes) {
    RectTransform* column = UIFactory::Element("Column", root);
    column->Set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {400, 0});  // full-height strip on the left
    VerticalLayoutGroup* v = column->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    v->padding = {10, 10, 20, 20};
    v->spacing = 10;
    std::vector<RectTransform*> vItems;
    for (int i = 0; i < 3; ++i) vItems.push_back(Child(column, {50, 50}));

    RectTransform* row = UIFactory::Element("Row", root);
    row->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-400, 200});  // top strip right of the column
    // The width is the canvas less 400, centred by the pivot. Moving it right by half of those 400
    // places its left edge at x = 400, where the column ends.
    row->anchoredPosition.x = 200;
    HorizontalLayoutGroup* hz = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    // The group sets widths from the preferred 100 and 300 but leaves the heights of 80 and 120
    // alone. Without force expand the spare width stays around the block.
    hz->childControlWidth = true;
    hz->childControlHeight = false;
    hz->childForceExpandWidth = false;
    hz->childAlignment = TextAnchor::MiddleCenter;
    hz->spacing = 20;
    Child(row, {0, 80}, 100);
    Child(row, {0, 120}, 300);

    RectTransform* grid = UIFactory::Element("Grid", root);
    grid->Set({0, 0}, {1, 0}, {0.5f, 0}, {200, 0}, {-400, 600});
    GridLayoutGroup* g = grid->GetGameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {200, 100};
    g->spacing = {10, 10};
    for (int i = 0; i < 7; ++i) Child(grid, {1, 1});

    struct Size { int w, h; float canvasWidth, canvasHeight; int gridColumns; };
    // The square window scales by sqrt(0.5625) = 0.75, giving a canvas of 1440 x 1440. Its grid is
    // 1040 wide, which five columns fill exactly: 5 * 200 + 4 * 10. At 1920 the grid is 1520 wide;
    // seven columns take 1460 and an eighth would not fit.
    for (const Size& s : {Size{1920, 1080, 1920, 1080, 7}, Size{1080, 1080, 1080 / std::sqrt(0.5625f), 1080 / std::sqrt(0.5625f), 5}}) {
        Screen::width = s.w;
        Screen::height = s.h;
        LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        ASSERT_NEAR(root->GetRect().width, s.canvasWidth, 0.01f);
        // Vertical: the three force-expanded children share the height between padding and spacing.
        const float itemHeight = (s.canvasHeight - 40 - 20) / 3;
        for (int i = 0; i < 3; ++i) {
            const Rect r = vItems[size_t(i)]->CanvasRect();
            EXPECT_NEAR(r.x, 10, 0.01f);
            EXPECT_NEAR(r.width, 380, 0.01f);
            EXPECT_NEAR(r.height, itemHeight, 0.01f);
            // y grows upwards, so the first child is the highest. At a height of 1080 each item is
            // 340 tall, and the second has its top at 1060 - 350 = 710.
            EXPECT_NEAR(r.YMax(), s.canvasHeight - 20 - i * (itemHeight + 10), 0.01f);
        }
        // Horizontal: preferred widths, centred as a block, each child centred vertically.
        const float rowWidth = s.canvasWidth - 400;
        const Rect a = row->GetGameObject()->Children()[0]->GetComponent<RectTransform>()->CanvasRect();
        const Rect b = row->GetGameObject()->Children()[1]->GetComponent<RectTransform>()->CanvasRect();
        EXPECT_NEAR(a.width, 100, 0.01f);
        EXPECT_NEAR(b.width, 300, 0.01f);
        // The block is 100 + 20 + 300 = 420 wide. In the 1520 wide row it starts at 400 + 550 =
        // 950, and the second child at 1070.
        EXPECT_NEAR(a.x, 400 + (rowWidth - 420) / 2, 0.01f);
        EXPECT_NEAR(b.x, a.XMax() + 20, 0.01f);
        EXPECT_NEAR(a.Center().y, s.canvasHeight - 100, 0.01f);
        EXPECT_NEAR(b.Center().y, s.canvasHeight - 100, 0.01f);
        // Grid: as many 200-wide columns as fit, filled row by row from the upper left.
        int columns = 0;
        // Columns are counted as the children whose top matches that of the first child.
        const float firstRowTop = grid->GetGameObject()->Children()[0]->GetComponent<RectTransform>()->CanvasRect().YMax();
        for (GameObject* c : grid->GetGameObject()->Children())
            columns += std::fabs(c->GetComponent<RectTransform>()->CanvasRect().YMax() - firstRowTop) < 0.01f;
        EXPECT_EQ(columns, std::min(7, s.gridColumns));
        const Rect last = grid->GetGameObject()->Children()[6]->GetComponent<RectTransform>()->CanvasRect();
        // The last child has index 6. With seven columns it ends the first row at x = 1660; with
        // five it is second in the second row, at x = 610 with its top at 490.
        EXPECT_NEAR(last.x, 400 + (6 % s.gridColumns) * 210, 0.01f);
        EXPECT_NEAR(last.YMax(), 600 - (6 / s.gridColumns) * 110, 0.01f);
    }
}

TEST_F(UITest, ContentSizeFitterWrapsTextAndFollowsItsChildren) {
    RectTransform* box = UIFactory::Element("Box", root);
    // The width is fixed at 300 and the height starts at 0, so the final height comes wholly from
    // the fitter.
    box->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 0}, {300, 0});
    VerticalLayoutGroup* v = box->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    v->childForceExpandHeight = false;
    v->padding = {0, 0, 5, 5};
    ContentSizeFitter* fit = box->GetGameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Text* t = UIFactory::Label(box, "A line of text long enough to wrap into several lines in this box", 30);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
    const float oneLine = t->ResolvedFont().LineHeight(30);
    // The text must have been measured at the box's width: one line's height here would mean that
    // it did not wrap.
    EXPECT_GE(t->GetComponent<RectTransform>()->GetRect().height, oneLine * 2 - 0.01f);
    EXPECT_NEAR(box->GetRect().height, t->GetComponent<RectTransform>()->GetRect().height + 10, 0.01f);
    // Only the padding of 5 + 5 should remain. The layout has to be rebuilt before the new height
    // is read.
    t->GetGameObject()->SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
    EXPECT_NEAR(box->GetRect().height, 10, 0.01f) << "inactive children leave the layout";
}

}  // namespace uitest
