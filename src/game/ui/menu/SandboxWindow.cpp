// The sandbox spawner (reference 1920x1080):
//   SandboxWindow          full screen, a light veil (the match stays visible above it)
//     Background           the palette panel along the bottom; its bottom offset is 41
//       Tabs               Nextbots, Allies, Cars, Toilets, Build; the close button
//       Scroll / Items     rows of five cells (SandboxItem), rebuilt on every tab switch
#include "game/ui/menu/SandboxWindow.h"

#include <algorithm>

#include "engine/platform/Platform.h"
#include "game/match/Level.h"
#include "game/services/AdManager.h"
#include "game/match/LevelHost.h"
#include "game/ui/menu/SandboxItem.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {
// A cell and its gap take 270 units, so a row of five with the leading gap is 20 + 5 * 270 = 1370
// wide.
constexpr float CellSize = 250.0f, CellGap = 20.0f;
constexpr const char* TabCaptions[SandboxWindow::TabCount] = {"Nextbots", "Allies", "Cars", "Toilets", "Build"};

}  // namespace

// The window object is switched off only at the end, once every part is built and stored. Rows are
// not made here; they appear when a tab is opened.
SandboxWindow* SandboxWindow::Create(RectTransform* canvasRoot) {
    RectTransform* root = UIFactory::Element("SandboxWindow", canvasRoot);
    root->StretchToParent();
    GameObject* go = root->GetGameObject();
    auto* window = go->AddComponent<SandboxWindow>();

    Image* panel = UIFactory::Panel(root, Color(0.08f, 0.09f, 0.14f, 0.93f));
    panel->raycastTarget = true;
    RectTransform* bg = panel->GetComponent<RectTransform>();
    bg->GetGameObject()->SetName("Background");
    // Anchored to the whole bottom edge and 120 narrower than it, which leaves 60 free on each
    // side.
    bg->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-120, 760});
    window->_background.Reset(bg);

    // The button callbacks hold this reference and check it on each click, so a click after the
    // window is gone does nothing.
    Ref<SandboxWindow> self(window);
    const float tabWidth = 260.0f;
    for (int i = 0; i < TabCount; ++i) {
        Button* tab = UIFactory::TextButton(bg, TabCaptions[i], Color::Bytes(90, 110, 170));
        // The tabs start 284 apart, at 30, 314, 598, 882 and 1166.
        tab->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {30 + i * (tabWidth + 24), -24}, {tabWidth, 144});
        tab->onClick.Subscribe([self, i] { if (SandboxWindow* w = self.Get()) w->SetActiveTab(i); });
        window->_tabs[i].Reset(tab);
    }
    Button* close = UIFactory::TextButton(bg, "X", Color::Bytes(220, 80, 70));
    close->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {1, 1}, {-30, -24}, {144, 144});
    close->onClick.Subscribe([self] { if (SandboxWindow* w = self.Get()) w->Back(); });
    window->_close.Reset(close);

    ScrollRect* scroll = UIFactory::ScrollView(bg, true);
    scroll->horizontal = false;
    auto* scrollRect = scroll->GetComponent<RectTransform>();
    // The rect stretches with the panel: its height is cut by 188 + 20 = 208, and its centre sits
    // (188 - 20) / 2 = 84 lower to make up for the uneven margins.
    scrollRect->GetGameObject()->SetName("Scroll");
    // Below the tabs (24 + 144 + 20 from the top), 20 above the bottom.
    scrollRect->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -84}, {-60, -208});
    window->_scroll.Reset(scroll);
    window->_itemsRoot.Reset(scroll->content.Get());

    go->SetActive(false);
    return window;
}

// _lastOpenTime may stay as it is, because the next Show() sees _firstShow and restarts it.
void SandboxWindow::Prepare() {
    UnlockedAdItems.clear();
    AdItems.clear();
    _firstShow = true;
}

bool SandboxWindow::IsUnlocked(const std::string& name) const {
    return std::find(UnlockedAdItems.begin(), UnlockedAdItems.end(), name) != UnlockedAdItems.end();
}

