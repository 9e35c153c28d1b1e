/*
 * Draws the daily quests kept by DailyQuests and keeps the gold header, timer, rows and menu
 * badges in step with them. Build must run first to create the widgets, then PrepareQuestForDay
 * settles the day's set. Progress reports, claimed rewards and the video refresh lead to
 * LoadItems, which throws the rows away and makes new ones from the stored values. While the
 * window is closed, a progress report updates just the badges. Show draws everything again and
 * starts the countdown, whose handle is kept so that a second one replaces the first.
 */
#include "game/ui/menu/QuestsWindow.h"

#include "game/data/Analytics.h"
#include "game/data/DailyQuests.h"
#include "game/data/Saves.h"
#include "game/services/AdManager.h"
#include "game/tools/Sounds.h"
#include "game/tools/UITools.h"
#include "game/ui/menu/MoneyHolder.h"
#include "game/ui/menu/QuestItem.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

// Space between rows, and also between the header strip and the first row.
constexpr float kRowGap = 24.0f;
// Height of the strip with the timer and the refresh button.
constexpr float kHeader = 144.0f;

/// A small dot at a corner of the menu's QUESTS button.
GameObject* Badge(Button* owner, Color color, float x) {
    Image* dot = UIFactory::Panel(owner->GetComponent<RectTransform>(), color);
    dot->raycastTarget = false;
    dot->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {1, 1}, {x, -6}, {30, 30});
    // Starts hidden; UpdateAlerts decides when it shows.
    dot->GetGameObject()->SetActive(false);
    return dot->GetGameObject();
}

}  // namespace

// The menu's button is found by its caption, which must be exactly "QUESTS", and the first match
// wins. With no menu or no match the badge Refs stay empty, and the code that uses them skips
// them.
void QuestsWindow::Build(RectTransform* content, GameObject* menuRoot) {
    Button* questsButton = nullptr;
    if (menuRoot)
        for (Button* b : menuRoot->GetComponentsInChildren<Button>(true))
            if (const Text* t = b->GetGameObject()->GetComponentInChildren<Text>(true); t && t->GetText() == "QUESTS") {
                questsButton = b;
                break;
            }
    // The gold the player has, in the frame's header between the title and BACK.
    Text* gold = UIFactory::Label(GetComponent<RectTransform>(), "", 56, true, TextAnchor::MiddleRight);
    gold->color = Color::Bytes(255, 214, 60);
    gold->outline = true;
    gold->raycastTarget = false;
    gold->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {1, 1}, {-340, -24}, {560, 130});
    _goldLabel.Reset(gold);

    Text* timer = UIFactory::Label(content, "", 44, true, TextAnchor::MiddleLeft);
    timer->color = Color::White();
    timer->outline = true;
    timer->raycastTarget = false;
    timer->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {0, 0}, {900, kHeader});
    _timerLabel.Reset(timer);

    Button* refresh = UIFactory::TextButton(content, "NEW QUESTS (VIDEO)", Color::Bytes(200, 90, 200));
    refresh->GetGameObject()->SetName("Refresh");
    refresh->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {1, 1}, {0, 0}, {560, kHeader});
    Ref<QuestsWindow> self(this);
    refresh->onClick.Subscribe([self] {
        if (Sounds* s = Sounds::Instance()) s->PlaySound(Sounds::SoundType::UiClick, 0.6f);
        if (QuestsWindow* w = self.Get()) w->RefreshQuests();
    });
    _refreshButton.Reset(refresh);

    RectTransform* items = UIFactory::Element("Items", content);
    items->StretchToParent();
    // The rows' area begins 168 below the top: the 144 header plus the 24 gap.
    items->SetOffsetMax({0, -(kHeader + kRowGap)});
    _itemsRoot.Reset(items);

    if (questsButton) {
        // Orange: a quest still open; green: a reward to take.
        _haveQuestsAlert.Reset(Badge(questsButton, Color::Bytes(255, 90, 60), -6));
        _haveRewardAlert.Reset(Badge(questsButton, Color::Bytes(90, 230, 90), -42));
    }
}

void QuestsWindow::PrepareQuestForDay() {
    if (Saves::State().FirstLaunch) {
        // Cleared before the report, so the first-launch report goes out once for a save.
        Saves::State().FirstLaunch = false;
        ReportQuestsGet();
    }
    if (DailyQuests::PrepareForDay()) ReportQuestsGet();
    // Copied after PrepareForDay, which may have changed the active set; an earlier copy could
    // hold the old quests.
    _quests = DailyQuests::ActiveQuests();
    UpdateAlerts();
}

void QuestsWindow::ReportQuestsGet() {
    for (const QuestInfoPreset& q : DailyQuests::ActiveQuests()) Analytics::OnQuestGet.Raise(QuestItemData{q.Id});
}

void QuestsWindow::OnTaskComplete(QuestType kind, const std::any& value) {
    // Counts each report that arrives, including those for a quest type that is not active now.
    ++_reportsReceived;
    const DailyQuests::Report r = DailyQuests::Advance(kind, value);
    if (!r.typeActive) return;
    // LoadItems ends with UpdateAlerts, so the badges are updated on both paths.
    if (Opened())
        LoadItems();
    else
        UpdateAlerts();
}

