#pragma once
/// The rank table's items, one kind per reward kind: nothing, gold (the amount),
/// a map (its name and picture), a player skin (its picture), a weapon (its
/// name, description and picture).
#include "game/ui/menu/RankTableItemCore.h"

namespace game {

class RankTableItem_None final : public RankTableItemCore {
public:
    void Set(const RankPreset& rankInfo) override;

protected:
    void BuildReward(engine::ui::RectTransform*) override {}
};

class RankTableItem_Gold final : public RankTableItemCore {
public:
    void Set(const RankPreset& rankInfo) override;
    const engine::ui::Text* ValueLabel() const { return _rewardValueLabel.Get(); }

protected:
    void BuildReward(engine::ui::RectTransform* area) override;

private:
    engine::Ref<engine::ui::Text> _rewardValueLabel;
};

class RankTableItem_Map final : public RankTableItemCore {
public:
    void Set(const RankPreset& rankInfo) override;

protected:
    void BuildReward(engine::ui::RectTransform* area) override;

private:
    engine::Ref<engine::ui::Text> _mapTitleLabel;
    engine::Ref<engine::ui::Image> _mapPreview;
};

class RankTableItem_NewSkin final : public RankTableItemCore {
public:
    void Set(const RankPreset& rankInfo) override;

protected:
    void BuildReward(engine::ui::RectTransform* area) override;

private:
    engine::Ref<engine::ui::Image> _skinPreview;
};

class RankTableItem_Weapon final : public RankTableItemCore {
public:
    void Set(const RankPreset& rankInfo) override;

protected:
    void BuildReward(engine::ui::RectTransform* area) override;

private:
    engine::Ref<engine::ui::Text> _weaponTitleLabel, _weaponDescriptionLabel;
    engine::Ref<engine::ui::Image> _weaponPreview;
};

}  // namespace game
