#pragma once
/// One row of the daily quests window: the quest's title, its progress, its gold,
/// and either the two reward buttons (take it, or triple it with a video) or the
/// "RECEIVED" mark. The buttons answer only once the target is reached.
#include "engine/ui/UI.h"
#include "game/data/Configuration.h"

namespace game {

class QuestsWindow;

class QuestItem : public engine::Component {
public:
    /// Builds a row under `parent` for slot `slot` of `window`.
    static QuestItem* Create(engine::ui::RectTransform* parent, QuestsWindow* window, int slot);
    /// Fills the row: "<x>" in the title becomes the target; progress shows clamped to the target.
    void Set(const QuestInfoPreset& data, int currentValue, bool rewardReceived);
    /// The take-reward button: the quest's gold once.
    void Get();
    /// The triple-reward button: a "QuestRewardGetX3" video, then three times the gold.
    void GetX3();

    engine::ui::Button* GetButton() const { return _getButton.Get(); }
    engine::ui::Button* GetAdButton() const { return _getAdButton.Get(); }
    const engine::ui::Text* TitleLabel() const { return _titleLabel.Get(); }
    const engine::ui::Text* TargetLabel() const { return _targetLabel.Get(); }
    bool ShowsReceived() const;
    int Slot() const { return _slot; }

private:
    engine::Ref<QuestsWindow> _window;
    int _slot = 0;
    engine::Ref<engine::ui::Text> _titleLabel;
    engine::Ref<engine::ui::Text> _targetLabel;
    engine::Ref<engine::ui::Text> _rewardLabel;
    engine::Ref<engine::ui::Button> _getButton;
    engine::Ref<engine::ui::Button> _getAdButton;
    engine::Ref<engine::GameObject> _receivedPanel;
    engine::Ref<engine::GameObject> _buttonsPanel;
    QuestInfoPreset _data;
};

}  // namespace game
