#pragma once
/// The daily quests: three quests at a time with their progress, a countdown to
/// the next local midnight, a refresh paid by a video, and the two badges on the
/// menu's QUESTS button (a quest still open, a reward waiting). Registered in
/// Interface::Windows(); it is the single listener of the quest hub
/// (Actions::Quests::OnTaskComplete). The bookkeeping is DailyQuests'.
#include <any>
#include <vector>

#include "engine/ui/UI.h"
#include "game/data/Configuration.h"
#include "game/data/Enums.h"
#include "game/ui/WindowCore.h"

namespace game {

class QuestItem;

class QuestsWindow : public WindowCore {
public:
    using QuestType = game::QuestType;
    /// Builds the timer, the refresh button and the rows' place inside the frame's content,
    /// and the badges on the QUESTS button under `menuRoot` (the menu's object) when it has one.
    void Build(engine::ui::RectTransform* content, engine::GameObject* menuRoot);
    /// Prepares the day's quests (called once on the interface's first frame).
    void PrepareQuestForDay();
    /// Quest progress from the hub.
    void OnTaskComplete(QuestType kind, const std::any& value);
    void Show() override;
    void Hide() override;
    /// The refresh button: a "QuestsRefresh" video, then the next three quests.
    void RefreshQuests();
    /// Rebuilds the rows from the stored progress.
    void LoadItems();
    /// How many progress reports arrived.
    int ReportsReceived() const { return _reportsReceived; }

    const std::vector<QuestInfoPreset>& Quests() const { return _quests; }
    QuestItem* Item(int slot) const;
    engine::ui::Button* RefreshButton() const { return _refreshButton.Get(); }
    const engine::ui::Text* TimerLabel() const { return _timerLabel.Get(); }
    const engine::ui::Text* GoldLabel() const { return _goldLabel.Get(); }
    bool QuestsAlert() const;
    bool RewardAlert() const;

private:
    void UpdateAlerts();
    void DrawTimer(int64_t leftSeconds);
    void ReportQuestsGet();
    engine::Routine Countdown(int64_t leftSeconds);

    engine::Ref<engine::ui::Text> _timerLabel;
    engine::Ref<engine::ui::Text> _goldLabel;
    engine::Ref<engine::ui::RectTransform> _itemsRoot;
    engine::Ref<engine::ui::Button> _refreshButton;
    engine::Ref<engine::GameObject> _haveQuestsAlert;
    engine::Ref<engine::GameObject> _haveRewardAlert;
    std::vector<engine::Ref<QuestItem>> _items;
    std::vector<QuestInfoPreset> _quests;
    engine::RoutineHandle _countdown;
    bool _canHide = true;
    int _reportsReceived = 0;
};

}  // namespace game
