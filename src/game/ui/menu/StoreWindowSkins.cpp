// The store's skins tab: nextbot skins for gold, in a scrolling grid of three
// columns, led by a cell that sells every skin at once.
#include <algorithm>

#include "engine/resources/Resources.h"
#include "game/data/Saves.h"
#include "game/tools/Sounds.h"
#include "game/tools/UITools.h"
#include "game/ui/menu/StoreWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

// Three columns make each cell a third of the grid's width. Rows follow each other every 354
// units, which is kCellHeight plus kGap.
constexpr int kColumns = 3;
constexpr float kCellHeight = 330.0f;
constexpr float kGap = 24.0f;
constexpr float kTabsHeight = 144.0f;

// Searches the saved state anew at every call, so a skin added a moment ago already counts as
// owned.
bool OwnsNextbotSkin(int id) {
    const auto& owned = Saves::State().Data.Store.BoughtNextbotSkins.Skins;
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

}  // namespace

// Sorts and trims a copy, so the configuration keeps its own order. Being stable, the sort leaves
// skins of equal price in configuration order.
std::vector<NextbotInfoPreset> StoreWindow::SkinsOnSale() {
    std::vector<NextbotInfoPreset> list = Configuration::Data().Nextbots();
    std::stable_sort(list.begin(), list.end(),
                     [](const NextbotInfoPreset& a, const NextbotInfoPreset& b) { return a.Price < b.Price; });
    // The cheapest goes before the sandbox-only skins are filtered out, so it is the cheapest of
    // the whole configuration. With prices 0, 0 and 500, only the first 0 in configuration order
    // is dropped and the other stays on sale as FREE.
    if (!list.empty()) list.erase(list.begin());
    list.erase(std::remove_if(list.begin(), list.end(), [](const NextbotInfoPreset& p) { return p.OnlySandbox; }),
               list.end());
    return list;
}

void StoreWindow::BuildSkinsPanel(RectTransform* content) {
    ScrollRect* scroll = UIFactory::ScrollView(content, true);
    scroll->horizontal = false;
    auto* rt = scroll->GetComponent<RectTransform>();
    rt->GetGameObject()->SetName("Skins");
    rt->StretchToParent();
    // Lowers the top edge by 144 + 24 = 168 units, so the scrolling area starts below the row of
    // tabs.
    rt->SetOffsetMax({0, -(kTabsHeight + kGap)});
    scroll->GetGameObject()->SetActive(false);
    _skinsScroll.Reset(scroll);
}

