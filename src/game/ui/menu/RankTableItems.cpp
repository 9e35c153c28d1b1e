/*
 * Fills the reward part of a rank table item, one class per reward kind. BuildReward lays out the
 * kind's pictures and captions inside the given area and keeps references to those that Set
 * changes later. Set runs the shared base step first, then records the class's own kind and writes
 * the rank's reward texts and picture into the kept parts.
 */
#include "game/ui/menu/RankTableItems.h"

#include "engine/resources/Resources.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {
RectTransform* RT(Component* c) { return c->GetComponent<RectTransform>(); }
// Sets the enabled state both ways, so an item refilled with a loadable picture reappears after
// one that gave no sprite.
void Show(Image* img, const std::string& picture) {
    if (!img) return;
    auto sprite = Resources::LoadSpriteWhenDrawn(picture);
    img->sprite = sprite;
    img->SetEnabled(sprite != nullptr);
}
}  // namespace

// The kind is written after the base call, so Type() reports this class's kind whatever the preset
// holds.
void RankTableItem_None::Set(const RankPreset& rankInfo) {
    RankTableItemCore::Set(rankInfo);
    _type = RankRewardType::None;
}

// The coin is the same for every rank, so it is loaded here and Set touches only the amount.
void RankTableItem_Gold::BuildReward(RectTransform* area) {
    Image* coin = Picture(area);
    coin->sprite = Resources::LoadSprite("Textures/Icons/Gold");
    RT(coin)->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {76, 76});
    Text* value = Caption(area, 44, Color::Bytes(255, 214, 60));
    // The coin ends at 8 + 76 = 84, so the text starts at 92; the width of -92 keeps its right
    // edge on the area's.
    RT(value)->Set({0, 0}, {1, 1}, {0, 0.5f}, {92, 0}, {-92, 0});
    _rewardValueLabel.Reset(value);
}

void RankTableItem_Gold::Set(const RankPreset& rankInfo) {
    RankTableItemCore::Set(rankInfo);
    _type = RankRewardType::Gold;
    if (Text* t = _rewardValueLabel.Get()) t->SetText(rankInfo.RewardDescription);
}

void RankTableItem_Map::BuildReward(RectTransform* area) {
    Image* preview = Picture(area);
    // Taking 38 off the height leaves room for the 36-high title below, with a gap of 2.
    RT(preview)->Set({0, 0}, {1, 1}, {0.5f, 1}, {0, 0}, {0, -38});
    _mapPreview.Reset(preview);
    Text* title = Caption(area, 28, Color::Bytes(150, 220, 255));
    RT(title)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 36});
    _mapTitleLabel.Reset(title);
}

void RankTableItem_Map::Set(const RankPreset& rankInfo) {
    RankTableItemCore::Set(rankInfo);
    _type = RankRewardType::Map;
    if (Text* t = _mapTitleLabel.Get()) t->SetText(rankInfo.RewardDescription);
    Show(_mapPreview.Get(), rankInfo.RewardIcon);
}

void RankTableItem_NewSkin::BuildReward(RectTransform* area) {
    Image* preview = Picture(area);
    RT(preview)->StretchToParent();
    _skinPreview.Reset(preview);
}

void RankTableItem_NewSkin::Set(const RankPreset& rankInfo) {
    RankTableItemCore::Set(rankInfo);
    _type = RankRewardType::Skin;
    Show(_skinPreview.Get(), rankInfo.RewardIcon);
}

void RankTableItem_Weapon::BuildReward(RectTransform* area) {
    Image* preview = Picture(area);
    // Centred and 72 shorter than the area, the picture leaves 36 above and below, enough for the
    // two 34-high captions.
    RT(preview)->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, -72});
    _weaponPreview.Reset(preview);
    Text* title = Caption(area, 28, Color::Bytes(255, 170, 90));
    RT(title)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 34});
    _weaponTitleLabel.Reset(title);
    Text* description = Caption(area, 28, Color::White());
    RT(description)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 34});
    _weaponDescriptionLabel.Reset(description);
}

void RankTableItem_Weapon::Set(const RankPreset& rankInfo) {
    RankTableItemCore::Set(rankInfo);
    _type = RankRewardType::Weapon;
    if (Text* t = _weaponTitleLabel.Get()) t->SetText(rankInfo.RewardTitle);
    if (Text* t = _weaponDescriptionLabel.Get()) t->SetText(rankInfo.RewardDescription);
    Show(_weaponPreview.Get(), rankInfo.RewardIcon);
}

}  // namespace game
