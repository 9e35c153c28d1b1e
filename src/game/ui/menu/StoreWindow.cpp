/*
 * Builds the store window and carries out its purchases, paid in gold or by watching rewarded
 * videos. Build creates the tabs, panels and preview once; after that SetActiveTab leads to
 * LoadItems, which throws the old cells away and makes new ones from the configuration and the
 * saves. Pressing a weapon cell opens the preview, whose button runs BuySkin, and both ways of
 * paying end in UnlockWeapon. Ownership and gold live in Saves::State(), so labels and cells are
 * only a picture of it and have to be redrawn after a change. The preview's 3D model stands in the
 * scene rather than on the canvas, so it has to be cleared separately when the preview closes.
 */
#include "game/ui/menu/StoreWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/Platform.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "game/data/Actions.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Saves.h"
#include "game/player/Movement.h"
#include "game/player/Player.h"
#include "game/player/rig/CharacterRig.h"
#include "game/player/weapons/ProjectileTemplates.h"
#include "game/player/weapons/WeaponTunables.h"
#include "game/services/AdManager.h"
#include "game/ui/Interface.h"
#include "game/tools/Sounds.h"
#include "game/tools/UITools.h"
#include "game/ui/menu/MenuWindow.h"
#include "game/ui/menu/RouletteWindow.h"
#include "game/data/Counters.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

// Height of the tab strip. The panels under it start kTabHeight + kGap = 168 below the top of the
// content.
constexpr float kTabHeight = 144.0f;
// Tabs take half of this as an inset on each side and grid cells are made smaller by the whole of
// it, so neighbours end up 24 apart in both cases.
constexpr float kGap = 24.0f;
constexpr int kColumns = 3;

// The titles stand in tab order, and LoadItems turns a weapon tab's number into its weapon type,
// so moving a title alone would put it over the wrong list. The range test uses kTabCount, not the
// array's length: the two have to grow together.
const char* TabTitle(int tab) {
    static const char* titles[] = {"GOLD", "PISTOLS", "RIFLES", "SNIPERS", "LAUNCHERS", "SMGS", "SHOTGUNS", "SKINS"};
    return tab >= 0 && tab < StoreWindow::kTabCount ? titles[tab] : "";
}

Text* Caption(RectTransform* parent, const std::string& text, float size, Color color,
              TextAnchor anchor = TextAnchor::MiddleCenter) {
    // Captions lie on top of buttons and panels. With raycastTarget off they let a press through
    // to the control beneath.
    Text* t = UIFactory::Label(parent, text, size, true, anchor);
    t->color = color;
    t->outline = true;
    t->raycastTarget = false;
    return t;
}

/// An element spanning a fraction of its parent's width, `height` tall, `top` below its top.
void PlaceColumn(RectTransform* rt, float from, float to, float top, float height, float inset) {
    // Both anchors sit on the parent's top edge, so the width follows the parent while the height
    // is fixed. The negative width takes the inset off each side: an inset of 12 makes the element
    // 24 narrower than its column.
    rt->Set({from, 1}, {to, 1}, {0.5f, 1}, {0, -top}, {-2 * inset, height});
}

void PlayClick() {
    if (Sounds* s = Sounds::Instance()) s->PlaySound(Sounds::SoundType::UiClick, 0.6f);
}

// The count is capped for display: with 5 videos needed, 3 watched reads "3/5 VIDEOS" and 7
// watched still reads "5/5 VIDEOS".
std::string VideoCounter(const StoreWeaponPreset& p) {
    return std::to_string(std::min(StoreWindow::WatchedVideos(p), p.AdsCount)) + "/" + std::to_string(p.AdsCount) +
           " VIDEOS";
}

// Videos take precedence over gold: a weapon with an AdsCount shows its counter even if it also
// has a Price. BuySkin decides in the same order, so the label and the payment agree.
std::string PriceText(const StoreWeaponPreset& p) {
    if (p.AdsCount > 0) return VideoCounter(p);
    return p.Price == 0 ? "FREE" : UITools::ToMoneyFormat(p.Price) + " GOLD";
}

/// How far before the camera the preview model floats, metres, until its size is known.
constexpr float kModelDistance = 1.3f;
/// The part of the preview area's width the weapon's length takes.
constexpr float kModelFill = 0.65f;
/// The backing behind the preview model: see-through in the middle, so the stage shows.
const Color kBackingSolid(0.12f, 0.14f, 0.24f, 0.95f);
const Color kBackingClear(0.12f, 0.14f, 0.24f, 0.1f);
/// How much of the frame's backdrop stays while the model shows: the stage is seen, dimmed,
/// and the texts (outlined) and buttons (solid) stay readable.
constexpr float kBackdropWhileModel = 0.3f;

/// The preview's rotation routine: lives on the model's root while a pointer that
/// pressed the preview area stays down, and turns the root by its horizontal movement.
class PreviewSpin final : public Component {
public:
    // StartRotate sets both fields on each press. The speed is in degrees per unit of horizontal
    // pointer movement, and at 0 the model stays still.
    int pointerId = Input::MousePointerId;
    float speed = 0;

