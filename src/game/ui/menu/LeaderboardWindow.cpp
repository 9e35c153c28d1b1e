/*
 * Keeps a list of rows, each pairing a participant's shared info with its drawn item, and keeps
 * their screen order in line with the scores. LoadPlayers fills the list, at once or through the
 * Fill routine, and CreateItem adds the rows. Later score changes arrive through UpdateScore or
 * are noticed by Update; both redraw the numbers first and then call RedrawOrder, which sorts by
 * what the rows show. Relayout turns the list order into positions and is the step that makes any
 * change of order visible.
 */
#include "game/ui/menu/LeaderboardWindow.h"

#include <algorithm>

#include "game/agents/IPlayer.h"
#include "game/match/Level.h"
#include "game/player/Player.h"
#include "game/player/PlayerUi.h"
#include "game/match/LevelHost.h"
#include "game/ui/menu/LeaderboardItem.h"

namespace game {

using namespace engine;
using namespace engine::ui;

LeaderboardWindow* LeaderboardWindow::Create(RectTransform* canvasRoot) {
    RectTransform* root = UIFactory::Element("LeaderboardWindow", canvasRoot);
    root->StretchToParent();
    auto* window = root->GetGameObject()->AddComponent<LeaderboardWindow>();
    // Down the left edge, below the HUD's top row and above the joystick's area.
    RectTransform* items = UIFactory::Element("Items", root);
    items->Set({0, 1}, {0, 1}, {0, 1}, {24, -200}, {kRowWidth, 8 * (kRowHeight + kRowGap)});
    window->_itemsRoot.Reset(items);
    root->GetGameObject()->SetActive(false);
    return window;
}

void LeaderboardWindow::Show() {
    if (SandboxMapSelected()) return;
    WindowCore::Show();
}

void LeaderboardWindow::LoadPlayers(bool force) {
    if (SandboxMapSelected()) {
        // Reported as loaded although nothing is built, so that whoever waits for PlayersLoaded()
        // is not held up.
        _playersLoaded = true;
        return;
    }
    _playersLoaded = false;
    // A fill still under way would go on adding its rows to the new list.
    StopRoutine(_fill);
    if (!GetGameObject()->ActiveInHierarchy()) {
        // A hidden window runs no routines: the rows are built at once.
        Clear();
        IPlayer* local = Player::Instance();
        if (local) CreateItem(local);
        if (Level* level = LevelNow())
            for (IPlayer* p : level->GetGameObject()->GetComponentsInChildren<IPlayer>(true))
                if (p != local && local && p->PlayerType() == local->PlayerType()) CreateItem(p);
        Relayout();
        _playersLoaded = true;
        return;
    }
    _fill = StartRoutine(Fill(force));
}

void LeaderboardWindow::Clear() {
    for (Row& row : _items)
        if (LeaderboardItem* item = row.item.Get()) {
            // Switching the object off first hides it at once, whenever Destroy actually removes
            // it.
            item->GetGameObject()->SetActive(false);
            Destroy(item->GetGameObject());
        }
    _items.clear();
    if (GameObject* sep = _emptyItem.Get()) {
        sep->SetActive(false);
        Destroy(sep);
    }
    _emptyItem.Reset(nullptr);
}

Routine LeaderboardWindow::Fill(bool force) {
    if (!_items.empty() || _emptyItem) {
        Clear();
        co_await NextFrame();
    }
    // The level places the local player on its first frames: the list starts with it.
    for (int frame = 0; frame < 120 && !Player::Instance(); ++frame) co_await NextFrame();
    std::vector<IPlayer*> found;
    if (Level* level = LevelNow())
        found = level->GetGameObject()->GetComponentsInChildren<IPlayer>(true);
    // Handles, not pointers, cross the pauses: a participant may be gone after one.
    std::vector<Ref<Component>> queue;
    IPlayer* local = Player::Instance();
    if (local) queue.emplace_back(dynamic_cast<Component*>(local));
    for (IPlayer* p : found)
        if (local && p != local && p->PlayerType() == local->PlayerType())
            queue.emplace_back(dynamic_cast<Component*>(p));
    for (const Ref<Component>& ref : queue) {
        // The handle is read again after each pause, and a participant that has gone is skipped.
        // With `force` the loop has no pause, so the rows appear within one frame.
        IPlayer* p = dynamic_cast<IPlayer*>(ref.Get());
        if (!p) continue;
        CreateItem(p);
        if (!force) co_await Seconds(Random::Range(0.4f, 0.6f));
    }
    _playersLoaded = true;
}

void LeaderboardWindow::CreateItem(IPlayer* player) {
    RectTransform* root = _itemsRoot.Get();
    // The const reference extends the life of the empty temporary used for a null player. A
    // participant without info gets no row.
    const GamePlayerInfoRef& info = player ? player->PlayerInfo() : GamePlayerInfoRef();
    if (!root || !info) return;
    LeaderboardItem* item = LeaderboardItem::Create(root, kRowWidth, kRowHeight);
    item->Set(info->Name, info->Color);
    item->RedrawScore(info->Score);
    if (player == Player::Instance()) item->ShowPlayerOutline();
    _items.push_back({info, Ref<LeaderboardItem>(item)});
    // The sixth row brings the separator, and later rows reuse it.
    if (_items.size() > 5 && !_emptyItem)
        _emptyItem.Reset(LeaderboardItem::CreateSeparator(root, kRowWidth, kRowHeight));
    Relayout();
}

void LeaderboardWindow::Place(GameObject* row, int position) {
    if (!row) return;
    row->GetTransform()->SetSiblingIndex(position);
    // The list area holds the six best, the separator and one more; the rest wait below it.
    row->SetActive(position < kVisibleRows);
    // A row takes 48 units with its gap, so position 2 sits at y = -96 and position 7, the last
    // one shown, at -336.
    if (auto* rt = row->GetComponent<RectTransform>())
        rt->anchoredPosition = {0, -position * (kRowHeight + kRowGap)};
}

void LeaderboardWindow::UpdateScore(IPlayer* player) {
    if (!player || SandboxMapSelected()) return;
    const GamePlayerInfoRef& info = player->PlayerInfo();
    for (Row& row : _items)
        if (row.info == info) {
            if (LeaderboardItem* item = row.item.Get()) item->RedrawScore(info->Score);
            RedrawOrder();
            return;
        }
}

// Numbers are redrawn for all changed rows before a single sort. A change already handled by
// UpdateScore leaves ViewScore equal to the score and causes no second sort here, which would swap
// equal rows again.
void LeaderboardWindow::Update() {
    bool changed = false;
    for (Row& row : _items)
        if (LeaderboardItem* item = row.item.Get(); item && row.info && item->ViewScore != row.info->Score) {
            item->RedrawScore(row.info->Score);
            changed = true;
        }
    if (changed) RedrawOrder();
}

void LeaderboardWindow::RedrawOrder() {
    // Ascending and stable, then reversed: the best first, and players on equal
    // scores change places at every re-sort (the result seeds the next sort).
    std::stable_sort(_items.begin(), _items.end(), [](const Row& a, const Row& b) {
        const int sa = a.item ? a.item->ViewScore : 0, sb = b.item ? b.item->ViewScore : 0;
        return sa < sb;
    });
    std::reverse(_items.begin(), _items.end());
    Relayout();
}

// With six rows the loop ends at position 6 and the last line puts the separator there. With
// eight, rows one to six take 0 to 5, the separator 6, the seventh row 7, and the eighth gets 8
// and is hidden.
void LeaderboardWindow::Relayout() {
    int position = 0;
    for (Row& row : _items) {
        if (_emptyItem && position == 6) {
            Place(_emptyItem.Get(), 6);
            position = 7;
        }
        if (LeaderboardItem* item = row.item.Get()) Place(item->GetGameObject(), position);
        ++position;
    }
    if (_emptyItem && position <= 6) Place(_emptyItem.Get(), position);
}

}  // namespace game
