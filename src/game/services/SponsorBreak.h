#pragma once
/// The local provider's rewarded video: a full-screen card of our own with a
/// five-second countdown. "SKIP" closes it at any time and pays nothing; when
/// the countdown reaches zero the reward is earned and "CLOSE" appears. Runs on
/// real time, since game time is frozen while it shows.
#include <functional>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"

namespace game {

class SponsorBreak : public engine::Component {
public:
    /// Length of the break in real seconds.
    static constexpr float kDurationSeconds = 5.0f;

    /// Builds the break on a canvas above every window (hidden).
    static SponsorBreak* Create();

    /// Shows the break from the start. `earned` runs once when the countdown
    /// ends; `closed` runs once when the card leaves the screen.
    void Begin(const std::string& placement, std::function<void()> earned, std::function<void()> closed);
    bool Showing() const;
    /// Forgets both callbacks (their owner is going away).
    void DropCallbacks() {
        _onEarned = nullptr;
        _onClosed = nullptr;
    }
    /// Seconds left on the countdown (0 once earned).
    float SecondsLeft() const { return _secondsLeft; }
    bool Earned() const { return _earned; }

    /// The buttons, as a finger finds them (tests, the autoplay bot).
    engine::ui::Button* SkipButton() const { return _skip.Get(); }
    engine::ui::Button* CloseButton() const { return _close.Get(); }
    /// Which generated nextbot face the card shows (0 .. 43).
    int FaceIndex() const { return _faceIndex; }
    /// The picture of that face on the card.
    engine::ui::Image* FaceImage() const { return _face.Get(); }

    void Update() override;

private:
    void Finish();
    void Redraw();

    engine::Ref<engine::ui::Text> _countdown;
    engine::Ref<engine::ui::Text> _caption;
    engine::Ref<engine::ui::Image> _bar;
    engine::Ref<engine::ui::Image> _face;
    engine::Ref<engine::ui::Button> _skip;
    engine::Ref<engine::ui::Button> _close;
    std::function<void()> _onEarned;
    std::function<void()> _onClosed;
    float _secondsLeft = 0.0f;
    bool _earned = false;
    int _faceIndex = 0;
};

}  // namespace game