    // Adds up the frame's moves of the one pointer that began the drag, so a second finger does
    // not disturb it. When that pointer goes up or is cancelled the component removes itself, and
    // moves gathered earlier in the same frame are not applied.
    void Update() override {
        float movement = 0;
        for (const PointerEvent& e : Input::PointerEvents()) {
            if (e.id != pointerId) continue;
            if (e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel) {
                Destroy(this);  // the pointer is up: the routine ends this frame
                return;
            }
            if (e.phase == PointerPhase::Move) movement += e.delta.x;
        }
        if (movement == 0) return;
        Transform* root = GetTransform();
        Vector3 angles = root->EulerAngles();
        // The minus sign makes a move to the right lower the yaw: a movement of 10 at a speed of
        // 0.2 turns the root from -90 to -92 degrees.
        angles.y -= movement * speed;
        root->SetEulerAngles(angles);
    }
};

// Gives null when there is no interface or no menu window, so callers test the result before using
// it.
MenuWindow* Menu() {
    Interface* ui = Interface::Instance();
    return ui ? ui->Windows().Menu.Get() : nullptr;
}

}  // namespace

// ---- queries ------------------------------------------------------------------------------------

bool StoreWindow::IsWeaponBought(LootType weapon) {
    // Looked up in the saves on each call rather than remembered, so the answer is right even
    // after a video reward that arrives while another tab is open.
    const auto& owned = Saves::State().Data.Store.BoughtWeapons;
    return std::any_of(owned.begin(), owned.end(), [weapon](const StoreWeaponDataPreset& w) { return w.Type == weapon; });
}

// Only records the skin in memory, and a skin already owned is not added twice. Taking payment and
// calling Saves::Save are left to the caller. A side other than Human goes to the nextbot list.
void StoreWindow::BuyPlayerSkin(PlayerType side, int skinId) {
    auto& owned = side == PlayerType::Human ? Saves::State().Data.Store.BoughtHumanSkins.Skins
                                            : Saves::State().Data.Store.BoughtNextbotSkins.Skins;
    if (std::find(owned.begin(), owned.end(), skinId) == owned.end()) owned.push_back(skinId);
}

// The counter is keyed by the weapon's title, so renaming a weapon in the configuration starts its
// count again from 0. VideoWatched writes the same key. A negative stored value counts as 0.
int StoreWindow::WatchedVideos(const StoreWeaponPreset& preset) {
    return std::max(0, PlayerPrefs::GetInt("WeaponBuyAds_" + preset.Title, 0));
}

// Turns a weapon's tunables into the four texts of the preview. The numbers come from the tunables
// and the configuration, so a balance change shows here without touching the store.
StoreWindow::WeaponFigures StoreWindow::FiguresOf(LootType weapon) {
    WeaponFigures f;
    const auto& table = WeaponTunables::All();
    const int slot = WeaponIndexOf(weapon);
    // Slot 0 and slots outside the table have no figures to show; dashes take their place and keep
    // the table access in range.
    if (slot <= 0 || slot >= int(table.size())) return {"-", "-", "-", "-"};
    const WeaponTunable& w = table[size_t(slot)];
    auto decimal = [](float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", double(v));
        return std::string(text);
    };
    // The kind of damage is told by the projectile's name. A name containing "Rocket" shows blast
    // power, and "Controlled" in the same name picks the other tunable group; a power of 250 reads
    // "250 BLAST".
    if (w.projectile.find("Rocket") != std::string::npos) {
        const char* group = w.projectile.find("Controlled") != std::string::npos ? "controlledRocket" : "rocket";
        f.damage = std::to_string(int(std::lround(ProjectileTunable(group, "power", 250.0f)))) + " BLAST";
    } else {
        // Damage of one projectile, rounded before it is shown. A weapon that fires 8 at once for
        // 12 each reads "8 x 12", not the sum of 96; a single shot reads "12".
        const int shot = int(std::lround(Configuration::Data().BulletDamageSize() * ProjectileTunable("bullet", "damageMult", 1.0f)));
        f.damage = w.shotCount > 1 ? std::to_string(w.shotCount) + " x " + std::to_string(shot) : std::to_string(shot);
    }
    f.rate = std::to_string(int(std::lround(w.roundsPerMinutes))) + "/MIN";
    f.magazine = std::to_string(w.magazineRounds);
    f.runSpeed = decimal(Movement::kHumanRunSpeed * w.multiplierMovementSpeed) + " M/S";
    return f;
}

// Returns copies in the configuration's order. LoadItems sorts its list by price afterwards, while
// the preview's arrows step through this order as it is.
std::vector<StoreWeaponPreset> StoreWindow::WeaponsOf(StoreWeaponType type) {
    std::vector<StoreWeaponPreset> out;
    for (const StoreWeaponPreset& p : Configuration::Data().GetStoreWeapons())
        if (p.Type == type) out.push_back(p);
    return out;
}

// ---- building -----------------------------------------------------------------------------------