// Adds cells from index 0 and removes none, so the old grid must be cleared before this runs. Does
// nothing when the scroll view or its content is gone.
void StoreWindow::LoadSkins() {
    ScrollRect* scroll = _skinsScroll.Get();
    RectTransform* root = scroll ? scroll->content.Get() : nullptr;
    if (!root) return;
    const std::vector<NextbotInfoPreset> list = SkinsOnSale();
    const bool allOwned = Saves::State().Data.Store.BoughtNextbotSkins.Skins.size() >= list.size();
    const int cells = int(list.size()) + 1;  // the buy-all cell first, or an empty one last
    // Rounds up so a part-filled row gets its full height: 7 skins make 8 cells, (8 + 2) / 3 = 3
    // rows, and a content height of 3 x 354 = 1062.
    const int rows = (cells + kColumns - 1) / kColumns;
    root->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, rows * (kCellHeight + kGap)});
    // The click handlers keep this reference and look the window up at each press, so a press does
    // nothing once the window is gone.
    Ref<StoreWindow> self(this);
    // Index 4 lands in column 1, row 1: anchored from 1/3 to 2/3 of the width and 354 units down.
    // The width is a third of the grid less kGap, which leaves 12 units free on either side.
    auto place = [&](RectTransform* cell, int index) {
        const int column = index % kColumns, row = index / kColumns;
        cell->Set({float(column) / kColumns, 1}, {float(column + 1) / kColumns, 1}, {0.5f, 1},
                  {0, -row * (kCellHeight + kGap)}, {-kGap, kCellHeight});
    };
    // `top` is the anchor height: 0 puts the text 40 units above the cell's bottom edge, 1 puts it
    // 40 below the top edge. It takes no raycasts, so a press on the text still reaches the
    // button.
    auto caption = [](RectTransform* parent, const std::string& text, Color color, float top) {
        Text* t = UIFactory::Label(parent, text, 36, true, TextAnchor::MiddleCenter);
        t->color = color;
        t->outline = true;
        t->raycastTarget = false;
        t->GetComponent<RectTransform>()->Set({0, top}, {1, top}, {0.5f, top}, {0, top > 0.5f ? -40.0f : 40.0f}, {-20, 60});
        return t;
    };
    int index = 0;
    if (!allOwned) {
        Button* all = UIFactory::TextButton(root, "ALL SKINS", Color::Bytes(150, 70, 170));
        all->GetGameObject()->SetName("CellAllSkins");
        place(all->GetComponent<RectTransform>(), index++);
        caption(all->GetComponent<RectTransform>(), UITools::ToMoneyFormat(kBuyAllPrice) + " GOLD",
                Color::Bytes(255, 214, 60), 0);
        all->onClick.Subscribe([self] {
            if (StoreWindow* w = self.Get()) w->BuyAllNextbotSkins();
        });
        _buyAllSkins.Reset(all);
        // Negative skin values mark cells that stand for no single skin: -2 is the buy-all cell,
        // -3 the empty one. SkinCellOf refuses negative ids, so neither can be found as a skin.
        _cells.push_back({Ref<Button>(all), LootType::None, -2});
    }
    for (const NextbotInfoPreset& p : list) {
        const bool owned = OwnsNextbotSkin(p.StoreId);
        // The picture speaks for the skin: its name stays off the cell.
        Button* cell = UIFactory::TextButton(root, p.Name, owned ? Color::Bytes(60, 70, 90) : Color::Bytes(40, 60, 110));
        cell->GetGameObject()->SetName("CellSkin" + std::to_string(p.StoreId));
        // Runs before the caption is added, while the button's own title is the only text the
        // search should meet.
        if (Text* title = cell->GetComponentInChildren<Text>(true)) title->GetGameObject()->SetActive(false);
        auto* cellRt = cell->GetComponent<RectTransform>();
        place(cellRt, index++);
        Image* icon = UIFactory::Panel(cellRt, Color::White());
        icon->sprite = Resources::LoadSprite(p.Preview);
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        icon->GetComponent<RectTransform>()->StretchToParent();
        icon->GetComponent<RectTransform>()->SetOffsetMin({20, 80});
        icon->GetComponent<RectTransform>()->SetOffsetMax({-20, -20});
        caption(cellRt, owned ? "OWNED" : p.Price == 0 ? "FREE" : UITools::ToMoneyFormat(p.Price) + " GOLD",
                owned ? Color::Bytes(140, 230, 140) : Color::Bytes(255, 214, 60), 0);
        // The handler outlives `list`, so it captures its own copy of the preset and not the
        // loop's reference.
        const NextbotInfoPreset copy = p;
        cell->onClick.Subscribe([self, copy] {
            if (StoreWindow* w = self.Get()) w->BuyNextbotSkin(copy);
        });
        _cells.push_back({Ref<Button>(cell), LootType::None, p.StoreId});
    }
    if (allOwned) {
        // Every skin owned: the grid ends with an empty cell where the buy-all cell stood.
        Button* empty = UIFactory::TextButton(root, "", Color::Bytes(50, 55, 70));
        empty->GetGameObject()->SetName("CellEmpty");
        empty->SetInteractable(false);
        place(empty->GetComponent<RectTransform>(), index++);
        _cells.push_back({Ref<Button>(empty), LootType::None, -3});
    }
    // Ends any scrolling still under way, so the rebuilt grid does not drift from its top.
    scroll->StopMovement();
}

// Ownership is checked before the price, so pressing an owned cell makes no sound and changes
// nothing. A balance equal to the price is enough. Showing the tab again at the end rebuilds the
// grid with the new state.
void StoreWindow::BuyNextbotSkin(const NextbotInfoPreset& preset) {
    if (OwnsNextbotSkin(preset.StoreId)) return;
    if (Sounds* s = Sounds::Instance()) s->PlaySound(Sounds::SoundType::UiClick, 0.6f);
    if (Saves::State().Coins < preset.Price) {
        Show();  // the gold tab: nothing is taken
        return;
    }
    // The safe point: the gold and the skin change together and go to disk in one save.
    Saves::State().Coins -= preset.Price;
    BuyPlayerSkin(PlayerType::Nextbot, preset.StoreId);
    // A failed save undoes nothing: the gold and the skin stay changed in memory, and only a log
    // line tells of it.
    if (!Saves::Save()) Log::Info("Store: the skin " + preset.Name + " is not saved yet");
    Show(kSkinsTab);
}

// The price is flat, however many skins are already owned. The loop walks the whole configuration
// and not SkinsOnSale, so the skins left out of the grid are given too.
void StoreWindow::BuyAllNextbotSkins() {
    if (Sounds* s = Sounds::Instance()) s->PlaySound(Sounds::SoundType::UiClick, 0.6f);
    if (Saves::State().Coins < kBuyAllPrice) {
        Show();
        return;
    }
    Saves::State().Coins -= kBuyAllPrice;
    for (const NextbotInfoPreset& p : Configuration::Data().Nextbots()) {
        // The check reads the list this loop is adding to, so an id that appears twice in the
        // configuration is still stored once.
        if (OwnsNextbotSkin(p.StoreId)) {
            Log::Info("User already have skin: " + p.Name);
            continue;
        }
        Saves::State().Data.Store.BoughtNextbotSkins.Skins.push_back(p.StoreId);
    }
    if (!Saves::Save()) Log::Info("Store: the skins bought at once are not saved yet");
    Show(kSkinsTab);
}

// Searches only the cells now in the grid. The test for a negative id keeps -1, the value of
// weapon cells, and the markers -2 and -3 from matching.
Button* StoreWindow::SkinCellOf(int storeId) const {
    for (const Cell& c : _cells)
        if (c.skin == storeId && storeId >= 0) return c.button.Get();
    return nullptr;
}

}  // namespace game