// The interstitial delay counts from _lastOpenTime, not from the last opening. Opened first at 100
// s and again at 130 s, the window asks for nothing and keeps 100; at 150 s, 50 s have passed, so
// it asks and the count starts anew.
void SandboxWindow::Show() {
    if (!_scroll) _scroll.Reset(GetComponentInChildren<ScrollRect>(true));
    WindowCore::Show();
    SetActiveTab(NextbotsTab);
    // The left offset is read back and passed on unchanged, so repeated openings give the same
    // place.
    if (RectTransform* bg = _background.Get()) bg->SetOffsetMin(Vector2(bg->OffsetMin().x, 41.0f));
    const float now = float(Time::realtimeSinceStartup);
    if (!_firstShow) {
        const float since = now - _lastOpenTime;
        Log::Info(Format("Sandbox Inter delay: {0}", since));
        if (since >= InterstitialDelay) {
            // Stamped before the request, so the delay starts again even if there is no ad manager
            // or the callback never comes. The counter likewise goes up without a manager.
            _lastOpenTime = now;
            ++InterstitialRequests;
            Ref<SandboxWindow> self(this);
            if (AdManager* ads = AdManager::Instance())
                ads->ShowInterstitial([self] {
                    // The delay is counted again from the moment the callback runs, so the time up
                    // to then does not shorten the next wait.
                    if (SandboxWindow* w = self.Get()) w->_lastOpenTime = float(Time::realtimeSinceStartup);
                }, true);
        }
    } else {
        _lastOpenTime = now;
    }
    _firstShow = false;
}

namespace {
/// Takes every row out of the tree now and destroys it.
void ClearRows(RectTransform* items) {
    if (!items) return;
    Transform* t = items->GetTransform();
    std::vector<GameObject*> rows;
    // The rows are gathered first, since detaching them in this loop would shift the child
    // indices.
    for (int i = 0; i < t->ChildCount(); ++i) rows.push_back(t->GetChild(i)->GetGameObject());
    for (GameObject* row : rows) {
        row->SetActive(false);
        // Detached at once so that Items() can't find old cells, whenever the object itself is
        // really destroyed.
        row->GetTransform()->SetParent(nullptr);
        Destroy(row);
    }
}
}  // namespace

// The cell count and last row are reset along with the rows, so the next cell placed starts a
// fresh row at the top. Show() builds the rows again through SetActiveTab().
void SandboxWindow::Hide() {
    ClearRows(_itemsRoot.Get());
    _cells = 0;
    _lastRow.Reset(nullptr);
    WindowCore::Hide();
}

void SandboxWindow::SetActiveTab(int tabId) {
    // An index out of range goes to the nearest tab: 7 opens tab 4, -1 opens tab 0.
    CurrentTabId = std::clamp(tabId, 0, TabCount - 1);
    for (int i = 0; i < TabCount; ++i)
        if (Button* tab = _tabs[i].Get())
            if (Image* img = tab->GetComponent<Image>())
                img->color = i == CurrentTabId ? Color::Bytes(250, 190, 60) : Color::Bytes(90, 110, 170);
    LoadItems();
    // Any leftover scrolling is stopped before the jump to the top (1.0), or it could carry the
    // new list away from its start.
    if (ScrollRect* s = _scroll.Get()) {
        s->StopMovement();
        s->SetVerticalNormalizedPosition(1.0f);
    }
}

// Works on its own copy of the list. Sorted kinds 5, 27, 8, 38, 39 lose the 5; then 27, 39 and 38
// are moved to the front one after another, giving 38, 39, 27, 8. The last id moved ends up first,
// which is why the loop names them backwards.
std::vector<NextbotInfoPreset> SandboxWindow::NextbotsOrder(std::vector<NextbotInfoPreset> presets) {
    std::stable_sort(presets.begin(), presets.end(),
                     [](const NextbotInfoPreset& a, const NextbotInfoPreset& b) { return a.OrderInBox < b.OrderInBox; });
    if (!presets.empty()) presets.erase(presets.begin());
    for (int id : {27, 39, 38}) {
        auto it = std::find_if(presets.begin(), presets.end(), [id](const NextbotInfoPreset& p) { return p.StoreId == id; });
        if (it == presets.end()) continue;
        // Copied before the erase, which makes the iterator invalid.
        NextbotInfoPreset p = *it;
        presets.erase(it);
        presets.insert(presets.begin(), p);
    }
    return presets;
}

// Must be called before _cells counts the new cell. With _cells at 5 the row index is 1: the row
// sits at -290 and the content grows to 2 * 270 + 20 = 560, so the scroll range always reaches the
// newest row.
RectTransform* SandboxWindow::NewRow() {
    RectTransform* items = _itemsRoot.Get();
    const int rowIndex = _cells / RowSize;
    RectTransform* row = UIFactory::Element("SandboxItemsGroup", items);
    row->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -rowIndex * (CellSize + CellGap) - CellGap}, {0, CellSize});
    items->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, (rowIndex + 1) * (CellSize + CellGap) + CellGap});
    _lastRow.Reset(row);
    return row;
}

// Not a plain lookup: indices 0, 5, 10 and so on create a row, as does any index when no last row
// is held.
RectTransform* SandboxWindow::RowFor(int index) {
    if (index % RowSize == 0 || !_lastRow) return NewRow();
    return _lastRow.Get();
}

