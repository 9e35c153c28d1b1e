#pragma once
/// The live ranking of the local player's side during a match: the local player
/// first, then every other participant of the same side on the map, each with
/// its name, colour and round score. While the match loads the rows join one by
/// one (0.4 to 0.6 s apart), as if players were arriving; the loading window
/// waits for PlayersLoaded(). Whenever a score changes the rows are re-sorted,
/// highest first; past five rows a separator row follows the best six, and
/// the list area shows eight rows. The
/// sandbox maps have no leaderboard. Registered in Interface::Windows().
#include <vector>

#include "engine/ui/UI.h"
#include "game/data/GamePlayerInfo.h"
#include "game/ui/WindowCore.h"

namespace game {

class IPlayer;
class LeaderboardItem;

class LeaderboardWindow : public WindowCore {
public:
    /// Builds the window under `canvasRoot` (hidden) and returns it.
    static LeaderboardWindow* Create(engine::ui::RectTransform* canvasRoot);

    /// Shows the window, except on the sandbox maps (they have no leaderboard).
    void Show() override;
    /// Rebuilds the list of the match's players; PlayersLoaded() turns true when done.
    /// `force`: all rows at once (a new round) instead of one by one (loading).
    void LoadPlayers(bool force);
    bool PlayersLoaded() const { return _playersLoaded; }
    /// Redraws one participant's score and re-sorts (no row, or a sandbox map: nothing).
    void UpdateScore(IPlayer* player);
    /// Re-sorts the rows by the scores they show, highest first (equal scores swap places).
    void RedrawOrder();
    /// Picks up scores that changed since they were drawn.
    void Update() override;

    struct Row {
        GamePlayerInfoRef info;
        engine::Ref<LeaderboardItem> item;
    };
    /// The rows in display order.
    const std::vector<Row>& Rows() const { return _items; }
    /// The separator row, or nullptr (five rows or fewer).
    engine::GameObject* Separator() const { return _emptyItem.Get(); }

    static constexpr float kRowWidth = 380.0f;
    static constexpr float kRowHeight = 44.0f;
    static constexpr float kRowGap = 4.0f;
    /// Rows the list area shows (the six best, the separator, one more).
    static constexpr int kVisibleRows = 8;

private:
    engine::Routine Fill(bool force);
    void CreateItem(IPlayer* player);
    void Place(engine::GameObject* row, int position);
    /// Places the rows in their order, the separator as the seventh child.
    void Relayout();
    void Clear();

    engine::Ref<engine::ui::RectTransform> _itemsRoot;
    std::vector<Row> _items;
    engine::Ref<engine::GameObject> _emptyItem;
    bool _playersLoaded = true;
    engine::RoutineHandle _fill;
};

}  // namespace game
