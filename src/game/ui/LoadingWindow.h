#pragma once
/// The loading screen between the menu and a match: the map's preview and name,
/// a progress bar that creeps towards 0.9 while the match's players are
/// collected, rotating hints, and the hand-over to the HUD when done.
#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "game/ui/WindowCore.h"

namespace game {

class LoadingWindow : public WindowCore {
public:
    /// Builds the window's interface under `canvasRoot` (hidden) and returns it.
    static LoadingWindow* Create(engine::ui::RectTransform* canvasRoot);

    /// Fills in the selected map, shows the window and starts the loading sequence.
    void Show() override;

    void Update() override;

    /// The value the bar moves towards (0..1) and the value it shows.
    float TargetProgress() const { return _targetProgress; }
    float DisplayedProgress() const;
    /// Hints shown in rotation (scene data: at least two, since a hint never repeats).
    void SetRandomWords(std::vector<std::string> words) { _randomWords = std::move(words); }
    const std::string& CurrentHint() const;

private:
    engine::Routine LoadingSequence();
    engine::Routine HintRotation();
    void FinishLoading();

    engine::Ref<engine::ui::Image> _progressValue;
    engine::Ref<engine::ui::Image> _background;
    engine::Ref<engine::ui::Text> _titleLabel;
    engine::Ref<engine::ui::Text> _infoLabel;
    std::vector<std::string> _randomWords;
    engine::Ref<engine::ui::RectTransform> _bottomHolder;
    float _targetProgress = 0.0f;
    int _lastHint = -1;
};

}  // namespace game
