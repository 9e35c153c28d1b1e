/*
 * Builds and updates one milestone card of the rank table: the rank's icon, score and name, its
 * reward, a reached check and a progress bar. Create picks the component by reward type, and that
 * choice fills the middle area through BuildReward while the rest of the card is shared. After
 * that, Set puts a rank on the card and clears its progress, so SetProgress has to follow Set. The
 * check and the bar are themselves the record of the card's state, which the query methods read
 * back.
 */
#include "game/ui/menu/RankTableItemCore.h"
#include "game/ui/OutlinedText.h"

#include "engine/resources/Resources.h"
#include "game/ui/menu/RankReward.h"
#include "game/ui/menu/RankTableItems.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {
RectTransform* RT(Component* c) { return c->GetComponent<RectTransform>(); }
}  // namespace

RankTableItemCore* RankTableItemCore::Create(RankRewardType type, RectTransform* parent) {
    RectTransform* rt = UIFactory::Element("RankMilestone_" + EnumName(type), parent);
    rt->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {kWidth, kHeight});
    LayoutElement* layout = rt->GetGameObject()->AddComponent<LayoutElement>();
    // Minimum and preferred size are equal, so a layout group has no smaller size to squeeze the
    // card to.
    layout->preferredWidth = layout->minWidth = kWidth;
    layout->preferredHeight = layout->minHeight = kHeight;
    GameObject* go = rt->GetGameObject();
    RankTableItemCore* item = nullptr;
    // There is no default: `type` must be one of these five, because `item` is used right after
    // the switch. A new reward type needs its own case here.
    switch (type) {
        case RankRewardType::Gold: item = go->AddComponent<RankTableItem_Gold>(); break;
        case RankRewardType::Map: item = go->AddComponent<RankTableItem_Map>(); break;
        case RankRewardType::Skin: item = go->AddComponent<RankTableItem_NewSkin>(); break;
        case RankRewardType::Weapon: item = go->AddComponent<RankTableItem_Weapon>(); break;
        case RankRewardType::None: item = go->AddComponent<RankTableItem_None>(); break;
    }
    // Runs once the component is on its object, since the parts are built under that object's
    // rectangle. OnCreated comes second and can count on them.
    item->BuildParts();
    item->OnCreated();
    return item;
}

Text* RankTableItemCore::Caption(RectTransform* parent, float size, Color color) {
    Text* t = OutlinedLabel(parent, "", size, color, TextAnchor::MiddleCenter, false, 2.0f);
    // Long names shrink to fit their box, but not below size 28.
    t->bestFit = true;
    t->minSize = 28;
    return t;
}

