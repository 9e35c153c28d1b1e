#pragma once
/// One rank of the player panel's rank table: the rank's icon and name, the
/// score it needs, a check that is on once the rank is reached, a bar filling
/// toward the next rank, and the reward (drawn by the subclass of the reward's
/// kind, see RankTableItems.h). Items are made by `Create` as the element
/// "RankMilestone_{kind}" under the table's content.
#include "engine/ui/UI.h"
#include "game/data/Configuration.h"

namespace game {

class RankTableItemCore : public engine::Component {
public:
    /// Item size in canvas units.
    static constexpr float kWidth = 250.0f, kHeight = 290.0f;

    /// Builds the item for a reward kind under `parent` (the subclass of that kind).
    static RankTableItemCore* Create(RankRewardType type, engine::ui::RectTransform* parent);

    /// Run once the item's parts are built.
    virtual void OnCreated() {}
    /// Keeps a copy of the rank; toggle off, empty bar, the rank's name, icon and score.
    virtual void Set(const RankPreset& rankInfo);
    /// The top rank has no bar: hides the bar.
    virtual void HideProgressBar();
    /// The rank is reached: toggle on, bar filled to `progress`.
    virtual void SetProgress(float progress);
    /// Pays the rank's reward to `side` (RankReward::Pay).
    virtual void DoReward(PlayerType side);

    RankRewardType Type() const { return _type; }
    const RankPreset& Info() const { return _info; }
    bool Rewarded() const;
    float Progress() const;
    bool ProgressBarShown() const;
    const engine::ui::Text* TitleLabel() const { return _rankTitleLabel.Get(); }
    const engine::ui::Text* ScoreLabel() const { return _scoreValueLabel.Get(); }
    const engine::ui::Image* RankIcon() const { return _rankIcon.Get(); }

protected:
    /// Adds the kind's own parts into the reward area.
    virtual void BuildReward(engine::ui::RectTransform* area) = 0;
    /// Helpers for the subclasses' parts.
    static engine::ui::Text* Caption(engine::ui::RectTransform* parent, float size, engine::Color color);
    static engine::ui::Image* Picture(engine::ui::RectTransform* parent);

    RankRewardType _type = RankRewardType::None;
    RankPreset _info;

private:
    void BuildParts();
    engine::Ref<engine::ui::Toggle> _rewardedToggle;
    engine::Ref<engine::ui::Image> _progressBarValue;
    engine::Ref<engine::ui::Text> _rankTitleLabel;
    engine::Ref<engine::ui::Image> _rankIcon;
    engine::Ref<engine::ui::Text> _scoreValueLabel;
};

}  // namespace game
