/*
 * Builds a two-column score panel, humans beside nextbots, from the players found in the current
 * level. Show makes a fresh set of rows through LoadItems, which gathers the participants, sums
 * each side and has RedrawOrder sort and place them; Hide destroys the rows. The entry lists
 * outlive Hide on purpose: they keep each player's info, and ResetScore goes through them to zero
 * the scores for the next round, so it needs at least one earlier fill. Sandbox maps get no
 * scoreboard.
 */
#include "game/ui/match/ScoreboardWindow.h"
#include "game/ui/OutlinedText.h"

#include <algorithm>

#include "game/agents/IPlayer.h"
#include "game/match/Level.h"
#include "game/player/Player.h"
#include "game/player/PlayerUi.h"
#include "game/ui/Interface.h"
#include "game/match/LevelHost.h"
#include "game/ui/menu/LeaderboardItem.h"
#include "game/ui/menu/LeaderboardWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {
constexpr float kListWidth = 520.0f;
constexpr float kRowHeight = 48.0f;
// Row height plus a gap of 4 units; row positions and content heights both count in this step, so
// they must change together.
constexpr float kRowStep = 52.0f;
// The HUD's clock panel ends 110 units under the top edge.
constexpr float kBelowClock = 128.0f;
// With the offset above, the panel spans 128 to 518 units below the top edge.
constexpr float kContentHeight = 390.0f;

Text* Heading(RectTransform* parent, const std::string& text, float size, TextAnchor alignment) {
    return OutlinedLabel(parent, text, size, Color::White(), alignment, true);
}
}  // namespace

ScoreboardWindow* ScoreboardWindow::Create(RectTransform* canvasRoot) {
    RectTransform* root = UIFactory::Element("ScoreboardWindow", canvasRoot);
    root->StretchToParent();
    auto* window = root->GetGameObject()->AddComponent<ScoreboardWindow>();
    // The panel sits at the top half of the screen, above the round-end window's texts and
    // buttons, and under the round clock and the head count (a dead player keeps the time).
    Image* content = UIFactory::Panel(root, Color(0.08f, 0.09f, 0.16f, 0.86f));
    // The backdrop takes no pointer hits, so it does not block controls lying under it.
    content->raycastTarget = false;
    content->GetComponent<RectTransform>()->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -kBelowClock},
                                                {2 * kListWidth + 120, kContentHeight});
    auto* crt = content->GetComponent<RectTransform>();
    // Builds one column at `x` and fills the window's own members through the reference
    // parameters. With a width of 520 the columns start at 40 and 600 and the second ends at 1120,
    // leaving 40 of the panel's 1160 on the right. The list starts 90 down and is 290 high, which
    // leaves 10 at the bottom.
    auto column = [&](float x, const char* title, Ref<Text>& total, Ref<ScrollRect>& scroll,
                      Ref<RectTransform>& itemsRoot) {
        Text* heading = Heading(crt, title, 40, TextAnchor::MiddleLeft);
        heading->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {x, -20}, {kListWidth - 120, 60});
        Text* sum = Heading(crt, "0", 48, TextAnchor::MiddleRight);
        sum->color = Color::Bytes(255, 214, 60);
        sum->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {x + kListWidth - 110, -16}, {110, 64});
        total.Reset(sum);
        ScrollRect* view = UIFactory::ScrollView(crt, true);
        view->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {x, -90}, {kListWidth, kContentHeight - 100});
        scroll.Reset(view);
        itemsRoot.Reset(view->content.Get());
    };
    column(40, "HUMANS", window->_humansScoreLabel, window->_humansScroll, window->_humansItemsRoot);
    column(80 + kListWidth, "NEXTBOTS", window->_nextbotsScoreLabel, window->_nextbotsScroll,
           window->_nextbotsItemsRoot);
    root->GetGameObject()->SetActive(false);
    return window;
}

std::vector<IPlayer*> ScoreboardWindow::Participants() const {
    std::vector<IPlayer*> out;
    if (Level* level = LevelNow()) out = level->GetGameObject()->GetComponentsInChildren<IPlayer>(true);
    // The local player is part of the match even where it is not kept under the level.
    if (IPlayer* local = Player::Instance(); local && std::find(out.begin(), out.end(), local) == out.end())
        out.insert(out.begin(), local);
    return out;
}

void ScoreboardWindow::Show() {
    // Hiding here also closes a board left open from before.
    if (SandboxMapSelected()) {
        Hide();
        return;
    }
    _humansItems.clear();
    _nextbotsItems.clear();
    _nextbotRows.clear();
    if (ScrollRect* s = _humansScroll.Get()) { s->StopMovement(); s->SetVerticalNormalizedPosition(1.0f); }
    if (ScrollRect* s = _nextbotsScroll.Get()) { s->StopMovement(); s->SetVerticalNormalizedPosition(1.0f); }
    WindowCore::Show();
    LoadItems();
}

