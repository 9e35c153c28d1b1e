#pragma once
/// The store: starting weapons sold for gold, or for a number of watched
/// rewarded videos, and a free-gold video. It opens over the menu inside the
/// menu's entry frame (title and BACK). Tabs: the gold tab, then one tab per
/// weapon category; each tab's grid is rebuilt from the configuration and the
/// owned lists every time it is shown. A weapon cell opens a preview (the weapon's
/// 3D model on the lobby stage seen through the panel, turned by dragging across
/// it; category, price or video counter, BUY, and arrows through the other unowned
/// weapons of the category); owned cells say so and ignore presses. The last
/// tab sells nextbot skins for gold, one by one or all at once.
///
/// Every purchase is a safe point: the gold taken, the video counter and the
/// owned weapon change in memory together and are written in one save (see
/// Saves::Save), so the disk never holds the payment without the weapon or the
/// weapon without the payment. A weapon bought becomes the starting weapon.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "game/data/Configuration.h"
#include "game/ui/WindowCore.h"

namespace game {

class StoreWindow : public WindowCore {
public:
    /// The gold tab; tab 1 + n shows the weapons of StoreWeaponType n; then the skins tab.
    static constexpr int kGoldTab = 0;
    static constexpr int kSkinsTab = 1 + int(StoreWeaponType::None);
    static constexpr int kTabCount = kSkinsTab + 1;
    /// Gold a buy-all cell costs (every weapon on a weapon tab, every skin on the skins tab).
    static constexpr int kBuyAllPrice = 20000;
    /// Gold a free-gold video gives.
    static constexpr int kFreeGold = 250;
    static int TabOf(StoreWeaponType type) { return 1 + int(type); }

    /// Builds the tabs, the grid and the preview inside the frame's content area.
    void Build(engine::ui::RectTransform* content);

    /// Opens on the gold tab.
    void Show() override;
    /// Opens on `tabId`; does nothing while the fortune wheel is open.
    void Show(int tabId);
    /// Closes the preview, empties the grid, hides, and brings the menu's panels back.
    void Hide() override;
    /// Closes the preview when it is open, else the window.
    void Back();
    void SetActiveTab(int tabId);
    int CurrentTab() const { return _currentTabId; }

    void ShowPreview(const StoreWeaponPreset& preset);
    /// Hides the preview and its model.
    void ClosePreview();
    bool PreviewOpened() const;
    /// A press on the preview area: while pointer `pointerId` stays down, its horizontal
    /// movement turns the model (pixels x screen width x kRotateFactor degrees, leftwards
    /// movement turning it one way, rightwards the other); it stops when the pointer is up.
    void StartRotate(int pointerId);
    static constexpr float kRotateFactor = 0.0025f;
    /// The object the preview model hangs under (in the scene, before the menu's camera).
    engine::Transform* PreviewWeaponRoot() const { return _previewWeaponRoot.Get(); }
    /// The area a press on which turns the model.
    engine::ui::RectTransform* PreviewArea() const { return _previewArea.Get(); }
    /// The resource of a weapon's preview model ("Prefabs/Store/Weapon_3").
    static std::string PreviewModelPath(LootType weapon);
    /// The weapon previewed (nullptr when the preview is closed).
    const StoreWeaponPreset* Previewed() const { return PreviewOpened() && _lastWeaponPreview ? &*_lastWeaponPreview : nullptr; }
    /// The preview's BUY: gold, or a "BuyStoreWeapon" video toward the counter.
    void BuySkin();
    /// Steps the preview to the next or previous unowned weapon of its category.
    void ChangeSkinPreview(bool next);
    /// A "GetFreeGold" video; when watched to the end, kFreeGold gold (saved).
    void GetFreeGold();

    /// What the preview says about a weapon, as shown: damage of a shot ("20", "8 x 20" for
    /// pellets, "250 BLAST" for a rocket), rate of fire ("600/MIN"), magazine ("30") and the
    /// run speed it leaves its carrier ("6.4 M/S").
    struct WeaponFigures {
        std::string damage, rate, magazine, runSpeed;
    };
    static WeaponFigures FiguresOf(LootType weapon);
    /// The preview's four figures, in that order.
    const engine::ui::Text* PreviewFigure(int index) const { return _previewFigures[size_t(index)].Get(); }

    /// True when an owned-weapon record has that kind.
    static bool IsWeaponBought(LootType weapon);
    /// Adds a player skin id to the side's owned list unless it is there (rank rewards, wheel).
    static void BuyPlayerSkin(PlayerType side, int skinId);
    /// Videos watched so far toward a video-priced weapon (the preference "WeaponBuyAds_" + Title).
    static int WatchedVideos(const StoreWeaponPreset& preset);