// The cell carries no SandboxItem, so Items() leaves it out while CellCount() includes it.
void SandboxWindow::AddEmptyCell(RectTransform* row) {
    RectTransform* cell = UIFactory::Element("SandboxItem_None", row);
    const int col = _cells % RowSize;
    cell->Set({0, 1}, {0, 1}, {0, 1}, {CellGap + col * (CellSize + CellGap), 0}, {CellSize, CellSize});
    ++_cells;
}

void SandboxWindow::LoadItems() {
    RectTransform* items = _itemsRoot.Get();
    if (!items) return;
    ClearRows(items);
    _cells = 0;
    _lastRow.Reset(nullptr);
    const Configuration& config = Configuration::Data();
    // The preset's type picks the SandboxItem::Set() overload, so one lambda serves all tabs. The
    // row and column are both taken from _cells before it goes up.
    auto place = [&](auto&& preset) {
        RectTransform* row = RowFor(_cells);
        SandboxItem* item = SandboxItem::Create(row, this);
        const int col = _cells % RowSize;
        item->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {CellGap + col * (CellSize + CellGap), 0},
                                                 {CellSize, CellSize});
        item->Set(preset);
        ++_cells;
    };
    switch (CurrentTabId) {
        case NextbotsTab:
            for (const NextbotInfoPreset& p : NextbotsOrder(config.Nextbots())) place(p);
            break;
        case AlliesTab: {
            std::vector<AlliesInfoPreset> allies = config.Allies();
            std::stable_sort(allies.begin(), allies.end(),
                             [](const AlliesInfoPreset& a, const AlliesInfoPreset& b) { return a.Order < b.Order; });
            for (const AlliesInfoPreset& p : allies) place(p);
            // Two blanks follow whatever the number of allies: after three they fill the row,
            // after five they start a new one.
            for (int i = 0; i < 2; ++i) AddEmptyCell(RowFor(_cells));
            break;
        }
        case CarsTab:
            // Only the first car is offered; with four blanks it makes one full row.
            if (!config.Cars().empty()) place(config.GetCarInfo(0));
            for (int i = 0; i < 4; ++i) AddEmptyCell(RowFor(_cells));
            break;
        case ToiletsTab: {
            // Toilets use the nextbot preset but skip NextbotsOrder(): they go by price and none
            // is dropped.
            std::vector<NextbotInfoPreset> toilets = config.SkibidiToilets();
            std::stable_sort(toilets.begin(), toilets.end(),
                             [](const NextbotInfoPreset& a, const NextbotInfoPreset& b) { return a.Price < b.Price; });
            for (const NextbotInfoPreset& p : toilets) place(p);
            break;
        }
        case ConstructsTab: {
            std::vector<ConstructObjectPreset> pieces = config.ConstructObjects();
            std::stable_sort(pieces.begin(), pieces.end(), [](const ConstructObjectPreset& a, const ConstructObjectPreset& b) {
                return a.Order < b.Order;
            });
            for (const ConstructObjectPreset& p : pieces) place(p);
            break;
        }
        default: break;
    }
}

// Read from the object tree on each call, so the pointers hold only until the rows are next
// rebuilt or cleared.
std::vector<SandboxItem*> SandboxWindow::Items() const {
    std::vector<SandboxItem*> out;
    if (RectTransform* items = _itemsRoot.Get())
        for (SandboxItem* item : items->GetComponentsInChildren<SandboxItem>(true)) out.push_back(item);
    return out;
}

Button* SandboxWindow::TabButton(int tabId) const {
    return tabId >= 0 && tabId < TabCount ? _tabs[tabId].Get() : nullptr;
}

// Nextbots and toilets share one preset type, so the flag has to say which spawn is meant.
void SandboxWindow::SelectItem(const NextbotInfoPreset& preset, bool isToilet) {
    Level* level = LevelNow();
    if (!level) return;
    if (isToilet) level->Sandbox().SandboxSpawnToilet(preset);
    else level->Sandbox().SandboxSpawnNextbot(preset);
}

void SandboxWindow::SelectItem(const AlliesInfoPreset& preset) {
    // Only the store id is passed on here, while the other spawns get the whole preset.
    if (Level* level = LevelNow()) level->Sandbox().SandboxSpawnAllies(preset.StoreId);
}

void SandboxWindow::SelectItem(const ConstructObjectPreset& preset) {
    if (Level* level = LevelNow()) level->Sandbox().SandboxSpawnConstructObject(preset);
}

void SandboxWindow::SelectItem(const CarInfoPreset& preset) {
    if (Level* level = LevelNow()) level->Sandbox().SandboxSpawnCar(preset);
}

}  // namespace game