void StoreWindow::Build(RectTransform* content) {
    // The click handlers keep this Ref rather than a bare pointer and ask it for the window on
    // each press; if it gives null, the press does nothing.
    Ref<StoreWindow> self(this);
    auto button = [self](RectTransform* parent, const std::string& label, Color color, auto action) {
        Button* b = UIFactory::TextButton(parent, label, color);
        b->onClick.Subscribe([self, action] {
            if (StoreWindow* w = self.Get()) {
                PlayClick();
                action(w);
            }
        });
        return b;
    };

    // The frame's backdrop: the first full-window picture on the window.
    if (RectTransform* rt = GetComponent<RectTransform>(); rt && rt->GetTransform()->ChildCount() > 0)
        if (auto* img = rt->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Image>()) {
            // The original colour is kept because ShowPreviewModel dims this picture and
            // ClearPreviewModel has to put it back. If no picture is found the Ref stays empty and
            // both skip the dimming.
            _backdrop.Reset(img);
            _backdropColor = img->color;
        }

    // The gold the player has, in the frame's header between the title and BACK.
    Text* gold = Caption(GetComponent<RectTransform>(), "", 56, Color::Bytes(255, 214, 60), TextAnchor::MiddleRight);
    gold->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {1, 1}, {-340, -24}, {560, 130});
    _goldLabel.Reset(gold);

    // Tabs as wide as their names need (the name's width plus the button's insets and the
    // gap), so every name stays on one line.
    std::vector<Button*> tabs;
    std::vector<float> widths;
    float total = 0;
    for (int tab = 0; tab < kTabCount; ++tab) {
        Button* b = button(content, TabTitle(tab), Color::Bytes(70, 80, 120), [tab](StoreWindow* w) { w->SetActiveTab(tab); });
        b->GetGameObject()->SetName(std::string("Tab") + TabTitle(tab));
        // A bold capital with its outline is about 0.85 of the font size wide.
        constexpr float kTabFont = 30;
        if (Text* t = b->GetComponentInChildren<Text>(true)) {  // the window is built hidden
            t->fontSize = kTabFont;
            t->bestFit = false;
            t->horizontalOverflow = HorizontalWrapMode::Overflow;
        }
        // Estimated width: letters times 25.5, plus 60 for insets, gap and spare room. "GOLD"
        // gives 4 x 25.5 + 60 = 162 and "LAUNCHERS" gives 289.5.
        widths.push_back(float(std::string(TabTitle(tab)).size()) * 0.85f * kTabFont + 2 * 12 + kGap + 12);
        total += widths.back();
        tabs.push_back(b);
    }
    float from = 0;
    for (size_t i = 0; i < tabs.size(); ++i) {
        // The estimates serve as shares, so the strip fills the content exactly whatever its real
        // width. The eight titles total 1755, which gives "GOLD" 162 / 1755, about 9.2 percent.
        const float to = from + widths[i] / total;
        PlaceColumn(tabs[i]->GetComponent<RectTransform>(), from, to, 0, kTabHeight, kGap * 0.5f);
        from = to;
        // The position in _tabs is the tab number; SetActiveTab and TabButton rely on that.
        _tabs.emplace_back(tabs[i]);
    }

    // The grid: rows of three cells under the tabs.
    RectTransform* items = UIFactory::Element("Items", content);
    items->StretchToParent();
    items->SetOffsetMax({0, -(kTabHeight + kGap)});
    _itemsPanel.Reset(items->GetGameObject());
    _itemsRoot.Reset(items);

    // The gold tab: a free-gold video.
    RectTransform* goldPanel = UIFactory::Element("GoldPanel", content);
    goldPanel->StretchToParent();
    goldPanel->SetOffsetMax({0, -(kTabHeight + kGap)});
    _goldPanel.Reset(goldPanel->GetGameObject());
    Text* goldNote = Caption(goldPanel, "Watch a short video for free gold", 44, Color::White());
    PlaceColumn(goldNote->GetComponent<RectTransform>(), 0, 1, 40, 80, 0);
    Button* free = button(goldPanel, std::to_string(kFreeGold) + " FREE GOLD", Color::Bytes(60, 170, 80),
                          [](StoreWindow* w) { w->GetFreeGold(); });
    free->GetComponent<RectTransform>()->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -160}, {640, 180});
    _freeGoldButton.Reset(free);

    // The preview of one weapon: its picture at the left, what it costs and BUY at the right.
    RectTransform* preview = UIFactory::Element("Preview", content);
    preview->StretchToParent();
    preview->SetOffsetMax({0, -(kTabHeight + kGap)});
    _previewPanel.Reset(preview->GetGameObject());
    Image* backing = UIFactory::Panel(preview, kBackingSolid);
    backing->GetComponent<RectTransform>()->Set({0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {-kGap, 0});
    backing->raycastTarget = false;
    _previewBacking.Reset(backing);
    Image* icon = UIFactory::Panel(backing->GetComponent<RectTransform>(), Color::White());
    icon->GetComponent<RectTransform>()->StretchToParent();
    icon->GetComponent<RectTransform>()->SetOffsetMin({30, 170});
    icon->GetComponent<RectTransform>()->SetOffsetMax({-30, -30});
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    _previewIcon.Reset(icon);
    // The area a press on turns the model: the backing above the arrows.
    Image* area = UIFactory::Panel(backing->GetComponent<RectTransform>(), Color(0, 0, 0, 0));
    area->GetGameObject()->SetName("PreviewArea");
    area->GetComponent<RectTransform>()->StretchToParent();
    // The lowest 170 units stay outside the area, so the arrow buttons, 144 tall, keep their own
    // presses.
    area->GetComponent<RectTransform>()->SetOffsetMin({0, 170});
    auto* press = area->GetGameObject()->AddComponent<EventTrigger>();
    press->onPointerDown.Subscribe([self](PointerEventData& e) {
        if (StoreWindow* w = self.Get()) w->StartRotate(e.pointerId);
    });
    _previewArea.Reset(area->GetComponent<RectTransform>());
    // The model's root lives in the scene, not on the canvas; it is placed before the
    // camera each time a preview opens.
    GameObject* root = GameObject::Create("StorePreviewWeapon");
    // The root starts switched off. Its active state also tells StartRotate whether there is a
    // model to turn.
    root->SetActive(false);
    _previewWeaponRoot.Reset(root->GetTransform());
    for (const StoreWeaponPreset& p : Configuration::Data().GetStoreWeapons()) {
        const std::string path = PreviewModelPath(p.Weapon);
        // A path that already has a template is left alone, so an existing model is not replaced
        // and a second Build registers nothing again.
        if (p.Type == StoreWeaponType::None || Resources::HasTemplate(path)) continue;
        const int slot = WeaponIndexOf(p.Weapon);
        // The slot is captured by value because the builder runs later, when ShowPreviewModel
        // instantiates the path and this loop is long over.
        Resources::RegisterTemplate(path, [slot](const TemplateContext& ctx) { return BuildWeaponShowcase(ctx.parent, slot); });
    }
    Text* title = Caption(preview, "", 64, Color::White());
    PlaceColumn(title->GetComponent<RectTransform>(), 0.5f, 1, 10, 90, 0);
    _previewTitle.Reset(title);
    Text* category = Caption(preview, "", 40, Color::Bytes(170, 190, 230));
    PlaceColumn(category->GetComponent<RectTransform>(), 0.5f, 1, 110, 60, 0);
    _previewCategory.Reset(category);
    Text* price = Caption(preview, "", 52, Color::Bytes(255, 214, 60));
    PlaceColumn(price->GetComponent<RectTransform>(), 0.5f, 1, 180, 80, 0);
    _previewWeaponPrice.Reset(price);
    // The weapon's figures under the price, two by two: damage and rate of fire, magazine and run speed.
    for (int i = 0; i < 4; ++i) {
        Text* figure = Caption(preview, "", 34, Color::Bytes(220, 226, 255));
        // The remainder picks the column and the whole division picks the row: figure 3 starts at
        // 0.75 of the width and 340 below the top.
        const float from = 0.5f + 0.25f * float(i % 2);
        PlaceColumn(figure->GetComponent<RectTransform>(), from, from + 0.25f, 280 + 60 * float(i / 2), 56, 8);
        _previewFigures[size_t(i)].Reset(figure);
    }
    Button* buy = button(preview, "BUY", Color::Bytes(60, 170, 80), [](StoreWindow* w) { w->BuySkin(); });
    buy->GetComponent<RectTransform>()->Set({0.5f, 0}, {0.5f, 0}, {0, 0}, {kGap, 0}, {440, 160});
    _previewBuyButton.Reset(buy);
    Button* previous = button(preview, "<", Color::Bytes(90, 100, 140), [](StoreWindow* w) { w->ChangeSkinPreview(false); });
    previous->GetComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {180, 144});
    _previewPrevious.Reset(previous);
    Button* next = button(preview, ">", Color::Bytes(90, 100, 140), [](StoreWindow* w) { w->ChangeSkinPreview(true); });
    next->GetComponent<RectTransform>()->Set({0.5f, 0}, {0.5f, 0}, {1, 0}, {-kGap, 0}, {180, 144});
    _previewNext.Reset(next);
    Button* close = button(preview, "CLOSE", Color::Bytes(110, 110, 130), [](StoreWindow* w) { w->Back(); });
    close->GetComponent<RectTransform>()->Set({1, 0}, {1, 0}, {1, 0}, {0, 0}, {260, 160});

    BuildSkinsPanel(content);
    preview->GetGameObject()->SetActive(false);
    goldPanel->GetGameObject()->SetActive(false);
}

