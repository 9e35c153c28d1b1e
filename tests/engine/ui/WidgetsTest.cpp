/*
 * Toggles, a slider and a text field are driven by taps, drags, typed text and keys, and by direct
 * setter calls, and both the resulting state and the reported changes are checked. Input is queued
 * and takes effect in the next h.Step, while setters are checked without a step. The last test
 * needs no scene and calls the UTF-8 decoder directly.
 */
#include "UITestSupport.h"

namespace uitest {

TEST_F(UITest, ToggleGroupKeepsExactlyOneToggleOn) {
    ToggleGroup* group = root->GetGameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        Toggle* t = UIFactory::CheckBox(root, "Side " + std::to_string(i));
        // The boxes are centred at y 900, 750 and 600, which is where the taps below aim.
        Place(t->GetComponent<RectTransform>(), {400, 900.0f - 150 * i}, {360, 72});
        t->SetGroup(group);
        t->onValueChanged.Subscribe([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    h.Step();  // Start: a strict group with nothing on turns its first toggle on
    EXPECT_TRUE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[0]->graphic->Enabled());
    EXPECT_FALSE(toggles[2]->graphic->Enabled()) << "a toggle that is off shows no check mark";
    // Drops what the automatic switch-on may have logged, so the next comparison sees the tap's
    // changes alone.
    changes.clear();

    Tap(1, {400, 750});  // the second
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"})) << "the old choice is switched off before the new one reports";

    Tap(1, {400, 750});  // tapping the one that is on cannot leave none on
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_EQ(group->ActiveToggles().size(), 1u);

    // Setting a toggle from code obeys the group as a tap does: the second goes off when the third
    // goes on.
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
    EXPECT_FALSE(toggles[1]->graphic->Enabled()) << "the check mark follows the state";

    group->allowSwitchOff = true;
    // The third toggle is the one that is on, so with allowSwitchOff this tap leaves the group
    // empty.
    Tap(1, {400, 600});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UITest, SliderFollowsTheFingerWithWholeNumbers) {
    Slider* s = UIFactory::ValueSlider(root, Color::Green());
    Place(s->GetComponent<RectTransform>(), {960, 540}, {1000, 60});  // x 460..1460
    s->SetRange(0, 10);
    s->SetWholeNumbers(true);
    std::vector<float> values;
    s->onValueChanged.Subscribe([&](float v) { values.push_back(v); });
    // x 790 is 0.33 of the track, or 3.3 in the range 0..10, which whole numbers round to 3.
    Pointer(1, PointerPhase::Down, {460 + 1000 * 0.33f, 540});
    h.Step();
    EXPECT_EQ(s->Value(), 3);
    Pointer(1, PointerPhase::Move, {2000, 540});  // past the end clamps
    h.Step();
    Pointer(1, PointerPhase::Up, {2000, 540});
    h.Step();
    // The Down reports 3 and the clamped Move 10; the Up at the same place reports nothing more.
    EXPECT_EQ(values, (std::vector<float>{3, 10}));
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 1.0f);
    s->SetValue(-5);
    EXPECT_EQ(s->Value(), 0);
}

TEST_F(UITest, InputFieldTakesTypedUtf8TextUpToItsLimit) {
    InputField* field = UIFactory::TextInput(root, "Your name");
    Place(field->GetComponent<RectTransform>(), {960, 540}, {600, 84});
    // The limit counts code points, not bytes: "Zoë ✓" is 5 code points but already 8 bytes, and
    // there must still be room for three more.
    field->characterLimit = 8;
    std::string ended;
    int endCount = 0;
    field->onEndEdit.Subscribe([&](const std::string& t) { ended = t; ++endCount; });
    h.Step();
    EXPECT_TRUE(field->placeholder->Enabled());

    Tap(1, {960, 540});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(h.GetScene().System<EventSystem>().WantsTextInput());
    // The newline inside typed text is dropped and does not end editing; the Return key further
    // down does that.
    Input::FeedText("Zoë ✓\n");
    h.Step();
    EXPECT_EQ(field->GetText(), "Zoë ✓") << "control characters are dropped";
    Input::FeedText("日本語ですよ");  // only three more code points fit
    h.Step();
    EXPECT_EQ(field->GetText(), "Zoë ✓日本語");
    EXPECT_EQ(Utf8Length(field->GetText()), 8u);
    EXPECT_EQ(field->textComponent->GetText(), field->GetText());

    Input::FeedKey(KeyCode::Backspace, true);  // removes a whole code point, never half of one
    h.Step();
    Input::FeedKey(KeyCode::Backspace, false);
    EXPECT_EQ(field->GetText(), "Zoë ✓日本");
    Input::FeedKey(KeyCode::Return, true);
    h.Step();
    Input::FeedKey(KeyCode::Return, false);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, "Zoë ✓日本");

    // A tap elsewhere also ends editing; the limit holds for text set from code too.
    Tap(1, {960, 540});
    // The field covers x 660..1260, so this tap misses it. Return ended the first edit and this
    // ends the second, hence a count of 2.
    Tap(1, {100, 100});
    EXPECT_EQ(endCount, 2);
    field->SetText("abcdefghijk");
    EXPECT_EQ(field->GetText(), "abcdefgh");
}

// Each byte that cannot be part of a valid sequence yields its own U+FFFD, so two bad bytes give
// two replacements and not one.
TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    using engine::ui::DecodeUtf8;
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9"), (std::vector<uint32_t>{'a', 0xE9}));
    EXPECT_EQ(DecodeUtf8("\xE2\x9C"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));  // cut short
    // Decoded naively these two bytes would give 0x2F, a slash, which must be written as a single
    // byte.
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));  // overlong
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98\x80"), (std::vector<uint32_t>{0x1F600}));
}

}  // namespace uitest
