/*
 * Builds one daily quest row and turns its two buttons into reward claims. The row stores no
 * progress: QuestsWindow::LoadItems creates it, passes the numbers to Set and replaces it on the
 * next load. Get claims at once, while GetX3 claims after a rewarded video. Both go through
 * DailyQuests by slot number, and a successful claim asks the window for fresh rows, which removes
 * the row that was clicked.
 */
#include "game/ui/menu/QuestItem.h"

#include <algorithm>

#include "game/data/DailyQuests.h"
#include "game/services/AdManager.h"
#include "game/tools/Sounds.h"
#include "game/tools/UITools.h"
#include "game/ui/menu/QuestsWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

Text* Caption(RectTransform* parent, float size, Color color, TextAnchor anchor) {
    Text* t = UIFactory::Label(parent, "", size, true, anchor);
    t->color = color;
    t->outline = true;
    // The label takes no pointer hits, so it cannot block a button it overlaps.
    t->raycastTarget = false;
    return t;
}

std::string TitleOf(const QuestInfoPreset& q) {
    std::string title = q.Title;
    const std::string x = std::to_string(q.TargetValue);
    // The search resumes behind the inserted number, so that text is not scanned again. With "Win
    // <x> games" and target 5, the match at index 4 is replaced and the search goes on from 5.
    for (size_t at = title.find("<x>"); at != std::string::npos; at = title.find("<x>", at + x.size()))
        title.replace(at, 3, x);
    return title;
}

}  // namespace

// The row gets no size or quest here: the caller places its rectangle, and the title, progress and
// gold labels stay empty until Set.
QuestItem* QuestItem::Create(RectTransform* parent, QuestsWindow* window, int slot) {
    Image* row = UIFactory::Panel(parent, Color(0.14f, 0.16f, 0.28f, 0.95f));
    row->raycastTarget = false;
    row->GetGameObject()->SetName("QuestItem" + std::to_string(slot));
    auto* rt = row->GetComponent<RectTransform>();
    QuestItem* item = row->GetGameObject()->AddComponent<QuestItem>();
    item->_window.Reset(window);
    item->_slot = slot;

    Text* title = Caption(rt, 48, Color::White(), TextAnchor::MiddleLeft);
    title->GetComponent<RectTransform>()->Set({0, 0.5f}, {0, 1}, {0, 1}, {30, -8}, {820, -8});
    item->_titleLabel.Reset(title);
    Text* target = Caption(rt, 40, Color::Bytes(170, 190, 230), TextAnchor::MiddleLeft);
    target->GetComponent<RectTransform>()->Set({0, 0}, {0, 0.5f}, {0, 0}, {30, 8}, {400, -8});
    item->_targetLabel.Reset(target);
    Text* reward = Caption(rt, 44, Color::Bytes(255, 214, 60), TextAnchor::MiddleRight);
    reward->GetComponent<RectTransform>()->Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-700, 0}, {300, 80});
    item->_rewardLabel.Reset(reward);

    RectTransform* buttons = UIFactory::Element("Buttons", rt);
    buttons->Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-24, 0}, {640, 144});
    item->_buttonsPanel.Reset(buttons->GetGameObject());
    // The click handlers capture this Ref instead of the raw pointer because rows are destroyed on
    // each reload.
    Ref<QuestItem> self(item);
    Button* get = UIFactory::TextButton(buttons, "GET", Color::Bytes(60, 170, 80));
    get->GetGameObject()->SetName("Get");
    get->GetComponent<RectTransform>()->Set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {260, 0});
    get->onClick.Subscribe([self] {
        if (QuestItem* i = self.Get()) i->Get();
    });
    item->_getButton.Reset(get);
    Button* x3 = UIFactory::TextButton(buttons, "x3 VIDEO", Color::Bytes(230, 150, 50));
    x3->GetGameObject()->SetName("GetX3");
    x3->GetComponent<RectTransform>()->Set({1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {340, 0});
    x3->onClick.Subscribe([self] {
        if (QuestItem* i = self.Get()) i->GetX3();
    });
    item->_getAdButton.Reset(x3);

    Text* received = Caption(rt, 48, Color::Bytes(140, 230, 140), TextAnchor::MiddleCenter);
    received->SetText("RECEIVED");
    // The same rectangle as the buttons' panel; Set shows one of the two, so they do not overlap
    // on screen.
    received->GetComponent<RectTransform>()->Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-24, 0}, {640, 144});
    item->_receivedPanel.Reset(received->GetGameObject());
    return item;
}

void QuestItem::Set(const QuestInfoPreset& data, int currentValue, bool rewardReceived) {
    _data = data;
    // std::clamp needs an upper bound that is not below the lower one, hence the max with 0. For
    // target 10, a value of 14 shows "10/10" and counts as reached, while 7 shows "7/10" and does
    // not.
    const int clamped = std::clamp(currentValue, 0, std::max(0, data.TargetValue));
    const bool reached = clamped >= data.TargetValue;
    if (Text* t = _titleLabel.Get()) t->SetText(TitleOf(data));
    if (Text* t = _targetLabel.Get()) t->SetText(std::to_string(clamped) + "/" + std::to_string(data.TargetValue));
    if (Text* t = _rewardLabel.Get()) t->SetText(UITools::ToMoneyFormat(data.GoldReward) + " GOLD");
    for (Button* b : {_getButton.Get(), _getAdButton.Get()}) {
        // A button whose Ref is empty is skipped and the other one is still updated.
        if (!b) continue;
        b->SetInteractable(reached);
        // Buttons that cannot be pressed yet are drawn dim.
        if (Image* img = b->GetComponent<Image>()) img->color.a = reached ? 1.0f : 0.35f;
    }
    if (GameObject* o = _receivedPanel.Get()) o->SetActive(rewardReceived);
    if (GameObject* o = _buttonsPanel.Get()) o->SetActive(!rewardReceived);
}

bool QuestItem::ShowsReceived() const {
    const GameObject* o = _receivedPanel.Get();
    return o && o->ActiveSelf();
}

// A claim that returns 0 leaves the rows as they are. Otherwise LoadItems destroys this row's own
// object, so it has to stay the last step and no member may be used after it.
void QuestItem::Get() {
    if (Sounds* s = Sounds::Instance()) s->PlaySound(Sounds::SoundType::UiClick, 0.6f);
    if (DailyQuests::CollectReward(_slot, 1) == 0) return;
    if (QuestsWindow* w = _window.Get()) w->LoadItems();
}

void QuestItem::GetX3() {
    if (Sounds* s = Sounds::Instance()) s->PlaySound(Sounds::SoundType::UiClick, 0.6f);
    // Asked before the video, so the player does not watch one for a reward that is not waiting.
    // CollectReward still decides when the video ends, since the state may have changed by then.
    if (!DailyQuests::RewardWaiting(_slot)) return;
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    // Local copies for the callback: naming the members in the lambda would capture this row's
    // pointer.
    Ref<QuestsWindow> window = _window;
    const int slot = _slot;
    // The slot, not the row: the rows are rebuilt while the video shows.
    ads->ShowRewardedVideo("QuestRewardGetX3", [window, slot] {
        // The gold is claimed even if the window was closed or is gone by now. Just the redraw
        // needs an open window, and a later Show loads the rows anyway.
        if (DailyQuests::CollectReward(slot, 3) == 0) return;
        if (QuestsWindow* w = window.Get(); w && w->Opened()) w->LoadItems();
    });
}

}  // namespace game
