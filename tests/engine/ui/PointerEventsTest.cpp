/*
 * Scripted fingers are fed into a headless UI to check which element receives a press, drag or
 * release, and when that becomes a click. Events are queued first and dispatched by the next
 * h.Step, so an expectation reads the outcome of the frames run before it. The finger id ties a
 * Move, Up or Cancel to its Down, which lets several presses overlap in time. Handlers write into
 * locals of the test, and those locals are what gets compared.
 */
#include "UITestSupport.h"

namespace uitest {

namespace {
struct Counter {
    int clicks = 0;
};
// The handler keeps a reference to c, so the counter must still exist whenever the button can be
// clicked.
Button* CountingButton(RectTransform* parent, Counter& c) {
    Button* b = UIFactory::TextButton(parent, "Go", Color::White());
    b->onClick.Subscribe([&c] { ++c.clicks; });
    return b;
}
}  // namespace

// Presses and releases of three fingers overlap, so state kept per UI instead of per finger would
// show up as a lost or doubled click.
TEST_F(UITest, TwoFingersPressAndReleaseTwoButtonsIndependently) {
    Counter fire, jump;
    Button* fireButton = CountingButton(root, fire);
    Button* jumpButton = CountingButton(root, jump);
    // Place takes a centre and a size: fire covers x 1500..1700, y 200..400 and jump covers x
    // 1200..1400, y 100..300. Finger 7 at (200, 200) is outside both.
    Place(fireButton->GetComponent<RectTransform>(), {1600, 300}, {200, 200});
    Place(jumpButton->GetComponent<RectTransform>(), {1300, 200}, {200, 200});

    // A third finger on empty screen (the joystick thumb) is not the UI's.
    Pointer(7, PointerPhase::Down, {200, 200});
    Pointer(1, PointerPhase::Down, {1600, 300});
    h.Step();
    Pointer(2, PointerPhase::Down, {1300, 200});
    // Ten units each way keeps the finger inside the fire button, so lifting it there still counts
    // as a click.
    Pointer(1, PointerPhase::Move, {1610, 310});
    h.Step();
    EXPECT_TRUE(fireButton->IsPressed());
    EXPECT_TRUE(jumpButton->IsPressed());

    Pointer(1, PointerPhase::Up, {1610, 310});
    Pointer(7, PointerPhase::Move, {260, 230});
    h.Step();
    // Events of this frame are still readable until the next one begins.
    EXPECT_EQ(fire.clicks, 1);
    EXPECT_EQ(jump.clicks, 0);
    EXPECT_FALSE(fireButton->IsPressed());
    EXPECT_TRUE(jumpButton->IsPressed()) << "lifting one finger must not release the other button";

    Pointer(2, PointerPhase::Up, {1300, 200});
    Pointer(7, PointerPhase::Up, {260, 230});
    h.GetScene().PollEvents();  // only the event phase, so the frame's events stay readable
    EXPECT_EQ(jump.clicks, 1);
    EXPECT_EQ(fire.clicks, 1);
    // Only the two Ups queued since the last step are listed, in feeding order: index 0 is finger
    // 2 on the jump button, index 1 is finger 7.
    const auto& events = Input::PointerEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].takenByUI);
    EXPECT_FALSE(events[1].takenByUI) << "a finger that went down outside the UI stays gameplay's";
    // PollEvents ran without the rest of a step, so the test itself moves Input on to the next
    // frame.
    Input::BeginFrame();
}

TEST_F(UITest, ReleaseOutsideTheButtonOrOnADisabledOneDoesNotClick) {
    Counter c;
    Button* b = CountingButton(root, c);
    Place(b->GetComponent<RectTransform>(), {500, 500}, {200, 100});
    Pointer(1, PointerPhase::Down, {500, 500});
    h.Step();
    // The button covers x 400..600 and y 450..550, so the finger is well outside when it lifts.
    Pointer(1, PointerPhase::Move, {900, 900});
    h.Step();
    Pointer(1, PointerPhase::Up, {900, 900});
    h.Step();
    EXPECT_EQ(c.clicks, 0);

    b->SetInteractable(false);
    Tap(1, {500, 500});
    EXPECT_EQ(c.clicks, 0);
    // The same tap clicks once the button is enabled again, which shows that the flag alone
    // stopped the previous one.
    b->SetInteractable(true);
    Tap(1, {500, 500});
    EXPECT_EQ(c.clicks, 1);
}

// One tap is repeated at a point where both canvases have a button, changing only the settings of
// the upper canvas's group.
TEST_F(UITest, InvisibleCanvasGroupThatDoesNotBlockLetsPointersThrough) {
    Counter below;
    Button* under = CountingButton(root, below);
    Place(under->GetComponent<RectTransform>(), {960, 540}, {400, 200});

    // A full-screen overlay on a higher canvas, faded out.
    Canvas* top = UIFactory::CreateCanvas("Overlay", 10);
    Image* cover = UIFactory::Panel(top->GetComponent<RectTransform>());
    cover->GetComponent<RectTransform>()->StretchToParent();
    Counter overlayClicks;
    Button* overlayButton = cover->GetGameObject()->AddComponent<Button>();
    overlayButton->onClick.Subscribe([&] { ++overlayClicks.clicks; });
    // The group sits on the canvas object while the button is on its child, so these settings have
    // to reach down the hierarchy.
    CanvasGroup* group = top->GetGameObject()->AddComponent<CanvasGroup>();

    // The last two members are the expected counts; the Counter also named overlayClicks holds the
    // actual one. Rows two and three both have alpha 0, so blocksRaycasts decides whether the tap
    // gets through.
    struct Case { float alpha; bool blocks; bool interactable; int belowClicks; int overlayClicks; };
    const Case cases[] = {
        {1, true, true, 0, 1},    // a visible overlay takes the tap
        {0, false, true, 1, 0},   // hidden and not blocking: the tap reaches the button below
        {0, true, false, 0, 0},   // hidden, blocking, not interactable: swallowed
    };
    for (const Case& k : cases) {
        // Both counts restart for each row, so the expected numbers do not add up across rows.
        below.clicks = overlayClicks.clicks = 0;
        group->alpha = k.alpha;
        group->blocksRaycasts = k.blocks;
        group->interactable = k.interactable;
        Tap(3, {960, 540});
        EXPECT_EQ(below.clicks, k.belowClicks) << "alpha " << k.alpha << " blocks " << k.blocks;
        EXPECT_EQ(overlayClicks.clicks, k.overlayClicks) << "alpha " << k.alpha << " blocks " << k.blocks;
    }
}

