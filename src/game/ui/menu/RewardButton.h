#pragma once
/// The swinging-arrow multiplier: an arrow runs back and forth over a bar marked
/// x1 x2 x3 x2 x1 from the moment the control is enabled; pressing the button
/// stops it and raises OnGetReward with the multiplier under the arrow.
#include "engine/core/Core.h"
#include "engine/ui/UI.h"

namespace game {

class RewardButton : public engine::Component {
public:
    /// Swings per second of the arrow's position (a full swing there and back takes 2 / kSpeed s).
    static constexpr float kSpeed = 1.3f;
    /// Builds the bar, its arrow and the button under `parent`.
    static RewardButton* Create(engine::ui::RectTransform* parent, const std::string& label);
    /// The multiplier for an arrow position in [0, 1]: 1 below 0.12, 2 below 0.37, 3 below 0.63,
    /// 2 below 0.88, 1 from there.
    static int MultiplierAt(float value);
    /// `t` folded into [0, 1]: rising over [0, 1], falling over [1, 2], and so on.
    static float PingPong(float t);

    /// Raised once per press with the multiplier.
    engine::Event<int> OnGetReward;
    /// The button under the arrow.
    void GetReward();
    float ArrowValue() const { return _value; }
    /// Places the arrow (tests, and the swing itself).
    void SetArrowValue(float value);
    bool Moving() const { return _canMove; }
    engine::ui::Button* PressButton() const { return _button.Get(); }

    void OnEnable() override;
    void Update() override;

private:
    engine::Ref<engine::ui::RectTransform> _arrow;
    engine::Ref<engine::ui::Button> _button;
    float _time = 0.0f;
    float _value = 0.0f;
    bool _canMove = false;
};

}  // namespace game
