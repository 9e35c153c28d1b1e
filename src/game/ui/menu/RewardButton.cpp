/*
 * Swings an arrow over a bar and turns the place where it stops into a multiplier. OnEnable picks
 * a random phase, Update folds the growing _time into a position in [0, 1], and GetReward freezes
 * that position and raises the event. _canMove serves both as the motion switch and as the
 * one-press latch, and only enabling the control again sets it. The position is used directly as
 * the arrow's anchor, so the band under the arrow is the one that counts.
 */
#include "game/ui/menu/RewardButton.h"

#include <cmath>

namespace game {

using namespace engine;
using namespace engine::ui;

RewardButton* RewardButton::Create(RectTransform* parent, const std::string& label) {
    RectTransform* root = UIFactory::Element("RewardButton", parent);
    root->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 330});
    // The bar: five bands, the middle one worth most.
    struct Band {
        float from, to;
        const char* text;
        Color color;
    };
    // The band edges repeat the limits in MultiplierAt and must change together with them, or the
    // label under the arrow will differ from the multiplier raised. They are fractions of the
    // bar's width: x3 covers 333 to 567 of 900 units.
    const Band bands[] = {{0.0f, 0.12f, "x1", Color::Bytes(90, 100, 140)},
                          {0.12f, 0.37f, "x2", Color::Bytes(60, 150, 200)},
                          {0.37f, 0.63f, "x3", Color::Bytes(240, 170, 50)},
                          {0.63f, 0.88f, "x2", Color::Bytes(60, 150, 200)},
                          {0.88f, 1.0f, "x1", Color::Bytes(90, 100, 140)}};
    for (const Band& b : bands) {
        Image* band = UIFactory::Panel(root, b.color);
        band->raycastTarget = false;
        band->GetComponent<RectTransform>()->Set({b.from, 1}, {b.to, 1}, {0.5f, 1}, {0, -40}, {0, 90});
        Text* t = UIFactory::Label(band->GetComponent<RectTransform>(), b.text, 36, true, TextAnchor::MiddleCenter);
        t->raycastTarget = false;
        t->GetComponent<RectTransform>()->StretchToParent();
    }
    Image* arrow = UIFactory::Panel(root, Color::White());
    arrow->raycastTarget = false;
    arrow->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0.5f, 1}, {0, -10}, {16, 150});
    ui::Button* button = UIFactory::TextButton(root, label, Color::Bytes(60, 170, 80));
    button->GetComponent<RectTransform>()->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {520, 144});
    RewardButton* rb = root->GetGameObject()->AddComponent<RewardButton>();
    // If OnEnable has already run during AddComponent, it found no arrow and stored only the
    // value; the next Update places the arrow.
    rb->_arrow.Reset(arrow->GetComponent<RectTransform>());
    rb->_button.Reset(button);
    Ref<RewardButton> self(rb);
    button->onClick.Subscribe([self] {
        if (RewardButton* r = self.Get()) r->GetReward();
    });
    return rb;
}

int RewardButton::MultiplierAt(float v) {
    // Limits are tested in rising order and an edge belongs to the band on its right, so exactly
    // 0.37 gives 3.
    if (v < 0.12f) return 1;
    if (v < 0.37f) return 2;
    if (v < 0.63f) return 3;
    if (v < 0.88f) return 2;
    return 1;
}

float RewardButton::PingPong(float t) {
    // The fold repeats every 2 units: 0.4 stays 0.4, 1.3 becomes 0.7 and 2.4 is 0.4 again. A
    // negative time mirrors its positive one.
    const float m = std::fmod(std::fabs(t), 2.0f);
    return m <= 1.0f ? m : 2.0f - m;
}

void RewardButton::SetArrowValue(float value) {
    _value = value;
    if (RectTransform* a = _arrow.Get()) {
        a->anchorMin = {value, 1};
        a->anchorMax = {value, 1};
    }
}

void RewardButton::OnEnable() {
    _time = Random::Value();
    _canMove = true;
    SetArrowValue(PingPong(_time));
}

void RewardButton::Update() {
    if (!_canMove) return;
    // Placed before the time advances, so the first frame shows the starting phase. At 0.02 s per
    // frame the phase moves 1.3 * 0.02 = 0.026.
    SetArrowValue(PingPong(_time));
    _time += Time::deltaTime * kSpeed;
}

void RewardButton::GetReward() {
    if (!_canMove) return;  // one reward per swing
    // Cleared before the event is raised, so a handler that calls GetReward again gets nothing.
    _canMove = false;
    // Uses the position last placed, the one the player saw, not the phase already advanced for
    // the next frame.
    const int multiplier = MultiplierAt(_value);
    Log::Info("Reward multiplier: x" + std::to_string(multiplier));
    OnGetReward.Raise(multiplier);
}

}  // namespace game