TEST_F(UITest, EventTriggerReportsDownDragAndUpWithDeltas) {
    RectTransform* zone = UIFactory::Element("LookZone", root);
    zone->StretchToParent();
    Image* area = zone->GetGameObject()->AddComponent<Image>();
    area->color = Color::Clear();
    EventTrigger* t = zone->GetGameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> log;
    Vector2 lastDelta{0};
    t->onPointerDown.Subscribe([&](PointerEventData&) { log.push_back("down"); });
    t->onDrag.Subscribe([&](PointerEventData& e) { log.push_back("drag"); lastDelta = e.delta; });
    t->onPointerUp.Subscribe([&](PointerEventData&) { log.push_back("up"); });
    Pointer(4, PointerPhase::Down, {1000, 500});
    h.Step();
    Pointer(4, PointerPhase::Move, {1003, 498});  // under the drag threshold: still a drag for a touch area
    h.Step();
    // The delta is the new position minus the old: 1003 - 1000 = 3 and 498 - 500 = -2.
    EXPECT_EQ(lastDelta, Vector2(3, -2));
    Pointer(4, PointerPhase::Up, {1003, 498});
    h.Step();
    // Comparing the whole log also proves that the Up, fed at the last Move's position, adds no
    // second drag.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "drag", "up"}));
}

}  // namespace uitest

namespace uitest {

// A press can end without a click in two ways, and both happen at the button's centre, so the
// finger's position cannot be what prevents the click.
TEST_F(UITest, HeldButtonReleasedByCodeOrCancelledPointerDoesNotClick) {
    int clicks = 0, ups = 0;
    Button* attack = UIFactory::TextButton(root, "Fire", Color::White());
    Place(attack->GetComponent<RectTransform>(), {1600, 300}, {200, 200});
    attack->onClick.Subscribe([&] { ++clicks; });
    EventTrigger* t = attack->GetGameObject()->AddComponent<EventTrigger>();
    t->onPointerUp.Subscribe([&](PointerEventData&) { ++ups; });

    Pointer(1, PointerPhase::Down, {1600, 300});
    h.Step();
    ASSERT_TRUE(attack->IsPressed());
    // The HUD hides itself and releases a held attack.
    h.GetScene().System<EventSystem>().ReleasePointersOn(*attack->GetGameObject());
    EXPECT_FALSE(attack->IsPressed());
    EXPECT_EQ(ups, 1);
    // The finger itself was still down; its real Up arrives after the forced release and must
    // cause neither a click nor a second onPointerUp.
    Pointer(1, PointerPhase::Up, {1600, 300});
    h.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ups, 1) << "the release is sent once";

    Pointer(2, PointerPhase::Down, {1600, 300});
    h.Step();
    Pointer(2, PointerPhase::Cancel, {1600, 300});
    h.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(attack->IsPressed());
}

}  // namespace uitest

namespace uitest {

// The button is a child of the look area, so one finger can hold the button while its drags go to
// the parent's trigger.
TEST_F(UITest, FireButtonOnTheLookAreaStaysHeldWhileTheSameFingerAims) {
    RectTransform* zone = UIFactory::Element("LookZone", root);
    zone->StretchToParent();
    zone->GetGameObject()->AddComponent<Image>()->color = Color::Clear();
    EventTrigger* look = zone->GetGameObject()->AddComponent<EventTrigger>();
    look->keepChildPress = true;
    Vector2 aimed{0};
    look->onDrag.Subscribe([&](PointerEventData& e) { aimed += e.delta; });
    Button* fire = UIFactory::TextButton(zone, "Fire", Color::White());
    Place(fire->GetComponent<RectTransform>(), {1600, 300}, {200, 200});

    Pointer(1, PointerPhase::Down, {1600, 300});
    h.Step();
    for (int i = 1; i <= 3; ++i) {
        // The finger visits x 1560, 1520 and 1480. The last is past the button's left edge at
        // 1500, yet the press must hold, and three deltas of -40 add up to -120.
        Pointer(1, PointerPhase::Move, {1600.0f - 40 * i, 300});
        h.Step();
    }
    EXPECT_TRUE(fire->IsPressed());
    EXPECT_EQ(aimed, Vector2(-120, 0));

    look->keepChildPress = false;  // handing over instead: the press ends with the first drag
    // Finger 1 lifts before the second half, so IsPressed below depends on finger 2 alone.
    Pointer(1, PointerPhase::Up, {1480, 300});
    h.Step();
    Pointer(2, PointerPhase::Down, {1600, 300});
    h.Step();
    // x 1590 is still inside the button, so it is the drag and not leaving the button that ends
    // the press.
    Pointer(2, PointerPhase::Move, {1590, 300});
    h.Step();
    EXPECT_FALSE(fire->IsPressed());
}

}  // namespace uitest