// The seconds left are read once, so the first drawn time and the countdown start from the same
// number.
void QuestsWindow::Show() {
    const int64_t left = DailyQuests::SecondsLeft();
    DrawTimer(left);
    LoadItems();
    WindowCore::Show();
    // Two running countdowns would both write the timer label, so the old one is stopped first.
    if (_countdown) StopRoutine(_countdown);
    _countdown = StartRoutine(Countdown(left));
    Analytics::OnQuestsWindowOpened.Raise();
}

void QuestsWindow::Hide() {
    if (!_canHide) return;
    WindowCore::Hide();
}

// Counts down its own copy of the seconds. Starting from 3 it draws 3, 2 and 1, a second apart,
// and then 0; a start of 0 or less draws 0 at once.
Routine QuestsWindow::Countdown(int64_t leftSeconds) {
    while (leftSeconds > 0) {
        DrawTimer(leftSeconds);
        co_await RealSeconds(1.0f);
        --leftSeconds;
    }
    DrawTimer(0);
}

void QuestsWindow::DrawTimer(int64_t leftSeconds) {
    if (Text* t = _timerLabel.Get()) t->SetText("NEW QUESTS IN " + UITools::ToTimeFormat(leftSeconds, false));
}

void QuestsWindow::RefreshQuests() {
    if (!_canHide) return;
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    // The video may outlast the window. The callback looks the window up again and changes no
    // quests if it is gone.
    Ref<QuestsWindow> self(this);
    ads->ShowRewardedVideo("QuestsRefresh", [self] {
        QuestsWindow* w = self.Get();
        if (!w) return;
        // Refresh comes first because the calls after it read the active quests: they update the
        // copy, the badges and the analytics with the new set.
        DailyQuests::Refresh();
        w->PrepareQuestForDay();
        w->ReportQuestsGet();
        // The new set is on disk at once: a relaunch never brings back the old one.
        Saves::Save();
        const int64_t left = DailyQuests::SecondsLeft();
        w->DrawTimer(left);
        w->LoadItems();
        // A closed window needs no countdown, since Show starts its own.
        if (w->Opened()) {
            if (w->_countdown) w->StopRoutine(w->_countdown);
            w->_countdown = w->StartRoutine(w->Countdown(left));
        }
    });
}

void QuestsWindow::LoadItems() {
    // Rewards change the gold: the header and the menu's counter follow.
    if (Text* t = _goldLabel.Get()) t->SetText("GOLD " + UITools::ToMoneyFormat(Saves::State().Coins));
    if (MoneyHolder* counter = MoneyHolder::Instance()) counter->Redraw();
    for (auto& ref : _items)
        if (QuestItem* i = ref.Get()) {
            // Hidden before Destroy, so an old row is out of sight at once, whenever its object
            // really goes.
            i->GetGameObject()->SetActive(false);
            Destroy(i->GetGameObject());
        }
    _items.clear();
    _quests = DailyQuests::ActiveQuests();
    if (RectTransform* root = _itemsRoot.Get()) {
        // Used as a divisor inside the loop alone, so an empty list divides nothing. With three
        // quests, slot 1 spans from 2/3 down to 1/3 of the height; the size of -kRowGap then takes
        // 12 off its top and 12 off its bottom.
        const float n = float(_quests.size());
        for (int slot = 0; slot < int(_quests.size()); ++slot) {
            QuestItem* item = QuestItem::Create(root, this, slot);
            // Rows share the height below the header, kRowGap apart.
            const float top = 1.0f - float(slot) / n, bottom = 1.0f - float(slot + 1) / n;
            item->GetComponent<RectTransform>()->Set({0, bottom}, {1, top}, {0.5f, 0.5f}, {0, 0}, {0, -kRowGap});
            // One slot number indexes the quest, its progress and its received flag, so the order
            // of _quests must stay that of DailyQuests.
            item->Set(_quests[size_t(slot)], DailyQuests::GetTaskValue(slot), DailyQuests::GetTaskRewardReceived(slot));
            _items.emplace_back(item);
        }
    }
    UpdateAlerts();
}

// Null for a slot out of range and for a row whose Ref is empty.
QuestItem* QuestsWindow::Item(int slot) const {
    return slot >= 0 && slot < int(_items.size()) ? _items[size_t(slot)].Get() : nullptr;
}

void QuestsWindow::UpdateAlerts() {
    if (GameObject* o = _haveQuestsAlert.Get()) o->SetActive(DailyQuests::AnyOpen());
    if (GameObject* o = _haveRewardAlert.Get()) o->SetActive(DailyQuests::AnyRewardWaiting());
}

// Also false when Build found no button to put the badge on.
bool QuestsWindow::QuestsAlert() const {
    const GameObject* o = _haveQuestsAlert.Get();
    return o && o->ActiveSelf();
}

bool QuestsWindow::RewardAlert() const {
    const GameObject* o = _haveRewardAlert.Get();
    return o && o->ActiveSelf();
}

}  // namespace game