// ---- showing ------------------------------------------------------------------------------------

void StoreWindow::Show() { Show(kGoldTab); }

// The wheel is tested before anything is changed, so a refused call leaves the menu's panels as
// they were. Once past it, the menu panels are hidden here and brought back by Hide.
void StoreWindow::Show(int tabId) {
    Interface* ui = Interface::Instance();
    if (ui)
        if (RouletteWindow* wheel = ui->Windows().Roulette.Get(); wheel && wheel->Opened()) return;
    if (MenuWindow* menu = Menu()) menu->ShowPanels(false);
    WindowCore::Show();
    SetActiveTab(tabId);
}

// The preview is closed first because its model stands in the scene and would stay visible after
// the window is gone. The menu redraws its weapon since a purchase may have changed the selected
// one.
void StoreWindow::Hide() {
    ClosePreview();
    ClearItems();
    WindowCore::Hide();
    if (MenuWindow* menu = Menu()) {
        menu->ShowPanels(true);
        menu->RedrawWeapon();
    }
}

// Goes back one step at a time: an open preview returns to its tab, and only the next press closes
// the store.
void StoreWindow::Back() {
    if (PreviewOpened())
        ClosePreview();
    else
        Hide();
}

void StoreWindow::SetActiveTab(int tabId) {
    // The number is stored before ClosePreview runs, because ClosePreview uses it to decide
    // whether the weapon grid comes back. Out-of-range numbers are clamped, so -3 opens tab 0.
    _currentTabId = std::clamp(tabId, 0, kTabCount - 1);
    ClosePreview();
    for (int i = 0; i < int(_tabs.size()); ++i)
        if (Button* b = _tabs[size_t(i)].Get())
            if (auto* img = b->GetComponent<Image>())
                img->color = i == _currentTabId ? Color::Bytes(230, 150, 50) : Color::Bytes(70, 80, 120);
    LoadItems(_currentTabId);
}

