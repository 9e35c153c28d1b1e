#pragma once
/// The sandbox spawner: a palette in five tabs (nextbots, allies, cars, toilet
/// nextbots, building pieces) opened from the match HUD on sandbox maps. A tap
/// on an item spawns that thing in front of the player through the current
/// level. Items locked behind rewarded videos stay unlocked for the rest of the
/// match (the unlocks live in memory and are forgotten when a match starts);
/// the "new" badges are kept in the preference store. Registered in
/// Interface::Windows().
#include <map>
#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "game/data/Configuration.h"
#include "game/ui/WindowCore.h"

namespace game {

class SandboxItem;

class SandboxWindow : public WindowCore {
public:
    enum TabId : int { NextbotsTab = 0, AlliesTab = 1, CarsTab = 2, ToiletsTab = 3, ConstructsTab = 4 };
    static constexpr int TabCount = 5;
    /// Cells in one row.
    static constexpr int RowSize = 5;
    /// Seconds between two interstitial requests when the window is reopened.
    static constexpr float InterstitialDelay = 45.0f;

    /// Builds the window under `canvasRoot`, hidden, and returns it.
    static SandboxWindow* Create(engine::ui::RectTransform* canvasRoot);

    /// Opens on the first tab; past the first opening of a match, asks for an interstitial
    /// at most every 45 s.
    void Show() override;
    /// Closes and drops the rows.
    void Hide() override;
    void Back() { Hide(); }
    void SetActiveTab(int tabId);
    /// Rebuilds the rows of the open tab.
    void LoadItems();
    /// A match has started: the unlocks of the last one are forgotten and the next opening
    /// counts as the first.
    void Prepare();
    bool FirstShow() const { return _firstShow; }

    /// Names unlocked by video in this match (shared by name across the tabs).
    std::vector<std::string> UnlockedAdItems;
    /// Videos watched so far per ally name (allies that need several).
    std::map<std::string, int> AdItems;
    int CurrentTabId = 0;
    bool IsUnlocked(const std::string& name) const;

    /// The spawn requests (on the current level; nothing without one).
    void SelectItem(const NextbotInfoPreset& preset, bool isToilet);
    void SelectItem(const AlliesInfoPreset& preset);
    void SelectItem(const ConstructObjectPreset& preset);
    void SelectItem(const CarInfoPreset& preset);

    /// The item cells of the open tab in order (empty cells left out).
    std::vector<SandboxItem*> Items() const;
    /// Cells in the open tab, empty ones included.
    int CellCount() const { return _cells; }
    engine::ui::Button* TabButton(int tabId) const;
    engine::ui::Button* CloseButton() const { return _close.Get(); }

    /// The nextbots tab's order: by OrderInBox (stable), the first dropped, then the kinds
    /// 38, 39 and 27 brought to the front in that order.
    static std::vector<NextbotInfoPreset> NextbotsOrder(std::vector<NextbotInfoPreset> presets);
    /// Interstitial requests made by the window (the match report and tests read it).
    int InterstitialRequests = 0;

private:
    engine::ui::RectTransform* NewRow();
    void AddEmptyCell(engine::ui::RectTransform* row);
    engine::ui::RectTransform* RowFor(int index);

    engine::Ref<engine::ui::RectTransform> _itemsRoot;
    engine::Ref<engine::ui::RectTransform> _background;
    engine::Ref<engine::ui::ScrollRect> _scroll;
    engine::Ref<engine::ui::Button> _tabs[TabCount];
    engine::Ref<engine::ui::Button> _close;
    engine::Ref<engine::ui::RectTransform> _lastRow;
    int _cells = 0;
    bool _firstShow = true;
    float _lastOpenTime = 0.0f;
};

}  // namespace game
