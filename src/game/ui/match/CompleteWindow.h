#pragma once
/// The mission-complete window: opened when the last wave of a mission is
/// cleared. Play ends at once (the round-end status), the window itself comes
/// a second later with "Mission completed!", the waves cleared and the gold the
/// mission pays (paid and saved when it opens: a safe point). MENU leaves the
/// match. Registered in Interface::Windows().
#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "game/ui/WindowCore.h"

namespace game {

class CompleteWindow : public WindowCore {
public:
    /// Builds the window under `canvasRoot`, hidden.
    static CompleteWindow* Create(engine::ui::RectTransform* canvasRoot);

    /// Status RoundEnd and a success pulse now; the reward is paid and saved; the window
    /// shows 1 s later.
    void Show() override;
    /// Closes the window.
    void Hide() override;
    /// MENU: the round-end window's way to the menu, then Hide.
    void Menu();
    /// The next level of the ladder (Saves Level and Location advance; Location wraps).
    void Next();
    /// True from Show until Hide (also during the second before the window appears).
    bool Opened() const { return _opened; }

    /// Gold the mission pays.
    static int MissionReward();
    /// Levels of the ladder that Next walks through.
    static constexpr int LevelsCount = 1;

    engine::ui::Button* MenuButton() const { return menuButton.Get(); }
    std::string TitleText() const { return title ? title->GetText() : std::string(); }
    std::string RewardText() const { return _reward ? _reward->GetText() : std::string(); }
    std::string WavesText() const { return _waves ? _waves->GetText() : std::string(); }

    engine::Ref<engine::ui::Text> title;
    /// Shown only outside missions / only on missions.
    std::vector<engine::Ref<engine::GameObject>> missionOffGo, missionOnGo;
    engine::Ref<engine::ui::Button> menuButton;

private:
    bool _opened = false;
    engine::Ref<engine::ui::Text> _reward, _waves;
};

}  // namespace game