Image* RankTableItemCore::Picture(RectTransform* parent) {
    Image* img = UIFactory::Panel(parent, Color::White());
    img->type = ImageType::Simple;
    // The picture keeps its proportions inside the box instead of being stretched to it.
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

void RankTableItemCore::BuildParts() {
    RectTransform* root = RT(this);
    Image* back = UIFactory::Panel(root, Color(0.10f, 0.11f, 0.20f, 0.88f));
    back->raycastTarget = false;
    RT(back)->StretchToParent();
    // Top: the rank's icon with the score it needs beside it, the rank's name under them.
    Image* icon = Picture(root);
    RT(icon)->Set({0, 1}, {0, 1}, {0, 1}, {8, -8}, {72, 72});
    _rankIcon.Reset(icon);
    Text* score = Caption(root, 32, Color::Bytes(255, 214, 60));
    // Starts at 88, just past the icon that ends at 80. The width is the card's less 96, which
    // leaves 8 free at the right edge.
    RT(score)->Set({0, 1}, {1, 1}, {0, 1}, {88, -8}, {-96, 72});
    _scoreValueLabel.Reset(score);
    Text* title = Caption(root, 30, Color::White());
    RT(title)->Set({0, 1}, {1, 1}, {0, 1}, {6, -84}, {-12, 40});
    _rankTitleLabel.Reset(title);
    // Middle: the reward.
    RectTransform* area = UIFactory::Element("Reward", root);
    // Starts 52 above the bottom, clear of the check and bar, and is 180 shorter than the card.
    // Its top is therefore 128 below the card's top, just under the name, which ends at 124.
    area->Set({0, 0}, {1, 1}, {0.5f, 0}, {0, 52}, {-12, -180});
    BuildReward(area);
    // Bottom: the reached check and the bar toward the next rank.
    Toggle* toggle = UIFactory::CheckBox(root, "");
    // The check shows a state; the player cannot switch it.
    toggle->SetInteractable(false);
    RT(toggle)->Set({0, 0}, {0, 0}, {0, 0}, {8, 8}, {36, 36});
    if (Transform* box = RT(toggle)->GetTransform()->ChildCount() > 0 ? RT(toggle)->GetTransform()->GetChild(0) : nullptr)
        box->GetGameObject()->GetComponent<RectTransform>()->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {36, 36});
    _rewardedToggle.Reset(toggle);
    Image* bar = UIFactory::ProgressBar(root, Color::Bytes(60, 190, 90), 0.0f);
    // ProgressBar returns the moving fill, so its parent, the bar's frame, is what gets placed
    // here and hidden in HideProgressBar.
    bar->GetTransform()->Parent()->GetGameObject()->GetComponent<RectTransform>()->Set(
        {0, 0}, {1, 0}, {0, 0}, {52, 12}, {-60, 28});
    _progressBarValue.Reset(bar);
}

// Resets the check and the fill but does not show a bar again that HideProgressBar has hidden.
void RankTableItemCore::Set(const RankPreset& rankInfo) {
    _info = rankInfo;
    if (Toggle* t = _rewardedToggle.Get()) t->SetIsOnWithoutNotify(false);
    if (Image* bar = _progressBarValue.Get()) bar->fillAmount = 0.0f;
    if (Text* t = _rankTitleLabel.Get()) t->SetText(rankInfo.RankName);
    if (Image* icon = _rankIcon.Get()) {
        auto sprite = Resources::LoadSpriteWhenDrawn(rankInfo.RankIcon);
        icon->sprite = sprite;
        // With no sprite the image is switched off, so no blank white square is drawn.
        icon->SetEnabled(sprite != nullptr);
    }
    if (Text* t = _scoreValueLabel.Get()) t->SetText(std::to_string(rankInfo.TargetScore));
}

void RankTableItemCore::HideProgressBar() {
    if (Image* bar = _progressBarValue.Get()) bar->GetTransform()->Parent()->GetGameObject()->SetActive(false);
}

// Also ticks the check, so a card with progress 0 still counts as reached. The value goes to the
// bar as given, without clamping.
void RankTableItemCore::SetProgress(float progress) {
    if (Toggle* t = _rewardedToggle.Get()) t->SetIsOnWithoutNotify(true);
    if (Image* bar = _progressBarValue.Get()) bar->fillAmount = progress;
}

// Pays the rank from the last Set. It leaves the paid-up mark alone, so a second call pays again;
// RankReward::PayReachedRanks is what guards against that.
void RankTableItemCore::DoReward(PlayerType side) { RankReward::Pay(_info, side); }

bool RankTableItemCore::Rewarded() const {
    const Toggle* t = _rewardedToggle.Get();
    return t && t->IsOn();
}

// A missing bar reads as 0, the same as an empty one.
float RankTableItemCore::Progress() const {
    const Image* bar = _progressBarValue.Get();
    return bar ? bar->fillAmount : 0.0f;
}

// Looks at the frame's own active switch, the one HideProgressBar turns off.
bool RankTableItemCore::ProgressBarShown() const {
    const Image* bar = _progressBarValue.Get();
    return bar && bar->GetTransform()->Parent()->GetGameObject()->ActiveSelf();
}

}  // namespace game