// The label does not follow the balance by itself; code that changes Coins while the store is open
// has to call this or reload a tab.
void StoreWindow::RedrawGold() {
    if (Text* t = _goldLabel.Get()) t->SetText("GOLD " + UITools::ToMoneyFormat(Saves::State().Coins));
}

void StoreWindow::ClearItems() {
    for (Cell& c : _cells)
        if (Button* b = c.button.Get()) {
            // Hidden at once, so an old cell cannot show or take a press beside its replacement
            // even if the destruction comes later.
            b->GetGameObject()->SetActive(false);
            Destroy(b->GetGameObject());
        }
    _cells.clear();
    // These point at buttons of the tab being cleared and must not outlive them; they are set
    // again only if the next tab makes such a button.
    _buyAllSkins.Reset(nullptr);
    _buyAllWeapons.Reset(nullptr);
}

// Rebuilds the tab from scratch, which is also how a purchase becomes visible: callers reload the
// tab instead of editing single cells. The gold panel, the weapon grid and the skins list are
// switched so that at most one is active.
void StoreWindow::LoadItems(int tabId) {
    ClearItems();
    RedrawGold();
    if (GameObject* g = _goldPanel.Get()) g->SetActive(tabId == kGoldTab);
    if (GameObject* i = _itemsPanel.Get()) i->SetActive(tabId != kGoldTab && tabId != kSkinsTab);
    if (ScrollRect* s = _skinsScroll.Get()) s->GetGameObject()->SetActive(tabId == kSkinsTab);
    if (tabId == kSkinsTab) {
        LoadSkins();
        return;
    }
    RectTransform* root = _itemsRoot.Get();
    if (tabId == kGoldTab || !root) return;
    // Weapon tabs follow the gold tab in the order of the weapon types, so the tab number less one
    // is the type to list.
    std::vector<StoreWeaponPreset> list = WeaponsOf(StoreWeaponType(tabId - 1));
    // Equal prices keep the configuration's order, so the cells do not change places between
    // visits.
    std::stable_sort(list.begin(), list.end(),
                     [](const StoreWeaponPreset& a, const StoreWeaponPreset& b) { return a.Price < b.Price; });
    // While a store weapon is not owned, the tab leads with the cell that sells them all.
    const bool allOwned = Saves::State().Data.Store.BoughtWeapons.size() >= Configuration::Data().GetStoreWeapons().size();
    // Shifts the weapon cells by one place when the buy-all cell takes place 0. The test above
    // compares counts, not weapons, so it depends on BoughtWeapons holding no duplicates;
    // UnlockWeapon and BuyAllWeapons check ownership before adding.
    const int first = allOwned ? 0 : 1;
    // Rounds up to whole rows: 7 weapons and the buy-all cell make 8 cells, (8 + 2) / 3 = 3 rows.
    // With 2 weapons and that cell the result is 1, which is raised to 2.
    const int rows = std::max(2, (int(list.size()) + first + kColumns - 1) / kColumns);
    // Rows share the grid's height (at least two rows' worth, so a short list keeps its size).
    auto place = [&](RectTransform* cellRt, int index) {
        // Anchors count upwards from the bottom, hence the subtraction from 1. With 3 rows, index
        // 4 is column 1 of row 1 and spans the middle third both ways.
        const int column = index % kColumns, row = index / kColumns;
        const float top = 1.0f - float(row) / rows, bottom = 1.0f - float(row + 1) / rows;
        cellRt->Set({float(column) / kColumns, bottom}, {float(column + 1) / kColumns, top}, {0.5f, 0.5f}, {0, 0},
                    {-kGap, -kGap});
    };
    Ref<StoreWindow> self(this);
    if (!allOwned) {
        Button* all = UIFactory::TextButton(root, "ALL WEAPONS", Color::Bytes(150, 70, 170));
        all->GetGameObject()->SetName("CellAllWeapons");
        auto* allRt = all->GetComponent<RectTransform>();
        place(allRt, 0);
        if (Text* t = all->GetComponentInChildren<Text>()) t->fontSize = 40;
        Text* price = Caption(allRt, UITools::ToMoneyFormat(kBuyAllPrice) + " GOLD", 36, Color::Bytes(255, 214, 60));
        price->GetComponent<RectTransform>()->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 60});
        all->onClick.Subscribe([self] {
            if (StoreWindow* w = self.Get()) w->BuyAllWeapons();
        });
        _buyAllWeapons.Reset(all);
        // Listed with the other cells so that ClearItems destroys it too. It is filed under
        // LootType::None, so CellOf passes over it when asked for a real weapon.
        _cells.push_back({Ref<Button>(all), LootType::None, -2});
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const StoreWeaponPreset& p = list[i];
        const bool owned = IsWeaponBought(p.Weapon);
        Button* cell = UIFactory::TextButton(root, p.Title, owned ? Color::Bytes(60, 70, 90) : Color::Bytes(40, 60, 110));
        cell->GetGameObject()->SetName("Cell" + p.Title);
        auto* cellRt = cell->GetComponent<RectTransform>();
        place(cellRt, int(i) + first);
        if (Text* t = cell->GetComponentInChildren<Text>()) {
            t->fontSize = 40;
            t->alignment = TextAnchor::MiddleCenter;
            t->GetComponent<RectTransform>()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 60});
        }
        Image* icon = UIFactory::Panel(cellRt, Color::White());
        icon->sprite = Resources::LoadSprite(p.Icon);
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        icon->GetComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -150});
        // The offsets settle the picture's edges: 80 free at the bottom for the price, 75 at the
        // top for the title and 20 at each side.
        icon->GetComponent<RectTransform>()->SetOffsetMin({20, 80});
        icon->GetComponent<RectTransform>()->SetOffsetMax({-20, -75});
        Text* price = Caption(cellRt, owned ? "OWNED" : PriceText(p), 36,
                              owned ? Color::Bytes(140, 230, 140) : Color::Bytes(255, 214, 60));
        price->GetComponent<RectTransform>()->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 60});
        // The handler needs its own copy, since p refers into a list that ends with this method.
        // Ownership is asked again on the press because the weapon may have been bought after the
        // cell was made.
        const StoreWeaponPreset copy = p;
        cell->onClick.Subscribe([self, copy] {
            StoreWindow* w = self.Get();
            // Owned cells show it and ignore presses.
            if (!w || IsWeaponBought(copy.Weapon)) return;
            PlayClick();
            w->ShowPreview(copy);
        });
        _cells.push_back({Ref<Button>(cell), p.Weapon});
    }
}

