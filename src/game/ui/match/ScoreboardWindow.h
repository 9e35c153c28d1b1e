#pragma once
/// The scoreboard beside the respawn and round-end window: every participant of
/// the match in two lists, humans and nextbots, each ordered by kills, with each
/// side's total (what it shows; the level decides the round). It also puts every
/// score back to 0 when a new round starts. Registered in Interface::Windows().
#include <vector>

#include "engine/ui/UI.h"
#include "game/data/GamePlayerInfo.h"
#include "game/ui/WindowCore.h"

namespace game {

class IPlayer;
class LeaderboardItem;

class ScoreboardWindow : public WindowCore {
public:
    /// Builds the window under `canvasRoot` (hidden) and returns it.
    static ScoreboardWindow* Create(engine::ui::RectTransform* canvasRoot);

    /// Fills and shows the window (never on the sandbox maps).
    void Show() override;
    /// Hides the window and removes its rows (the lists keep their entries).
    void Hide() override;
    /// Every listed participant's score to 0, shown at once on the leaderboard.
    void ResetScore();
    /// Re-sorts both lists, highest score first (on equal scores the later found first).
    void RedrawOrder();

    struct Entry {
        engine::Ref<engine::Component> player;
        GamePlayerInfoRef info;
        engine::Ref<LeaderboardItem> item;
    };
    const std::vector<Entry>& Humans() const { return _humansItems; }
    const std::vector<Entry>& Nextbots() const { return _nextbotsItems; }
    int HumansTotal() const { return _humansTotal; }
    int NextbotsTotal() const { return _nextbotsTotal; }
    /// The rows under the nextbots' list, in display order (a super titan's row included).
    const std::vector<engine::Ref<LeaderboardItem>>& NextbotRows() const { return _nextbotRows; }

    /// The participants listed, in the order they are looked for (tests may replace it).
    std::vector<IPlayer*> Participants() const;

private:
    void LoadItems();
    void Place(std::vector<Entry>& list, engine::ui::RectTransform* root);

    engine::Ref<engine::ui::Text> _humansScoreLabel;
    engine::Ref<engine::ui::Text> _nextbotsScoreLabel;
    engine::Ref<engine::ui::ScrollRect> _humansScroll;
    engine::Ref<engine::ui::ScrollRect> _nextbotsScroll;
    engine::Ref<engine::ui::RectTransform> _humansItemsRoot;
    engine::Ref<engine::ui::RectTransform> _nextbotsItemsRoot;
    std::vector<Entry> _humansItems;
    std::vector<Entry> _nextbotsItems;
    std::vector<engine::Ref<LeaderboardItem>> _nextbotRows;
    bool _filled = false;
    int _humansTotal = 0;
    int _nextbotsTotal = 0;
};

}  // namespace game