    /// The store's weapon presets of a category in configuration order.
    static std::vector<StoreWeaponPreset> WeaponsOf(StoreWeaponType type);
    /// The nextbot skins on sale: by price (stable), without the cheapest and the sandbox-only ones.
    static std::vector<NextbotInfoPreset> SkinsOnSale();
    /// A skin cell's press: nothing when owned; too little gold opens the gold tab; otherwise
    /// the gold is taken and the skin owned, saved together, and the tab is shown again.
    void BuyNextbotSkin(const NextbotInfoPreset& preset);
    /// The buy-all cell's press: every nextbot skin (the unsold ones too) for kBuyAllPrice.
    void BuyAllNextbotSkins();
    /// Every weapon tab leads with a buy-all cell while a weapon is not owned: every store
    /// weapon for kBuyAllPrice (too little gold opens the gold tab, nothing taken).
    void BuyAllWeapons();

    /// Buttons, for the keyboard and for tests.
    engine::ui::Button* TabButton(int tabId) const;
    /// The grid cell of a weapon on the current tab (nullptr when not shown).
    engine::ui::Button* CellOf(LootType weapon) const;
    /// The skins tab's cell of a skin id, and its buy-all cell (nullptr when not shown).
    engine::ui::Button* SkinCellOf(int storeId) const;
    engine::ui::Button* BuyAllSkinsCell() const { return _buyAllSkins.Get(); }
    /// The current weapon tab's buy-all cell (nullptr when every weapon is owned).
    engine::ui::Button* BuyAllWeaponsCell() const { return _buyAllWeapons.Get(); }
    engine::ui::Button* BuyButton() const { return _previewBuyButton.Get(); }
    engine::ui::Button* FreeGoldButton() const { return _freeGoldButton.Get(); }
    engine::ui::Button* PreviewArrow(bool next) const { return (next ? _previewNext : _previewPrevious).Get(); }
    const engine::ui::Text* GoldLabel() const { return _goldLabel.Get(); }
    const engine::ui::Text* PreviewPriceLabel() const { return _previewWeaponPrice.Get(); }

private:
    struct Cell {
        engine::Ref<engine::ui::Button> button;
        LootType weapon = LootType::None;
        int skin = -1;
    };
    void LoadItems(int tabId);
    void LoadSkins();
    void BuildSkinsPanel(engine::ui::RectTransform* content);
    void ClearItems();
    void RedrawGold();
    void VideoWatched(const StoreWeaponPreset& preset);
    void UnlockWeapon(const StoreWeaponPreset& preset);
    void ShowPreviewModel(const StoreWeaponPreset& preset);
    void ClearPreviewModel();

    std::vector<engine::Ref<engine::ui::Button>> _tabs;
    engine::Ref<engine::GameObject> _itemsPanel;
    engine::Ref<engine::ui::RectTransform> _itemsRoot;
    std::vector<Cell> _cells;
    engine::Ref<engine::GameObject> _goldPanel;
    engine::Ref<engine::ui::Button> _freeGoldButton;
    engine::Ref<engine::ui::Text> _goldLabel;
    engine::Ref<engine::ui::ScrollRect> _skinsScroll;
    engine::Ref<engine::ui::Button> _buyAllSkins;
    engine::Ref<engine::ui::Button> _buyAllWeapons;

    engine::Ref<engine::GameObject> _previewPanel;
    engine::Ref<engine::ui::Image> _previewIcon;
    engine::Ref<engine::ui::Image> _previewBacking;
    /// The frame's backdrop over the menu, thinned while a model shows, and its own colour.
    engine::Ref<engine::ui::Image> _backdrop;
    engine::Color _backdropColor;
    engine::Ref<engine::ui::RectTransform> _previewArea;
    engine::Ref<engine::Transform> _previewWeaponRoot;
    engine::Ref<engine::ui::Text> _previewTitle;
    engine::Ref<engine::ui::Text> _previewCategory;
    engine::Ref<engine::ui::Text> _previewWeaponPrice;
    std::array<engine::Ref<engine::ui::Text>, 4> _previewFigures;
    engine::Ref<engine::ui::Button> _previewBuyButton;
    engine::Ref<engine::ui::Button> _previewPrevious;
    engine::Ref<engine::ui::Button> _previewNext;

    int _currentTabId = kGoldTab;
    std::optional<StoreWeaponPreset> _lastWeaponPreview;
};

}  // namespace game