Button* StoreWindow::TabButton(int tabId) const {
    return tabId >= 0 && tabId < int(_tabs.size()) ? _tabs[size_t(tabId)].Get() : nullptr;
}

// Finds only cells of the tab loaded now; a weapon from another tab gives null.
Button* StoreWindow::CellOf(LootType weapon) const {
    for (const Cell& c : _cells)
        if (c.weapon == weapon) return c.button.Get();
    return nullptr;
}

// ---- the preview --------------------------------------------------------------------------------

bool StoreWindow::PreviewOpened() const {
    // Reads the panel's own switch, which stays on when only the window around it is hidden. That
    // is one more reason for Hide to call ClosePreview.
    const GameObject* p = _previewPanel.Get();
    return p && p->ActiveSelf();
}

// The key shared by the template registration in Build and the instantiation in ShowPreviewModel;
// both have to go through this function to meet.
std::string StoreWindow::PreviewModelPath(LootType weapon) { return "Prefabs/Store/" + EnumName(weapon); }

void StoreWindow::ClearPreviewModel() {
    Transform* root = _previewWeaponRoot.Get();
    if (!root) return;
    // Ends a drag still in progress, so a pointer held down does not go on turning the next
    // weapon.
    if (auto* spin = root->GetGameObject()->GetComponent<PreviewSpin>()) Destroy(spin);
    // Taken off the root at once: the next model is the root's only child this frame.
    while (root->ChildCount() > 0) {
        GameObject* child = root->GetChild(0)->GetGameObject();
        child->SetActive(false);
        // Detaching is what lowers the child count and lets the loop end; destroying alone might
        // not do so until later.
        child->GetTransform()->SetParent(nullptr, false);
        Destroy(child);
    }
    root->GetGameObject()->SetActive(false);
    // Undoes the dimming done for the model. This runs whenever a model is cleared, including just
    // before the next one is shown.
    if (Image* b = _backdrop.Get()) b->color = _backdropColor;
}

// Places the model in two steps: first at a provisional distance, where its size can be measured,
// then at the distance that suits that size. If there is no camera, root or model, the flat
// picture on a solid backing is shown instead.
void StoreWindow::ShowPreviewModel(const StoreWeaponPreset& preset) {
    ClearPreviewModel();
    Transform* root = _previewWeaponRoot.Get();
    GameObject* model = nullptr;
    if (Camera* camera = Camera::Main(); root && camera) {
        // Before the camera, behind the middle of the preview's see-through backing.
        Vector2 at(float(Screen::width) * 0.25f, float(Screen::height) * 0.5f);
        if (RectTransform* area = _previewArea.Get()) {
            const Rect r = area->ScreenRect();
            at = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        }
        // The ray runs through the middle of the preview area, so moving the model along it
        // changes its size on screen but keeps it centred there.
        const Ray ray = camera->ScreenPointToRay(at);
        root->SetPosition(ray.origin + ray.direction * kModelDistance);
        // A drag leaves the root turned, so each weapon starts again from the same angle.
        root->SetLocalEulerAngles({0, -90, 0});
        root->GetGameObject()->SetActive(true);
        model = Resources::Instantiate(PreviewModelPath(preset.Weapon), root, root->Position(), root->Rotation());
        if (model) {
            model->GetTransform()->SetLocalPositionAndRotation(Vector3(0.0f), Quat::Identity);
            // Near enough that the weapon's length spans most of the area's width.
            float length = 0;
            for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>()) {
                Vector3 lo, hi;
                r->WorldBounds(lo, hi);
                // Takes the longest side found on any single mesh's box, not the box around the
                // whole model.
                length = std::max({length, hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
            }
            const float areaWidth = _previewArea ? _previewArea->ScreenRect().width : float(Screen::width) * 0.5f;
            // The width the area shows at a distance of one metre. With a field of view of 60, an
            // aspect of 16:9 and half the screen, that is 2 x 0.577 x 1.778 x 0.5, about 1.03. A
            // weapon 0.9 long then stands at 0.9 / (0.65 x 1.03), about 1.35 metres away.
            const float seenWidth = 2.0f * std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad) * camera->Aspect() *
                                    (areaWidth / std::max(1.0f, float(Screen::width)));
            // Without a measurable size the model stays at kModelDistance. The floor of 0.3 keeps
            // a tiny model from coming right up to the camera: a length of 0.1 would otherwise
            // give about 0.15.
            if (length > 0 && seenWidth > 0)
                root->SetPosition(ray.origin + ray.direction * std::max(0.3f, length / (kModelFill * seenWidth)));
        }
    }
    if (!model) {
        if (root) root->GetGameObject()->SetActive(false);
        Log::Info("Store: no 3D model for " + preset.Title + ", its picture shows instead");
    }
    if (Image* icon = _previewIcon.Get()) icon->GetGameObject()->SetActive(!model);
    if (Image* backing = _previewBacking.Get()) backing->color = model ? kBackingClear : kBackingSolid;
    // Worked out from the saved colour, not the current one, so going through many weapons does
    // not darken the backdrop further each time.
    if (Image* b = _backdrop.Get(); b && model) b->color.a = _backdropColor.a * kBackdropWhileModel;
}