void ScoreboardWindow::LoadItems() {
    _humansTotal = 0;
    _nextbotsTotal = 0;
    std::vector<Ref<LeaderboardItem>> others;
    IPlayer* local = Player::Instance();
    for (IPlayer* p : Participants()) {
        const GamePlayerInfoRef& info = p->PlayerInfo();
        // A participant without info gets no row; Place relies on this when it reads the score
        // unchecked.
        if (!info) continue;
        const bool human = p->PlayerType() == PlayerType::Human;
        RectTransform* parent = human ? _humansItemsRoot.Get() : _nextbotsItemsRoot.Get();
        if (!parent) continue;
        LeaderboardItem* row = LeaderboardItem::Create(parent, kListWidth - 16, kRowHeight);
        row->Set(info->Name, info->Color);
        row->RedrawScore(info->Score);
        if (p == local) row->ShowPlayerOutline();
        // The info is held beside the player, so a score can still be zeroed once the player
        // component is gone.
        Entry entry{Ref<Component>(dynamic_cast<Component*>(p)), info, Ref<LeaderboardItem>(row)};
        if (human) {
            _humansItems.push_back(entry);
            _humansTotal += info->Score;
        } else if (p->PlayerType() == PlayerType::Nextbot) {
            _nextbotsItems.push_back(entry);
            _nextbotsTotal += info->Score;
        } else {
            // A super titan is listed with the nextbots but neither counted nor sorted.
            others.emplace_back(row);
        }
    }
    // Must run before the super titans are added: it rebuilds _nextbotRows from the sorted
    // nextbots alone.
    RedrawOrder();
    for (auto& row : others) _nextbotRows.push_back(row);
    // Places the whole column again so that the added rows get a position too: after three
    // nextbots, a super titan has index 3 and y -156.
    for (size_t i = 0; i < _nextbotRows.size(); ++i)
        if (LeaderboardItem* row = _nextbotRows[i].Get()) {
            row->GetTransform()->SetSiblingIndex(int(i));
            row->GetComponent<RectTransform>()->anchoredPosition = {8, -float(i) * kRowStep};
        }
    if (Text* t = _humansScoreLabel.Get()) t->SetText(std::to_string(_humansTotal));
    if (Text* t = _nextbotsScoreLabel.Get()) t->SetText(std::to_string(_nextbotsTotal));
    _filled = true;
    // Content heights so the lists scroll over every row.
    if (RectTransform* r = _humansItemsRoot.Get()) r->SetSizeWithCurrentAnchors(1, _humansItems.size() * kRowStep);
    // Counts _nextbotRows rather than _nextbotsItems, so a super titan's row can be scrolled to.
    // Six rows need 312 units and overflow the 290 high view; five need 260 and fit.
    if (RectTransform* r = _nextbotsItemsRoot.Get()) r->SetSizeWithCurrentAnchors(1, _nextbotRows.size() * kRowStep);
}

// Orders the entries from highest score to lowest. Reversing a stable ascending sort also reverses
// ties: A 5, B 9, C 5 becomes A, C, B and then B, C, A, so of two equal scores the one gathered
// later stands higher.
void ScoreboardWindow::Place(std::vector<Entry>& list, RectTransform* /*root*/) {
    std::stable_sort(list.begin(), list.end(),
                     [](const Entry& a, const Entry& b) { return a.info->Score < b.info->Score; });
    std::reverse(list.begin(), list.end());
    for (size_t i = 0; i < list.size(); ++i)
        if (LeaderboardItem* row = list[i].item.Get()) {
            row->GetTransform()->SetSiblingIndex(int(i));
            row->GetComponent<RectTransform>()->anchoredPosition = {8, -float(i) * kRowStep};
        }
}

void ScoreboardWindow::RedrawOrder() {
    Place(_humansItems, _humansItemsRoot.Get());
    Place(_nextbotsItems, _nextbotsItemsRoot.Get());
    _nextbotRows.clear();
    for (const Entry& e : _nextbotsItems) _nextbotRows.push_back(e.item);
}

void ScoreboardWindow::Hide() {
    for (Entry& e : _humansItems)
        if (LeaderboardItem* row = e.item.Get()) {
            // Destruction waits for the end of the frame, so the row is switched off first to
            // vanish at once.
            row->GetGameObject()->SetActive(false);
            Destroy(row->GetGameObject());
        }
    // The nextbots' rows (a super titan's included) are all in _nextbotRows.
    for (auto& ref : _nextbotRows)
        if (LeaderboardItem* row = ref.Get()) {
            row->GetGameObject()->SetActive(false);
            Destroy(row->GetGameObject());
        }
    _nextbotRows.clear();
    WindowCore::Hide();
}

void ScoreboardWindow::ResetScore() {
    // Before the first fill the lists are empty and there would be nothing to reset; opening and
    // closing the window gathers the participants. On a sandbox map Show would load nothing, so it
    // is skipped.
    if (!_filled && !SandboxMapSelected()) {
        Show();
        Hide();
    }
    Interface* ui = Interface::Instance();
    LeaderboardWindow* board = ui ? ui->Windows().Leaderboard.Get() : nullptr;
    for (auto* list : {&_humansItems, &_nextbotsItems})
        for (Entry& e : *list) {
            if (e.info) e.info->Score = 0;
            // The leaderboard keeps its own display of the score and is told after the info is
            // zeroed, so that it reads the new value.
            if (board)
                if (IPlayer* p = dynamic_cast<IPlayer*>(e.player.Get())) board->UpdateScore(p);
        }
}

}  // namespace game