void StoreWindow::StartRotate(int pointerId) {
    Transform* root = _previewWeaponRoot.Get();
    // Without a model the root is switched off, and a press on the flat picture starts nothing.
    if (!root || !root->GetGameObject()->ActiveSelf()) return;
    auto* spin = root->GetGameObject()->GetComponent<PreviewSpin>();
    // One spin component is reused, so a second pointer pressing the area takes the drag over
    // instead of adding its own turn to the first.
    if (!spin) spin = root->GetGameObject()->AddComponent<PreviewSpin>();
    spin->pointerId = pointerId;
    spin->speed = float(Screen::width) * kRotateFactor;
}

// Remembers the weapon for BuySkin and the arrows, then fills the panel. It has to come after
// SetActiveTab where both are called, because SetActiveTab closes the preview.
void StoreWindow::ShowPreview(const StoreWeaponPreset& preset) {
    _lastWeaponPreview = preset;
    if (GameObject* p = _previewPanel.Get()) p->SetActive(true);
    if (GameObject* i = _itemsPanel.Get()) i->SetActive(false);
    if (Image* icon = _previewIcon.Get()) icon->sprite = Resources::LoadSprite(preset.Icon);
    if (Text* t = _previewTitle.Get()) t->SetText(preset.Title);
    if (Text* t = _previewCategory.Get()) t->SetText(EnumName(preset.Type));
    if (Text* t = _previewWeaponPrice.Get()) t->SetText(PriceText(preset));
    const WeaponFigures f = FiguresOf(preset.Weapon);
    const std::string figures[4] = {"DAMAGE " + f.damage, "RATE " + f.rate, "MAGAZINE " + f.magazine, "RUN " + f.runSpeed};
    for (int i = 0; i < 4; ++i)
        if (Text* t = _previewFigures[size_t(i)].Get()) t->SetText(figures[i]);
    if (Button* b = _previewBuyButton.Get()) {
        b->SetInteractable(true);
        if (Text* t = b->GetComponentInChildren<Text>()) t->SetText(preset.AdsCount > 0 ? "WATCH VIDEO" : "BUY");
    }
    ShowPreviewModel(preset);
}

// Leaves _lastWeaponPreview set, which is why BuySkin also asks PreviewOpened. The grid returns
// only on weapon tabs, so it cannot appear over the gold or skins tab.
void StoreWindow::ClosePreview() {
    ClearPreviewModel();
    if (GameObject* p = _previewPanel.Get()) p->SetActive(false);
    if (GameObject* i = _itemsPanel.Get()) i->SetActive(_currentTabId != kGoldTab && _currentTabId != kSkinsTab);
}

void StoreWindow::ChangeSkinPreview(bool next) {
    if (!_lastWeaponPreview) return;
    std::vector<StoreWeaponPreset> candidates;
    // The arrows offer only weapons of the same type that are not owned yet. If none is left, the
    // preview stays as it is.
    for (const StoreWeaponPreset& p : WeaponsOf(_lastWeaponPreview->Type))
        if (!IsWeaponBought(p.Weapon)) candidates.push_back(p);
    if (candidates.empty()) return;
    auto it = std::find_if(candidates.begin(), candidates.end(),
                           [this](const StoreWeaponPreset& p) { return p.Weapon == _lastWeaponPreview->Weapon; });
    const int n = int(candidates.size());
    // Steps with wrap-around. With 4 candidates, next from 3 gives 4 % 4 = 0 and previous from 0
    // gives (0 - 1 + 4) % 4 = 3; adding n keeps the remainder from going negative. If the shown
    // weapon is no longer a candidate, next starts at the first and previous at the last.
    int index;
    if (it == candidates.end())
        index = next ? 0 : n - 1;
    else
        index = next ? (int(it - candidates.begin()) + 1) % n : (int(it - candidates.begin()) - 1 + n) % n;
    ShowPreview(candidates[size_t(index)]);
}

// ---- buying -------------------------------------------------------------------------------------

void StoreWindow::BuySkin() {
    if (!PreviewOpened() || !_lastWeaponPreview) return;
    // A copy, because the video may end after the player has moved on to another weapon; the
    // reward must go to the one the video was started for.
    const StoreWeaponPreset preset = *_lastWeaponPreview;
    if (IsWeaponBought(preset.Weapon)) {
        // Bought meanwhile (a video finished late, a reward): nothing is taken twice.
        SetActiveTab(TabOf(preset.Type));
        return;
    }
    if (preset.AdsCount > 0) {
        Ref<StoreWindow> self(this);
        if (AdManager* ads = AdManager::Instance())
            ads->ShowRewardedVideo("BuyStoreWeapon", [self, preset] {
                if (StoreWindow* w = self.Get()) w->VideoWatched(preset);
            });
        return;
    }
    // Gold equal to the price is enough. A price of 0 takes the same path and deducts nothing.
    if (Saves::State().Coins < preset.Price) {
        // Too little gold: nothing is taken, the gold tab shows where more comes from.
        ClosePreview();
        SetActiveTab(kGoldTab);
        return;
    }
    // Not saved here: UnlockWeapon writes the lower balance together with the weapon, so the disk
    // does not hold one without the other.
    Saves::State().Coins -= preset.Price;
    UnlockWeapon(preset);
}

void StoreWindow::VideoWatched(const StoreWeaponPreset& preset) {
    // A video that ends after the weapon was bought another way counts for nothing and leaves the
    // counter alone.
    if (IsWeaponBought(preset.Weapon)) return;
    const int watched = WatchedVideos(preset) + 1;
    PlayerPrefs::SetInt("WeaponBuyAds_" + preset.Title, watched);
    // With 3 videos needed, the first two save the count and reopen the preview, reading "1/3
    // VIDEOS" and then "2/3 VIDEOS"; the third unlocks the weapon.
    if (watched >= preset.AdsCount) {
        UnlockWeapon(preset);  // saves the counter and the weapon together
        return;
    }
    Saves::Save();
    // The tab is loaded first because that closes any preview; the other way round, the refreshed
    // counter would vanish at once.
    SetActiveTab(TabOf(preset.Type));
    ShowPreview(preset);
}

// The common end of a gold purchase and a finished video count. It takes no payment itself, so
// callers settle that first. The new weapon also becomes the selected one.
void StoreWindow::UnlockWeapon(const StoreWeaponPreset& preset) {
    if (!IsWeaponBought(preset.Weapon))
        Saves::State().Data.Store.BoughtWeapons.push_back({preset.Weapon, {StoreWeaponSkinType::Skin_0}});
    Saves::State().PlayerSelectedWeapon = int(preset.Weapon);
    if (MenuWindow* menu = Menu()) {
        // The menu holds its own copy of the selection, so it is changed along with the saved one
        // before the redraw.
        menu->SelectedWeapon = preset.Weapon;
        menu->RedrawWeapon();
    }
    // The safe point: gold, counter, owned weapon and the choice go to disk in one save.
    if (!Saves::Save()) Log::Info("Store: the purchase of " + preset.Title + " is not saved yet");
    // Raised after the save. The payload is an int, not a LootType, and std::any gives it back
    // only to a listener that asks for int.
    Actions::Quests::Raise(QuestType::BuyWeapon, std::any(int(preset.Weapon)));
    RedrawGold();
    ClosePreview();
    SetActiveTab(TabOf(preset.Type));
}

// Sells the rest of the store for one fixed price, however many weapons are already owned. Unlike
// UnlockWeapon it neither changes the selected weapon nor raises the quest event.
void StoreWindow::BuyAllWeapons() {
    PlayClick();
    if (Saves::State().Coins < kBuyAllPrice) {
        Show();  // the gold tab: nothing is taken
        return;
    }
    Saves::State().Coins -= kBuyAllPrice;
    for (const StoreWeaponPreset& p : Configuration::Data().GetStoreWeapons()) {
        // Skipping owned weapons keeps their existing entries, skins included, and avoids the
        // duplicates that would upset the count in LoadItems.
        if (IsWeaponBought(p.Weapon)) {
            Log::Info(Format("User already have weapon: {0}", EnumName(p.Weapon)));
            continue;
        }
        Saves::State().Data.Store.BoughtWeapons.push_back({p.Weapon, {StoreWeaponSkinType::Skin_0}});
    }
    // The safe point: the gold and every weapon go to disk in one save.
    if (!Saves::Save()) Log::Info("Store: the weapons bought at once are not saved yet");
    RedrawGold();
    // Reloads the tab so that its cells turn to OWNED and the buy-all cell goes away.
    SetActiveTab(_currentTabId);
}

void StoreWindow::GetFreeGold() {
    Ref<StoreWindow> self(this);
    if (AdManager* ads = AdManager::Instance())
        ads->ShowRewardedVideo("GetFreeGold", [self] {
            // The gold is added and saved before the window is looked up, so the reward is given
            // even if the window is gone by then; only the label needs it.
            AddTo(Saves::State().Coins, kFreeGold);
            Saves::Save();
            if (StoreWindow* w = self.Get()) w->RedrawGold();
        });
}

}  // namespace game
