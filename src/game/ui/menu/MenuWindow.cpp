// MenuWindow · building the panels · show and panels · map and side choice ·
// weapon and skin · ranks · keyboard and gamepad highlight
#include "game/ui/menu/MenuWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "game/maps/MapKinds.h"
#include "game/data/Analytics.h"
#include "game/data/Actions.h"
#include "game/data/Configuration.h"
#include "game/data/RankLadder.h"
#include "game/data/Saves.h"
#include "game/data/Counters.h"
#include "game/services/AdManager.h"
#include "game/services/GDPR.h"
#include "game/services/ServiceSettings.h"
#include "game/ui/Interface.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/MatchStart.h"
#include "game/ui/Settings.h"
#include "game/tools/Sounds.h"
#include "game/ui/OutlinedText.h"
#include "game/ui/menu/MapItem.h"
#include "game/ui/menu/MenuEntryFrame.h"
#include "game/ui/menu/MoneyHolder.h"
#include "game/ui/menu/PlayerItem.h"
#include "game/ui/menu/ProfileWindow.h"
#include "game/ui/menu/ConfettiEffect.h"
#include "game/ui/menu/DialogFrame.h"
#include "game/ui/menu/RankReward.h"
#include "game/ui/menu/RankTableItemCore.h"
#include "game/ui/menu/RateUsWindow.h"
#include "game/ui/menu/QuestsWindow.h"
#include "game/ui/menu/RouletteWindow.h"
#include "game/ui/menu/SettingsWindow.h"
#include "game/ui/menu/StoreWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

// Canvas units (1920x1080 reference; on a 19.5:9 phone the canvas is about
// 2120x978). Touch targets are at least 144 on their short side, 24 apart.
constexpr float kMargin = 40.0f;
// The gaps and targets below are multiplied out by hand in the layouts, so a change here moves
// whole rows. In the top bar, for example, the settings button ends at 40 + 580 + 330 + 24 + 144 =
// 1118 and the store button begins 778 from the right edge, at 1142 on a 1920 canvas, which leaves
// 24 between them.
constexpr float kGap = 24.0f;
constexpr float kTarget = 144.0f;
constexpr float kSocialW = 170.0f;
// Six tiles and five gaps take 6 * 216 + 5 * 24 = 1416, so the grid ends at 1456 from the left.
// PLAY is 380 wide with a margin of 40 and begins at 1500 on a 1920 canvas. A wider tile soon runs
// under it.
constexpr float kTileW = 216.0f, kTileH = 190.0f;
// The social row sits just above the two rows of tiles, right of the map's name.
constexpr float kSocialBottom = kMargin + 2 * kTileH + 2 * kGap;
// The side buttons, the choosers and BACK / START divide this width between them: BACK gets what
// START's 520 and one gap leave, 820 - 520 - 24 = 276.
constexpr float kColumnW = 820.0f;

const Color kBlue = Color::Bytes(70, 100, 210);
const Color kGreen = Color::Bytes(60, 190, 90);
const Color kPlate = Color(0.08f, 0.09f, 0.16f, 0.78f);

// The result is used unchecked by the callers here, so the component must sit on an object that
// has a RectTransform.
RectTransform* RT(Component* c) { return c->GetComponent<RectTransform>(); }

/// Places `rt` by its lower-left corner relative to the parent's lower-left (x from left).
void PlaceBottomLeft(RectTransform* rt, Vector2 corner, Vector2 size) {
    rt->Set({0, 0}, {0, 0}, {0, 0}, corner, size);
}
/// Places `rt` by its lower-right corner relative to the parent's lower-right (x leftwards).
void PlaceBottomRight(RectTransform* rt, Vector2 corner, Vector2 size) {
    // The corner is given as positive distances from the edge, so x is negated here: {40, 40}
    // becomes the anchored position (-40, 40).
    rt->Set({1, 0}, {1, 0}, {1, 0}, {-corner.x, corner.y}, size);
}
// Places `rt` by its upper-right corner, with positive distances leftwards and downwards from the
// parent's corner: {40, 20} becomes (-40, -20).
void PlaceTopRight(RectTransform* rt, Vector2 corner, Vector2 size) {
    rt->Set({1, 1}, {1, 1}, {1, 1}, {-corner.x, -corner.y}, size);
}

Text* Caption(RectTransform* parent, const std::string& text, float size, Color color,
              TextAnchor alignment = TextAnchor::MiddleLeft, bool display = true) {
    return OutlinedLabel(parent, text, size, color, alignment, display);
}

}  // namespace

// ---- building the panels --------------------------------------------------------------------

/// The steps that build the menu's panels, with the click-counting button they share.
struct MenuWindow::Builder {
    // The plain pointer serves only while the panels are being built. Click handlers outlive the
    // Builder, so they copy `self` and test it before they touch the menu.
    MenuWindow* menu;
    Ref<MenuWindow> self;

    /// A text button that clicks and runs `action` on the menu.
    template <typename Action>
    engine::ui::Button* MenuButton(RectTransform* parent, const std::string& label, Color color, Action action) {
        // The click sound comes before the action, so it is asked for even when the action finds
        // no window to open. The handler holds copies of `self` and `action`, not a pointer to
        // this Builder, which is gone once Create() returns.
        engine::ui::Button* b = UIFactory::TextButton(parent, label, color);
        b->onClick.Subscribe([self = self, action] {
            if (MenuWindow* m = self.Get()) {
                m->Click();
                action(m);
            }
        });
        // Being in this list is what lets the arrow keys and the gamepad reach a button. The order
        // of building matters too: Navigate() puts a fresh highlight on the last button that is
        // visible and can be pressed.
        menu->_buttons.emplace_back(b);
        return b;
    }
    /// The title and the player's name at the left, the store, quests and wheel at the right,
    /// the gold and the save notice under the title.
    void TopBar(RectTransform* panels);
    /// The map tiles along the bottom, the social row, the map's name and PLAY.
    void LobbyPanel(RectTransform* panels);
    void MapTile(RectTransform* lobby, const std::vector<MapInfoPreset>& maps, size_t i);
    /// The side's face or figure on the stage at the left, the rank header and table, the
    /// choices at the right. Returns the panel.
    RectTransform* PlayerPanel(RectTransform* panels);
    void RankHeader(RectTransform* player);
    void RankTable(RectTransform* player);
    void Choices(RectTransform* player);
    /// One "< label >" row of the choices.
    template <typename OnChange>
    void Chooser(RectTransform* parent, float y, OnChange onChange, Text** labelOut, Image** iconOut);
    void SideButtons(RectTransform* column);
};

// Builds the whole menu once and returns it hidden. The top bar and both panels hang under the
// "Panels" object, which ShowPanels() switches as one. The highlight and the quit offer hang on
// the root beside it, so they do not go with the panels.
MenuWindow* MenuWindow::Create(RectTransform* canvasRoot) {
    RectTransform* root = UIFactory::Element("MenuWindow", canvasRoot);
    root->StretchToParent();
    auto* menu = root->GetGameObject()->AddComponent<MenuWindow>();
    Builder build{menu, Ref<MenuWindow>(menu)};

    RectTransform* panels = UIFactory::Element("Panels", root);
    panels->StretchToParent();
    menu->_panelsRoot.Reset(panels->GetGameObject());
    build.TopBar(panels);
    build.LobbyPanel(panels);
    // The panel's root is kept because the confetti further down is created on it.
    RectTransform* player = build.PlayerPanel(panels);

    // The keyboard / gamepad highlight: a bright frame drawn over the highlighted button.
    Image* highlight = UIFactory::Panel(root, Color(1.0f, 0.95f, 0.4f, 0.35f));
    // The frame lies over the button it marks. With raycasts on, it would take the pointer's
    // clicks meant for that button.
    highlight->raycastTarget = false;
    highlight->GetGameObject()->SetActive(false);
    menu->_highlight.Reset(highlight);

    // The quit offer over everything of the menu (a desktop's Escape in the lobby).
    DialogFrame quit = BuildDialogFrame(root, "QuitOffer", "LEAVE THE GAME?", {1000, 520});
    Text* quitNote = Caption(quit.panel, "See you soon!", 40, Color::Bytes(220, 226, 255),
                             TextAnchor::MiddleCenter, false);
    RT(quitNote)->Set({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 30}, {-80, 70});
    // Made with UIFactory directly and not with MenuButton(), so neither button of the offer
    // enters the list the arrow keys walk through.
    Button* quitButton = UIFactory::TextButton(quit.panel, "QUIT", Color::Bytes(200, 70, 70));
    RT(quitButton)->Set({0.5f, 0}, {0.5f, 0}, {1, 0}, {-kGap / 2, 50}, {380, kTarget});
    quitButton->onClick.Subscribe([self = Ref<MenuWindow>(menu)] {
        if (MenuWindow* m = self.Get()) {
            m->Click();
            // The offer is closed before leaving is asked for, so it does not stay on screen if
            // the app lives on for a while after the call.
            m->CloseQuitOffer();
            Platform::LeaveApp();
        }
    });
    Button* stayButton = UIFactory::TextButton(quit.panel, "STAY", kGreen);
    RT(stayButton)->Set({0.5f, 0}, {0.5f, 0}, {0, 0}, {kGap / 2, 50}, {380, kTarget});
    // One handler serves both STAY and the dialog's own close button, so the two ways of refusing
    // behave alike.
    auto stay = [self = Ref<MenuWindow>(menu)] {
        if (MenuWindow* m = self.Get()) {
            m->Click();
            m->CloseQuitOffer();
        }
    };
    stayButton->onClick.Subscribe(stay);
    quit.close->onClick.Subscribe(stay);
    quit.root->GetGameObject()->SetActive(false);
    menu->_quitOffer.Reset(quit.root->GetGameObject());
    menu->_quitButton.Reset(quitButton);
    menu->_stayButton.Reset(stayButton);

    // The confetti of a new rank falls over the whole player panel, under nothing it could block.
    ConfettiEffect* confetti = ConfettiEffect::Create(player);
    // The order in this list is relied on: PlayerPanel() has already put the header's glow at
    // index 0, and the confetti must land at index 1, where ShowConfettiEffect() looks for it.
    menu->_newRankEffects.emplace_back(confetti->GetGameObject());

    // Both are switched off only now, after the building is done. Show() opens the lobby later
    // through OpenLobbyPanel(), which also keeps the player panel closed.
    player->GetGameObject()->SetActive(false);
    root->GetGameObject()->SetActive(false);
    return menu;
}

void MenuWindow::Builder::TopBar(RectTransform* panels) {
    // Top bar: the title and the player's name at the left, the store, quests and wheel at the right.
    Text* title = Caption(panels, "FLATFACE", 96, Color::Bytes(255, 214, 60));
    title->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {kMargin, -20}, {560, 130});
    // The name opens the profile; the gear beside it opens the settings.
    Button* profile = MenuButton(panels, "", Color::Bytes(60, 70, 130), [](MenuWindow* m) {
        if (ProfileWindow* w = m->_profileWindow.Get()) w->Show();
    });
    profile->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {kMargin + 580, -20}, {330, kTarget});
    Text* name = profile->GetComponentInChildren<Text>();
    // A player's name can be of varying length, so the text may shrink to fit the 330 wide button,
    // down to size 28.
    name->bestFit = true;
    name->minSize = 28;
    menu->_profileButton.Reset(profile);
    menu->_playerNameTitle.Reset(name);
    Button* settings = MenuButton(panels, "\xE2\x9A\x99", Color::Bytes(60, 70, 130), [](MenuWindow*) {
        if (Settings* s = Settings::Instance()) s->Show();
    });
    settings->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {kMargin + 580 + 330 + kGap, -20},
                                                 {kTarget, kTarget});
    menu->_settingsButton.Reset(settings);
    const float barW = 230.0f;
    // The three buttons are laid from the right edge inwards, each one width and gap further: 40
    // for the wheel, 40 + 254 = 294 for the quests, 548 for the store.
    Button* wheel = MenuButton(panels, "WHEEL", Color::Bytes(200, 90, 200), [](MenuWindow* m) { m->ShowRoulette(); });
    PlaceTopRight(RT(wheel), {kMargin, 20}, {barW, kTarget});
    Button* quests = MenuButton(panels, "QUESTS", Color::Bytes(230, 150, 50), [](MenuWindow* m) { m->ShowQuests(); });
    PlaceTopRight(RT(quests), {kMargin + barW + kGap, 20}, {barW, kTarget});
    Button* store = MenuButton(panels, "STORE", Color::Bytes(50, 170, 200), [](MenuWindow* m) { m->ShowStore(); });
    PlaceTopRight(RT(store), {kMargin + 2 * (barW + kGap), 20}, {barW, kTarget});
    // The player's gold, under the title.
    MoneyHolder* gold = MoneyHolder::Create(panels);
    gold->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {kMargin, -170}, {340, 64});
    menu->_moneyHolder.Reset(gold);

    // Shown only when something is wrong with the save: saving is off or the last save
    // failed (a full disk), or damaged entries were repaired at load. Two lines at most.
    Text* notice = Caption(panels, "", 30, Color::Bytes(255, 130, 110), TextAnchor::UpperLeft, false);
    // The box starts 226 below the top edge, where the gold counter (170 + 64 = 234) is about to
    // end. The text is empty in the usual case; Show() and Update() fill it from Saves::Problem().
    notice->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {kMargin, -226}, {1100, 96});
    menu->_saveNotice.Reset(notice);
}

void MenuWindow::Builder::LobbyPanel(RectTransform* panels) {
    // ---- lobby panel: the map tiles along the bottom, the stage left open above them.
    RectTransform* lobby = UIFactory::Element("LobbyPanel", panels);
    lobby->StretchToParent();
    menu->_lobbyPanel.Reset(lobby->GetGameObject());
    // The social row at the lobby's right, above the tiles: the game's video channel, chat
    // server and photo profile.
    const char* socialNames[] = {"VIDEOS", "CHAT", "PHOTOS"};
    // This table runs parallel to socialNames and the two are read with the same index, so an
    // entry added or moved in one must be added or moved in the other, and the loop's count with
    // them. The lambdas capture nothing, which is what lets them turn into plain function
    // pointers.
    void (*socialOpen[])(MenuWindow*) = {[](MenuWindow* m) { m->OpenYouTube(); },
                                         [](MenuWindow* m) { m->OpenDiskord(); },
                                         [](MenuWindow* m) { m->OpenInstagram(); }};
    for (int i = 0; i < 3; ++i) {
        Button* social = MenuButton(lobby, socialNames[i], Color::Bytes(70, 80, 150), socialOpen[i]);
        // Offsets count from the right edge, so the index is reversed to keep the names in reading
        // order: the first button gets 40 + 2 * 194 = 428, the last gets 40.
        PlaceBottomRight(RT(social), {kMargin + (2 - i) * (kSocialW + kGap), kSocialBottom}, {kSocialW, kTarget});
        if (Text* label = social->GetComponentInChildren<Text>()) label->fontSize = 32;
        menu->_socialButtons.emplace_back(social);
    }
    const auto& maps = Configuration::Data().Maps();
    for (size_t i = 0; i < maps.size(); ++i) MapTile(lobby, maps, i);
    // The top of two rows of tiles: 40 + 380 + 24 = 444. It does not follow the number of maps, so
    // the name and note above stay clear of the grid for up to 12 tiles; a thirteenth would open a
    // third row reaching up into them.
    const float gridTop = kMargin + 2 * kTileH + kGap;
    Text* mapTitle = Caption(lobby, "", 64, Color::White());
    PlaceBottomLeft(RT(mapTitle), {kMargin, gridTop + kGap + 56}, {1100, 84});
    menu->_mapTitle.Reset(mapTitle);
    Text* mapNote = Caption(lobby, "", 30, Color::Bytes(255, 230, 150), TextAnchor::MiddleLeft, false);
    PlaceBottomLeft(RT(mapNote), {kMargin, gridTop + kGap}, {1100, 48});
    menu->_mapSideNote.Reset(mapNote);
    // PLAY is added after the social buttons and the map tiles. Navigate() starts on the last
    // visible button, so in the lobby the first key press lands here.
    Button* play = MenuButton(lobby, "PLAY", kGreen, [](MenuWindow* m) { m->OpenPlayerPanel(); });
    PlaceBottomRight(RT(play), {kMargin, kMargin}, {380, kTileH});
}

void MenuWindow::Builder::MapTile(RectTransform* lobby, const std::vector<MapInfoPreset>& maps, size_t i) {
    const int columns = 6;
    const MapType type = maps[i].Type;
    const int col = int(i) % columns, row = int(i) / columns;
    Image* border = UIFactory::Panel(lobby, Color::White());
    RectTransform* brt = RT(border);
    // Rounded up, so 9 maps give (9 + 5) / 6 = 2 rows. The y below is flipped because it grows
    // upwards while the maps read from the top: map 7 is column 1, row 1 and lands at x = 40 + 240
    // = 280, y = 40, and the first row sits at y = 254.
    const int rows = int((maps.size() + columns - 1) / columns);
    PlaceBottomLeft(brt, {kMargin + col * (kTileW + kGap), kMargin + (rows - 1 - row) * (kTileH + kGap)},
                    {kTileW, kTileH});
    // The tile's button is put together by hand because its graphic is the border image. It must
    // be added to _buttons here as well, or the keys would skip the tile.
    Button* b = brt->GetGameObject()->AddComponent<Button>();
    b->targetGraphic = border;
    // This handler only plays the click. Choosing the map is not done here: the button is handed
    // on to the MapItem through `parts`.
    b->onClick.Subscribe([self = self] {
        if (MenuWindow* m = self.Get()) m->Click();
    });
    menu->_buttons.emplace_back(b);
    Image* back = UIFactory::Panel(brt, Color::Bytes(24, 26, 44));
    RT(back)->StretchToParent();
    // A wide frame: the border's colour is what marks the chosen tile.
    RT(back)->SetOffsetMin({10, 10});
    RT(back)->SetOffsetMax({-10, -10});
    // The layers over the border let the pointer through, so a press anywhere on the tile reaches
    // the border, which is the button's target graphic.
    back->raycastTarget = false;
    Image* preview = UIFactory::Panel(brt, Color::White());
    preview->type = ImageType::Simple;
    preview->raycastTarget = false;
    // The picture takes 110 units from 10 below the top. The label under it fills 56 from 8 above
    // the bottom, so in a tile 190 high the two stay 6 apart.
    RT(preview)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 110});
    Text* label = Caption(brt, "", 28, Color::White(), TextAnchor::MiddleCenter, false);
    label->bestFit = true;
    label->minSize = 20;
    RT(label)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-16, 56});
    MapItem::Parts parts;
    // The MapItem gets plain pointers to the pieces built above. They all belong to the same tile
    // object, which also carries the MapItem itself.
    parts.map = type;
    // Every real map is open: a video is never the price of a map.
    parts.locked = type == MapType::None;
    parts.button = b;
    parts.preview = preview;
    parts.title = label;
    parts.borders = border;
    MapItem* item = brt->GetGameObject()->AddComponent<MapItem>();
    item->Setup(menu, parts);
    menu->_mapItems.emplace_back(item);
}

RectTransform* MenuWindow::Builder::PlayerPanel(RectTransform* panels) {
    // ---- player panel: the side's face or figure on the stage at the left, the choices at the right.
    RectTransform* player = UIFactory::Element("PlayerPanel", panels);
    player->StretchToParent();
    menu->_playerPanel.Reset(player->GetGameObject());
    Image* preview = UIFactory::Panel(player, Color::White());
    preview->type = ImageType::Simple;
    preview->preserveAspect = true;
    preview->raycastTarget = false;
    RT(preview)->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {300, 20}, {400, 400});
    // RedrawSkin() puts the picture in. With preserveAspect on, a sprite of another shape fits
    // inside the 400 square and is not stretched to it.
    menu->_playerSkinPreview.Reset(preview);
    RankHeader(player);
    RankTable(player);
    Choices(player);
    return player;
}

void MenuWindow::Builder::RankHeader(RectTransform* player) {
    // The rank header under the top bar: the rank's icon, its name and "{0}/{1}" toward the next.
    Image* rankPlate = UIFactory::Panel(player, kPlate);
    rankPlate->raycastTarget = false;
    // Beside the gold counter (340 wide).
    RT(rankPlate)->Set({0, 1}, {0, 1}, {0, 1}, {kMargin + 340 + kGap, -170}, {600, 150});
    // The ring and the "NEW RANK!" text are children of the glow, so switching this one object
    // shows or hides the three together.
    Image* glow = UIFactory::Panel(RT(rankPlate), Color(1.0f, 0.85f, 0.25f, 0.6f));
    glow->sprite = UISkin::Default().circle;
    glow->type = ImageType::Simple;
    glow->raycastTarget = false;
    RT(glow)->Set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {75, 0}, {176, 176});
    Image* ring = UIFactory::Panel(RT(glow), Color(1.0f, 0.95f, 0.6f, 0.9f));
    ring->sprite = UISkin::Default().ring;
    ring->type = ImageType::Simple;
    ring->raycastTarget = false;
    RT(ring)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    Text* newRank = Caption(RT(glow), "NEW RANK!", 30, Color::Bytes(255, 240, 120), TextAnchor::MiddleCenter);
    RT(newRank)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -4}, {260, 40});
    glow->GetGameObject()->SetActive(false);
    // This must stay the first entry of the list, as the confetti is looked up at index 1.
    menu->_newRankEffects.emplace_back(glow->GetGameObject());
    Image* rankIcon = UIFactory::Panel(RT(rankPlate), Color::White());
    rankIcon->type = ImageType::Simple;
    rankIcon->preserveAspect = true;
    rankIcon->raycastTarget = false;
    // Centred on the same point as the glow, 75 from the plate's left edge. It is added after the
    // glow and so is drawn over it.
    RT(rankIcon)->Set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {75, 0}, {130, 130});
    menu->_rankIconHolder.Reset(rankIcon);
    Text* rankName = Caption(RT(rankPlate), "", 48, Color::White());
    RT(rankName)->Set({0, 1}, {1, 1}, {0, 1}, {160, -10}, {-170, 70});
    menu->_rankNameLabel.Reset(rankName);
    Text* rankScore = Caption(RT(rankPlate), "0/0", 40, Color::Bytes(255, 214, 60));
    RT(rankScore)->Set({0, 0}, {1, 0}, {0, 0}, {160, 10}, {-170, 60});
    menu->_scoreLabel.Reset(rankScore);
}

void MenuWindow::Builder::RankTable(RectTransform* player) {
    // The rank table along the bottom left: one item per rank, the highest first.
    ScrollRect* rankScroll = UIFactory::ScrollView(player, false);
    rankScroll->GetGameObject()->SetName("RankTable");
    // 980 wide from the margin, so the table ends at 1020. The choices column begins 860 from the
    // right edge, at 1060 on a 1920 canvas.
    RT(rankScroll)->Set({0, 0}, {0, 0}, {0, 0}, {kMargin, kMargin}, {980, RankTableItemCore::kHeight + 16});
    if (Image* bg = rankScroll->GetComponent<Image>()) bg->color = Color(0.05f, 0.06f, 0.12f, 0.7f);
    rankScroll->movementType = ScrollRect::MovementType::Clamped;
    RectTransform* rankContent = rankScroll->content.Get();
    auto* rankRow = rankContent->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    rankRow->spacing = 10;
    // Without forced expansion the items keep their own width. The size fitter below then makes
    // the row as wide as its items, and that width is what LoadRankTable() measures to find how
    // far it may scroll.
    rankRow->childForceExpandWidth = false;
    rankRow->childForceExpandHeight = false;
    rankRow->childAlignment = TextAnchor::MiddleLeft;
    auto* fitter = rankContent->GetGameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    menu->_rankTableScroll.Reset(rankScroll);
    menu->_rankTableItemsRoot.Reset(rankContent);
}

void MenuWindow::Builder::Choices(RectTransform* player) {
    RectTransform* column = UIFactory::Element("Choices", player);
    // The column is stacked by hand from the bottom: the two big buttons to 160, the weapon row
    // from 184, the skin row from 352, the sides from 520 to 680 and the note from 704 to 752.
    // That fits the height of 780; a taller row needs the ones above it moved.
    column->Set({1, 0}, {1, 0}, {1, 0}, {-kMargin, kMargin}, {kColumnW, 780});
    Button* back = MenuButton(column, "BACK", Color::Bytes(110, 110, 130), [](MenuWindow* m) { m->OpenLobbyPanel(); });
    PlaceBottomLeft(RT(back), {0, 0}, {kColumnW - 520 - kGap, 160});
    Button* start = MenuButton(column, "START", kGreen, [](MenuWindow* m) { m->StartGame(); });
    PlaceBottomRight(RT(start), {0, 0}, {520, 160});

    // The weapon row has a parent of its own so that it can be hidden for sides other than the
    // human. The parent fills the column, so the row's y is counted from the same bottom edge as
    // the rows outside it.
    RectTransform* weaponPanel = UIFactory::Element("HumanWeaponPanel", column);
    weaponPanel->StretchToParent();
    menu->_humanWeaponPanel.Reset(weaponPanel->GetGameObject());
    Text* weaponLabel = nullptr;
    Image* weaponIcon = nullptr;
    Chooser(weaponPanel, 160 + kGap, [](MenuWindow* m, bool next) { m->ChangeWeapon(next); }, &weaponLabel, &weaponIcon);
    menu->_weaponLabel.Reset(weaponLabel);
    menu->_weaponHolder.Reset(weaponIcon);
    // The skin row passes no icon pointer, so its label has the whole plate. The row stays visible
    // for whichever side is chosen, and ChangePlayerSkin() works out whose skins to turn through.
    Text* skinLabel = nullptr;
    Chooser(column, 160 + 2 * kGap + kTarget, [](MenuWindow* m, bool next) { m->ChangePlayerSkin(next); },
            &skinLabel, nullptr);
    menu->_skinLabel.Reset(skinLabel);

    SideButtons(column);
}

// Both arrows call the same `onChange`, with false for back and true for forward. `labelOut` must
// point to a variable, as it is written without a test; `iconOut` may be null, and then no icon is
// made and the label takes its place.
template <typename OnChange>
void MenuWindow::Builder::Chooser(RectTransform* parent, float y, OnChange onChange, Text** labelOut, Image** iconOut) {
    Button* prev = MenuButton(parent, "<", kBlue, [onChange](MenuWindow* m) { onChange(m, false); });
    PlaceBottomLeft(RT(prev), {0, y}, {kTarget, kTarget});
    Button* next = MenuButton(parent, ">", kBlue, [onChange](MenuWindow* m) { onChange(m, true); });
    PlaceBottomRight(RT(next), {0, y}, {kTarget, kTarget});
    Image* plate = UIFactory::Panel(parent, kPlate);
    plate->raycastTarget = false;
    // What the two arrows and their gaps leave: 820 - 2 * 168 = 484.
    const float plateW = kColumnW - 2 * (kTarget + kGap);
    PlaceBottomLeft(RT(plate), {kTarget + kGap, y}, {plateW, kTarget});
    if (iconOut) {
        Image* icon = UIFactory::Panel(RT(plate), Color::White());
        icon->type = ImageType::Simple;
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        RT(icon)->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {180, 120});
        *iconOut = icon;
    }
    Text* label = Caption(RT(plate), "", 32, Color::White(), TextAnchor::MiddleCenter, false);
    label->bestFit = true;
    label->minSize = 28;
    // The label leaves room for the icon, which ends at 12 + 180 = 192. With left = 204 the label
    // is 484 - 216 = 268 wide with its centre moved 102 to the right, so it spans 210 to 478.
    // Without an icon it spans 18 to 478.
    const float left = iconOut ? 204.0f : 12.0f;
    RT(label)->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {left / 2, 0}, {-left - 12, -12});
    *labelOut = label;
}

void MenuWindow::Builder::SideButtons(RectTransform* column) {
    const float sidesY = 160 + 3 * kGap + 2 * kTarget;
    // The order here is the order on screen, and the titan must stay third: the add-score button
    // built below occupies the same third place.
    const PlayerType sides[] = {PlayerType::Human, PlayerType::Nextbot, PlayerType::SuperTitan};
    const float sideW = (kColumnW - 2 * kGap) / 3.0f;
    for (int i = 0; i < 3; ++i) {
        Image* border = UIFactory::Panel(column, Color::White());
        PlaceBottomLeft(RT(border), {i * (sideW + kGap), sidesY}, {sideW, 160});
        Button* b = RT(border)->GetGameObject()->AddComponent<Button>();
        b->targetGraphic = border;
        // As with the map tiles, only the sound is played here; the choice of side is left to the
        // PlayerItem, which receives this button in its parts.
        b->onClick.Subscribe([self = self] {
            if (MenuWindow* m = self.Get()) m->Click();
        });
        menu->_buttons.emplace_back(b);
        Image* inner = UIFactory::Panel(RT(border), Color::Bytes(30, 32, 54));
        inner->raycastTarget = false;
        RT(inner)->StretchToParent();
        RT(inner)->SetOffsetMin({8, 8});
        RT(inner)->SetOffsetMax({-8, -8});
        Image* icon = UIFactory::Panel(RT(border), Color::White());
        icon->type = ImageType::Simple;
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        RT(icon)->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -14}, {84, 84});
        Text* label = Caption(RT(border), "", 28, Color::White(), TextAnchor::MiddleCenter, false);
        RT(label)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-16, 48});
        // The values are given by position, so they must follow the order in which
        // PlayerItem::Parts declares its members.
        PlayerItem::Parts parts{sides[i], b, icon, border, label};
        PlayerItem* item = RT(border)->GetGameObject()->AddComponent<PlayerItem>();
        item->Setup(menu, parts);
        menu->_playerItems.emplace_back(item);
    }
    // The add-score button in the side row's third place (the titan's, which a panel with a
    // choice of sides never shows): the side's icon, and a label that says a video pays.
    Button* addKills = MenuButton(column, "", Color::Bytes(200, 120, 40), [](MenuWindow* m) { m->AddKills(); });
    addKills->GetGameObject()->SetName("AddKills");
    PlaceBottomLeft(RT(addKills), {2 * (sideW + kGap), sidesY}, {sideW, 160});
    Image* addIcon = UIFactory::Panel(RT(addKills), Color::White());
    addIcon->type = ImageType::Simple;
    addIcon->preserveAspect = true;
    addIcon->raycastTarget = false;
    RT(addIcon)->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {84, 84});
    // The label overrides what TextButton set up. It begins where the icon ends, at 14 + 84 = 98:
    // the width is 257 - 104 = 153, and the centre lies 46 to the right of the button's own.
    if (Text* label = addKills->GetComponentInChildren<Text>(true)) {
        label->SetText(Format("+{0}\nVIDEO", kAddKillsPoints));
        label->fontSize = 34;
        label->bestFit = false;
        label->alignment = TextAnchor::MiddleCenter;
        RT(label)->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {46, 0}, {-104, -16});
    }
    menu->_addKillsButton.Reset(addKills);
    menu->_addKillsIcon.Reset(addIcon);
    Text* sideNote = Caption(column, "", 30, Color::Bytes(255, 230, 150), TextAnchor::MiddleLeft, false);
    PlaceBottomLeft(RT(sideNote), {0, sidesY + 160 + kGap}, {kColumnW, 48});
    menu->_panelSideNote.Reset(sideNote);
}

// ---- show and panels --------------------------------------------------------------------------

void MenuWindow::Show() {
    // Back from a match: a safe point to keep what was earned, whatever happens next.
    if (Interface* ui = Interface::Instance(); ui && ui->GameStatus() != StatusOfGame::Menu) Saves::Save();
    ShowLobby(true);
    // The save keeps the weapon as a plain number. It is copied to SelectedWeapon here, since
    // StartingWeapon() reads that field and not the save.
    SelectedWeapon = static_cast<LootType>(Saves::State().PlayerSelectedWeapon);
    ResetOffersReward();
    UpdatePlayerName();
    // Ranks are paid before the gold counter is redrawn, so the counter shows the amount as the
    // payment left it. The side is still the one chosen before this call; the map selection below
    // may change it.
    CheckRankReward();
    if (MoneyHolder* gold = _moneyHolder.Get()) gold->Redraw();
    if (Text* t = _saveNotice.Get()) t->SetText(Saves::Problem());
    OpenLobbyPanel();
    // The tiles are reset once the lobby panel is on, and the window itself is shown after that,
    // so it appears with its panels already prepared.
    ResetMapSelection();
    WindowCore::Show();
    Analytics::OnMenuOpen.Raise();
}

const std::shared_ptr<UISprite>& MenuWindow::AddHumanKillsIcon() const {
    // Loaded at the first request and kept. If the load yields nothing, the pointer stays empty
    // and the next call tries again.
    if (!_addHumanKillsIcon) _addHumanKillsIcon = Resources::LoadSprite("Textures/UI/Icon_Human");
    return _addHumanKillsIcon;
}

const std::shared_ptr<UISprite>& MenuWindow::AddNextbotKillsIcon() const {
    if (!_addNextbotKillsIcon) _addNextbotKillsIcon = Resources::LoadSprite("Textures/UI/Icon_Nextbot");
    return _addNextbotKillsIcon;
}

void MenuWindow::UpdatePlayerName() {
    // The name may be asked for before anything else has read the save, so loading is made sure of
    // first.
    Saves::EnsureLoaded();
    if (Text* t = _playerNameTitle.Get()) t->SetText(Saves::State().PlayerName);
}

void MenuWindow::SetProfileWindow(ProfileWindow* window) { _profileWindow.Reset(window); }

void MenuWindow::Hide() {
    // The glow and confetti are objects of their own inside the panel, and hiding the window would
    // leave them switched on. They would then be there at the next opening with no new rank to
    // announce.
    for (auto& effect : _newRankEffects)
        if (GameObject* o = effect.Get()) o->SetActive(false);
    WindowCore::Hide();
}

bool MenuWindow::LobbyOpened() const {
    const GameObject* lobby = _lobbyPanel.Get();
    // This asks for the panel's own switch, not whether it can be seen. While ShowPanels(false)
    // hides the parent for the store or the wheel, the answer stays as it was.
    return lobby && lobby->ActiveSelf();
}

bool MenuWindow::PlayerPanelOpened() const {
    const GameObject* panel = _playerPanel.Get();
    return panel && panel->ActiveSelf();
}

void MenuWindow::OpenLobbyPanel() {
    if (GameObject* o = _playerPanel.Get()) o->SetActive(false);
    if (GameObject* o = _lobbyPanel.Get()) o->SetActive(true);
    // The highlighted button may belong to the panel just closed. With none set, the next key
    // press picks a button of the panel now open.
    _highlighted.Reset(nullptr);
    RedrawLobby();
}

// Opens the choice of side, skin and weapon for the selected map. Both mission maps are started at
// once instead, since MapFixesSide() leaves no side to choose on them.
void MenuWindow::OpenPlayerPanel() {
    if (SelectedMap == MapType::Lloydminster_Mission || SelectedMap == MapType::BigCity_Mission) {
        StartGame();
        return;
    }
    if (GameObject* o = _lobbyPanel.Get()) o->SetActive(false);
    if (GameObject* o = _playerPanel.Get()) o->SetActive(true);
    _highlighted.Reset(nullptr);
    // Only a human carries a starting weapon, so the row is hidden for the others. SelectPlayer()
    // applies the same rule when the side changes with the panel already open.
    if (GameObject* o = _humanWeaponPanel.Get()) o->SetActive(SelectedPlayer == PlayerType::Human);
    RedrawAddKills();
    // Only the selectors the map allows are shown (MapChangedListener set them).
    PlayerType fixed = PlayerType::None;
    const bool fixes = MapFixesSide(SelectedMap, &fixed);
    if (Text* t = _panelSideNote.Get())
        t->SetText(fixes ? SideNote() : "Choose your side, skin and starting weapon");
    RedrawSkin();
    RedrawWeapon();
    // This comes after the panel is switched on because it measures the laid out row and may
    // announce a new rank with glow and sound, which the player should be there to see.
    LoadRankTable();
    if (_questsFirstOpen) {
        // The day's quests show by themselves the first time the player panel opens after start-up.
        _questsFirstOpen = false;
        // The flag is already cleared, so a missing interface or window does not lead to a second
        // try. Unlike ShowQuests(), this leaves the menu's panels switched on. A mission start
        // returns before this point and so does not use up the flag.
        if (Interface* ui = Interface::Instance())
            if (QuestsWindow* quests = ui->Windows().Quests.Get()) quests->Show();
    }
}

void MenuWindow::StartGame() { StartMatch(true); }
void MenuWindow::StartMission() { StartMatch(true); }

void MenuWindow::ShowStore() {
    Interface* ui = Interface::Instance();
    // The panels are hidden only once the window is known to exist. Hiding them first would leave
    // an empty menu with no BACK button to bring them back.
    if (StoreWindow* w = ui ? ui->Windows().Store.Get() : nullptr) {
        ShowPanels(false);
        w->Show();
    }
}

namespace {
void OpenSocial(SocialType network, const std::string& address) {
    // The quest is told at the press, before the page is opened and whether or not it opens.
    Actions::Quests::Raise(QuestType::SubcribeSocial, network);
    Platform::OpenURL(address);
}
}  // namespace

void MenuWindow::OpenYouTube() { OpenSocial(SocialType::YouTube, LoadServiceSettings().videoChannelUrl); }
void MenuWindow::OpenDiskord() { OpenSocial(SocialType::Diskord, LoadServiceSettings().chatInviteUrl); }
void MenuWindow::OpenInstagram() { OpenSocial(SocialType::Instagram, LoadServiceSettings().photoProfileUrl); }

void MenuWindow::ShowQuests() {
    Interface* ui = Interface::Instance();
    if (QuestsWindow* w = ui ? ui->Windows().Quests.Get() : nullptr) {
        ShowPanels(false);
        w->Show();
    }
}

void MenuWindow::ShowRoulette() {
    Interface* ui = Interface::Instance();
    if (RouletteWindow* w = ui ? ui->Windows().Roulette.Get() : nullptr) {
        ShowPanels(false);
        w->Show();
    }
}

void MenuWindow::ShowPanels(bool active) {
    // Only the common parent is switched. The lobby and the player panel keep their own state
    // under it, so the menu returns with the same panel that was open.
    if (GameObject* o = _panelsRoot.Get()) o->SetActive(active);
    _highlighted.Reset(nullptr);
}

// ---- map and side choice ----------------------------------------------------------------------

void MenuWindow::ResetMapSelection() {
    // `first` stays true until a tile has been chosen. With tiles locked, open, open the calls are
    // off, on, off; if none qualifies, each one is switched off and no tile is chosen.
    bool first = true;
    for (auto& ref : _mapItems) {
        MapItem* item = ref.Get();
        if (!item) continue;
        // The first shown tile that needs no video (a locked first tile would start one).
        const bool on = first && item->GetGameObject()->ActiveSelf() && !item->IsLocked();
        item->OnSelectionChange(on);
        if (on) first = false;
    }
}

// True when the map leaves no choice of side. `side` may be null; otherwise it is written in
// either case, with None when the choice is free, so a caller never reads a side left over from an
// earlier call.
bool MenuWindow::MapFixesSide(MapType map, PlayerType* side) {
    PlayerType fixed = PlayerType::None;
    if (map == MapType::BigCity_Mission)
        fixed = PlayerType::SuperTitan;
    else if (map == MapType::Sandbox || map == MapType::SandboxLonegrass || map == MapType::Lloydminster_Mission)
        fixed = PlayerType::Human;
    if (side) *side = fixed;
    return fixed != PlayerType::None;
}

std::string MenuWindow::SideNote() const {
    PlayerType side = PlayerType::None;
    // The empty text means a free choice. RedrawLobby() relies on that to show its own hint
    // instead.
    if (!MapFixesSide(SelectedMap, &side)) return "";
    return "This map sets your side: " + Configuration::Data().GetPlayerInfo(side).Name;
}

// Brings the rest of the menu in line with a newly chosen map: one tile on, the side buttons that
// fit the map, a side that is allowed there, and the lobby's texts. It reads SelectedMap, which
// must already hold the new map.
void MenuWindow::MapChangedListener(MapItem* item) {
    // The other tiles switch off: one map is chosen at a time.
    for (auto& ref : _mapItems)
        if (MapItem* other = ref.Get(); other && other != item && other->IsOn()) other->OnSelectionChange(false);
    PlayerType fixed = PlayerType::None;
    const bool fixes = MapFixesSide(SelectedMap, &fixed);
    // A map with a fixed side shows that side's button alone. On the others the titan is left out,
    // so the human and the nextbot remain, as far as MapOffersSide() allows them.
    for (auto& ref : _playerItems) {
        PlayerItem* p = ref.Get();
        if (!p) continue;
        bool shown;
        if (fixes)
            shown = p->Player() == fixed;
        else
            shown = p->Player() != PlayerType::SuperTitan;
        // A side that does not fit the map is never offered there (the titan under Backrooms' ceilings).
        p->GetGameObject()->SetActive(shown && MapOffersSide(SelectedMap, p->Player()));
    }
    // SelectPlayer() is called even when the side stays the same, because it also checks the side
    // against the new map and refreshes the buttons. Coming from the titan's mission to a map with
    // free choice, the titan is no longer offered, so the human takes its place.
    if (fixes)
        SelectPlayer(fixed);
    else if (SelectedPlayer == PlayerType::SuperTitan)
        SelectPlayer(PlayerType::Human);
    else
        SelectPlayer(SelectedPlayer);
    RedrawLobby();
}

void MenuWindow::SelectPlayer(PlayerType side) {
    // The side can come from an earlier map or from before a video, so it is checked again here,
    // and the human stands in for one the map does not offer.
    if (!MapOffersSide(SelectedMap, side)) side = PlayerType::Human;
    // Compared before SelectedPlayer is overwritten. The rank table is reloaded only on a real
    // change with the panel open, because LoadRankTable() marks a new rank as seen; run behind a
    // closed panel, it would use up the announcement.
    const bool switched = side != SelectedPlayer;
    for (auto& ref : _playerItems)
        if (PlayerItem* p = ref.Get()) p->OnSelectionChange(p->Player() == side);
    // This must be set before the calls below, which take the side from this field and not from
    // the argument.
    SelectedPlayer = side;
    if (GameObject* o = _humanWeaponPanel.Get()) o->SetActive(side == PlayerType::Human);
    RedrawSkin();
    RedrawWeapon();
    RedrawAddKills();
    // The rank header and table follow the side at once: each side climbs its own ladder.
    if (switched && PlayerPanelOpened()) LoadRankTable();
}

void MenuWindow::RedrawAddKills() {
    if (Image* img = _addKillsIcon.Get())
        img->sprite = SelectedPlayer == PlayerType::Human ? AddHumanKillsIcon() : AddNextbotKillsIcon();
}

void MenuWindow::AddKills() {
    AdManager* ads = AdManager::Instance();
    // Without an ad manager nothing is given. Update() also keeps the button disabled until a
    // video is ready.
    if (!ads) return;
    Ref<MenuWindow> self(this);
    // The reward arrives later, by a callback, when the menu may be gone; hence the Ref and its
    // test. The name passed to the ads takes the side as it is now, while the callback reads
    // SelectedPlayer afresh.
    ads->ShowRewardedVideo("AddKills_" + EnumName(SelectedPlayer), [self] {
        if (MenuWindow* m = self.Get()) m->Callback_AddKills();
    });
}

void MenuWindow::Callback_AddKills() {
    // The points go to the counter of the selected side's ladder. They must be added before Show()
    // below, whose CheckRankReward() pays ranks according to this counter.
    AddTo(*RankLadder::SavedFields(SelectedPlayer).counter, kAddKillsPoints);
    // A failed save does not take the points back: they stay in the loaded state and the rest goes
    // on.
    if (!Saves::Save()) Log::Info("Menu: the added score is not saved yet");
    // Shown again, the menu pays a rank just reached; then the same map and side as before.
    const MapType map = SelectedMap;
    // Both are copied because Show() resets the map selection, and that can change the side as
    // well.
    const PlayerType side = SelectedPlayer;
    Hide();
    Show();
    for (auto& ref : _mapItems)
        if (MapItem* item = ref.Get(); item && item->Map() == map) item->OnSelectionChange(true);
    // The side is restored after the map, since a map change may replace the side with one that
    // fits.
    SelectPlayer(side);
    StartRoutine(ReopenPlayerPanel());
}

// Goes through the lobby and opens the player panel at the end of the frame. LoadRankTable() then
// runs with the raised score and announces a rank that has just been reached.
Routine MenuWindow::ReopenPlayerPanel() {
    OpenLobbyPanel();
    co_await EndOfFrame();
    OpenPlayerPanel();
}

void MenuWindow::RedrawLobby() {
    const MapInfoPreset info = Configuration::Data().GetMapInfo(SelectedMap);
    if (Text* t = _mapTitle.Get()) t->SetText(info.Name);
    const std::string note = SideNote();
    if (Text* t = _mapSideNote.Get()) t->SetText(note.empty() ? "Pick a map, then press PLAY" : note);
}

// Finds the button by side whether or not it is shown on the current map. Null when there is no
// item for that side.
ui::Button* MenuWindow::SideButton(PlayerType side) const {
    for (const auto& ref : _playerItems)
        if (PlayerItem* p = ref.Get(); p && p->Player() == side) return p->GetButton();
    return nullptr;
}

// ---- weapon and skin --------------------------------------------------------------------------

LootType MenuWindow::StartingWeapon() const {
    // Sides other than the human get the selection as it is, None included. For a human, None
    // means nothing was chosen and becomes the standard weapon.
    if (SelectedPlayer != PlayerType::Human) return SelectedWeapon;
    return SelectedWeapon == LootType::None ? kStandardWeapon : SelectedWeapon;
}

void MenuWindow::ChangeWeapon(bool next) {
    const auto& owned = Saves::State().Data.Store.BoughtWeapons;
    // With nothing bought there is only the standard weapon, so the arrows do nothing.
    if (owned.empty()) return;
    // None stands first as the "standard" choice, followed by the bought weapons in their saved
    // order.
    std::vector<LootType> cycle{LootType::None};
    for (const auto& w : owned) cycle.push_back(w.Type);
    const auto current = static_cast<LootType>(Saves::State().PlayerSelectedWeapon);
    auto it = std::find(cycle.begin(), cycle.end(), current);
    const int n = int(cycle.size());
    // A saved weapon that is no longer in the list counts as None, so the next step forward gives
    // the first bought one.
    int index = it == cycle.end() ? 0 : int(it - cycle.begin());
    // With two weapons bought n is 3. Forward from 2 gives 3 % 3 = 0, the standard one; back from
    // 0 gives (0 - 1 + 3) % 3 = 2. Adding n is needed because % keeps a negative sign in C++.
    index = next ? (index + 1) % n : (index - 1 + n) % n;
    // The save and SelectedWeapon change together: RedrawWeapon() shows the first and
    // StartingWeapon() returns the second. This changes the state in memory; nothing is written to
    // disk here.
    Saves::State().PlayerSelectedWeapon = int(cycle[size_t(index)]);
    SelectedWeapon = cycle[size_t(index)];
    RedrawWeapon();
}

void MenuWindow::ChangePlayerSkin(bool next) {
    const bool human = SelectedPlayer == PlayerType::Human;
    // The human has a list of skins and a saved index of its own. The nextbot and the titan share
    // the other pair.
    const auto& owned = human ? Saves::State().Data.Store.BoughtHumanSkins.Skins : Saves::State().Data.Store.BoughtNextbotSkins.Skins;
    if (owned.empty()) return;
    // A reference into the saved state, so the assignments below change the save's own field.
    int& index = human ? Saves::State().HumanSelectedSkin : Saves::State().NextbotSelectedSkin;
    // The index runs from -1, the default skin, to the last owned one. With three owned, forward
    // goes -1, 0, 1, 2 and back to -1, and one step back from -1 gives 2.
    const int last = int(owned.size()) - 1;
    if (next)
        index = index + 1 <= last ? index + 1 : -1;
    else
        index = index - 1 >= -1 ? index - 1 : last;
    RedrawSkin();
}

void MenuWindow::RedrawSkin() {
    const Configuration& config = Configuration::Data();
    const bool human = SelectedPlayer == PlayerType::Human;
    const auto& owned = human ? Saves::State().Data.Store.BoughtHumanSkins.Skins : Saves::State().Data.Store.BoughtNextbotSkins.Skins;
    const int index = human ? Saves::State().HumanSelectedSkin : Saves::State().NextbotSelectedSkin;
    const auto& skins = config.GetPlayerSkins(SelectedPlayer);
    ResourcePath picture = config.GetDefaultPlayerSkin(SelectedPlayer);
    std::string label = "DEFAULT SKIN";
    // Two lookups in a row: the saved index picks an entry of the owned list, and that entry is
    // the skin's number in the configuration. With owned {4, 1} and index 1 the picture is
    // skins[1] and the label "SKIN 2 OF 2". If either number is out of range, as -1 is by design,
    // the default picture stays.
    if (index >= 0 && index < int(owned.size()) && owned[size_t(index)] >= 0 &&
        owned[size_t(index)] < int(skins.size())) {
        const PlayerSkinPreset& preset = skins[size_t(owned[size_t(index)])];
        // An animated skin shows its first still in the menu.
        picture = preset.Preview;
        label = "SKIN " + std::to_string(index + 1) + " OF " + std::to_string(owned.size());
    } else if (!owned.empty()) {
        label = "DEFAULT SKIN (" + std::to_string(owned.size()) + " MORE)";
    }
    if (Image* img = _playerSkinPreview.Get()) img->sprite = Resources::LoadSprite(picture);
    if (Text* t = _skinLabel.Get()) t->SetText(label);
}

void MenuWindow::RedrawWeapon() {
    const Configuration& config = Configuration::Data();
    const auto selected = static_cast<LootType>(Saves::State().PlayerSelectedWeapon);
    // The standard weapon is shown while the save still says None, so looking at the row does not
    // turn it into a choice.
    const LootType shown = selected == LootType::None ? kStandardWeapon : selected;
    const StoreWeaponPreset preset = config.GetStoreWeapon(shown);
    // A weapon without a store title goes by the name of its enum value.
    std::string name = preset.Title.empty() ? EnumName(shown) : preset.Title;
    // Nothing chosen: the weapon every human starts with, marked as such.
    if (selected == LootType::None) name += " (standard)";
    // A preset that carries Jump as its weapon gets the empty icon from the configuration in place
    // of its own.
    ResourcePath icon = preset.Weapon == LootType::Jump ? config.GetEmptyWeaponIcon() : preset.Icon;
    if (Image* img = _weaponHolder.Get()) img->sprite = Resources::LoadSprite(icon);
    if (Text* t = _weaponLabel.Get()) t->SetText(name);
}

// ---- ranks -------------------------------------------------------------------------------------

int MenuWindow::GetProgressId() const {
    Saves::EnsureLoaded();
    // The index in the ladder of the selected side, worked out from the saved counter at each
    // call, so it follows points added since the last one.
    return RankLadder::ReachedIndex(RankLadder::Ranks(SelectedPlayer), *RankLadder::SavedFields(SelectedPlayer).counter);
}

// Pays the ranks reached by the selected side and returns whether there was anything to pay. The
// table is drawn first so that the callback finds an item to play the reward on; it uses the
// ladder's index, which DrawRankItems() keeps equal to the item's place in _rankTableItems.
bool MenuWindow::CheckRankReward() {
    DrawRankItems();
    const PlayerType side = SelectedPlayer;
    const int lastBefore = RankReward::PayReachedRanks(side, [this, side](int index) {
        if (index < int(_rankTableItems.size()))
            if (RankTableItemCore* item = _rankTableItems[size_t(index)].Get()) item->DoReward(side);
    });
    // A negative result means nothing was paid. Zero is the case that also starts the follow-up
    // with the rating window.
    if (lastBefore < 0) return false;
    if (lastBefore == 0)
        if (Interface* ui = Interface::Instance()) {
            // The routine is started on the Interface, not on this menu, so it may still ask its
            // question when the menu is gone. The Ref makes the answer a plain false then.
            Ref<MenuWindow> self(this);
            ui->StartRoutine(RateUsWindow::FirstRewardFollowUp(ui->Windows().RateUs, [self] {
                MenuWindow* m = self.Get();
                return m && m->PlayerPanelOpened();
            }));
        }
    return true;
}

void MenuWindow::DrawRankItems() {
    RectTransform* root = _rankTableItemsRoot.Get();
    // Without a root to draw into, the old items and the list are left as they are.
    if (!root) return;
    // Out of the tree at once (destruction waits for the frame's end) so the layout never sees them.
    for (auto& ref : _rankTableItems)
        if (RankTableItemCore* item = ref.Get()) {
            GameObject* go = item->GetGameObject();
            go->SetActive(false);
            go->GetTransform()->SetParent(nullptr);
            Destroy(go);
        }
    // The old references must go before the new items are added, or index and rank would no longer
    // match.
    _rankTableItems.clear();
    for (const RankPreset& rank : RankLadder::Ranks(SelectedPlayer)) {
        RankTableItemCore* item = RankTableItemCore::Create(rank.RewardType, root);
        item->Set(rank);
        _rankTableItems.emplace_back(item);
        // The list and the screen run in opposite directions. For ranks A, B, C the list holds A,
        // B, C, so an index is a rank, while each item is put in front of the earlier ones and the
        // row shows C, B, A.
        item->GetTransform()->SetAsFirstSibling();
    }
    if (!_rankTableItems.empty())
        if (RankTableItemCore* top = _rankTableItems.back().Get()) top->HideProgressBar();
}

// Redraws the table and header for the selected side, scrolls to the reached rank, and announces a
// rank not shown before. It changes the save's record of the last shown rank, so calling it is not
// a mere refresh.
void MenuWindow::LoadRankTable(const std::function<void()>& done) {
    Saves::EnsureLoaded();
    DrawRankItems();
    const auto& ranks = RankLadder::Ranks(SelectedPlayer);
    // The fields are pointers into the saved state, not copies; the assignment near the end writes
    // to the save through them.
    const RankLadder::Fields fields = RankLadder::SavedFields(SelectedPlayer);
    const RankLadder::Progress p = RankLadder::ProgressOf(ranks, *fields.counter);
    // Ranks already passed get a full bar and the reached one its fraction. With reached = 2 and
    // fraction = 0.4 the bars are 1, 1 and 0.4, and higher items are left as they were created.
    for (int i = 0; i <= p.reached && i < int(_rankTableItems.size()); ++i)
        if (RankTableItemCore* item = _rankTableItems[size_t(i)].Get()) item->SetProgress(i == p.reached ? p.fraction : 1.0f);
    // The layout is built now, so the reached item's place is known before scrolling to it.
    ScrollRect* scroll = _rankTableScroll.Get();
    RectTransform* content = _rankTableItemsRoot.Get();
    if (scroll && content && p.reached < int(_rankTableItems.size())) {
        // The items were made a moment ago and have no places yet. Without this forced layout the
        // rectangles read below would be out of date.
        LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
        if (RankTableItemCore* item = _rankTableItems[size_t(p.reached)].Get()) {
            // Only the difference between the item's and the row's position is used, so it does
            // not matter how far the row is scrolled at the moment.
            const Rect target = RT(item)->CanvasRect();
            const Rect row = content->CanvasRect();
            const Rect view = (scroll->viewport ? scroll->viewport.Get() : RT(scroll))->CanvasRect();
            // The reached rank at the viewport's left edge, as far as the row reaches.
            const float maxScroll = std::max(0.0f, row.width - view.width);
            // With a row of 2000 and a view of 980 the limit is 1020: an item at 600 scrolls to
            // 600, one at 1400 stops at 1020. A row narrower than the view has the limit 0, which
            // also keeps the clamp's bounds in order.
            const float x = std::clamp(target.x - row.x, 0.0f, maxScroll);
            // Speed left from an earlier swipe would otherwise carry the row on from the place set
            // here.
            scroll->StopMovement();
            content->anchoredPosition = Vector2(-x, content->anchoredPosition.y);
        }
    }
    // With 1 saved and 2 to show, the rank is new; once 2 is stored below, the same call finds 2 <
    // 2 and stays quiet. This must be read before the field is overwritten.
    const bool isNew = *fields.shownRank < p.shown;
    if (Text* t = _rankNameLabel.Get()) t->SetText(p.shown < int(ranks.size()) ? ranks[size_t(p.shown)].RankName : "");
    // DrawRank() has to run before the new rank is stored, because it passes the old value on to
    // the quests. A rank index past the ladder's end gives an empty name and icon.
    DrawRank(p.mine, p.need, p.shown < int(ranks.size()) ? ranks[size_t(p.shown)].RankIcon : std::string(), isNew);
    *fields.shownRank = p.shown;
    if (done) done();
}

void MenuWindow::DrawRank(int playerScore, int targetScore, const std::string& rankIcon, bool isNew) {
    // The effects are set in both directions, so redrawing a rank already seen also puts out a
    // glow still left from before.
    for (auto& effect : _newRankEffects)
        if (GameObject* o = effect.Get()) o->SetActive(isNew);
    if (Image* img = _rankIconHolder.Get()) {
        img->sprite = Resources::LoadSprite(rankIcon);
        // When no sprite could be loaded, the image is disabled, so no empty shape stands in the
        // icon's place.
        img->SetEnabled(img->sprite != nullptr);
    }
    if (Text* t = _scoreLabel.Get()) t->SetText(RankLadder::ScoreText(playerScore, targetScore));
    if (!isNew) return;
    // The ladder decides, not the side itself, so quest and sound match the ranks being shown.
    const bool human = RankLadder::UsesHumanLadder(SelectedPlayer);
    // The quest hears of the rank shown before this one (the saved field still holds it).
    Actions::Quests::Raise(human ? QuestType::GetPlayerRank : QuestType::GetNextbotRank,
                           *RankLadder::SavedFields(SelectedPlayer).shownRank);
    if (Sounds* s = Sounds::Instance())
        s->PlaySound(human ? Sounds::SoundType::NewRankHuman : Sounds::SoundType::NewRankNextbot, 0.8f);
}

void MenuWindow::ShowConfettiEffect() {
    // Index 1 is the confetti, added by Create() after the header's glow.
    if (_newRankEffects.size() < 2) return;
    if (GameObject* o = _newRankEffects[1].Get()) {
        // The object is normally inactive, so it is switched on before the effect is restarted.
        // The glow at index 0 is left alone.
        o->SetActive(true);
        if (ConfettiEffect* c = o->GetComponent<ConfettiEffect>()) c->Restart();
    }
}

// ---- keyboard and gamepad highlight -----------------------------------------------------------

void MenuWindow::Click() {
    if (Sounds* s = Sounds::Instance()) s->PlaySound(Sounds::SoundType::UiClick, 0.6f);
}

// The buttons the keys can reach at this moment, in the order they were built. Those of a closed
// panel drop out because their parent is inactive, and so does the add-score button while no video
// is ready.
std::vector<Button*> MenuWindow::NavigableButtons() const {
    std::vector<Button*> out;
    for (const auto& ref : _buttons)
        if (Button* b = ref.Get(); b && b->GetGameObject()->ActiveInHierarchy() && b->Interactable()) out.push_back(b);
    return out;
}

void MenuWindow::Update() {
    // The keys are handled first, so the frame further down is drawn around the button highlighted
    // in this same frame.
    Navigate();
    // The add-score button can be pressed only while a video is there to pay for it.
    if (Button* b = _addKillsButton.Get()) {
        AdManager* ads = AdManager::Instance();
        // Checked each frame because a video can become ready or be used up while the panel is
        // open.
        b->SetInteractable(ads && ads->IsRewardedReady());
    }
    // A save that fails (or goes through again) while the menu is open shows at once.
    if (Text* t = _saveNotice.Get(); t && t->GetText() != Saves::Problem()) t->SetText(Saves::Problem());
    if (Image* h = _highlight.Get()) {
        Button* b = _highlighted.Get();
        // A button whose panel has been hidden keeps its reference but loses the frame until it is
        // visible again.
        const bool on = b && b->GetGameObject()->ActiveInHierarchy();
        h->GetGameObject()->SetActive(on);
        if (on) {
            const Rect r = RT(b)->CanvasRect();
            const Rect root = RT(this)->CanvasRect();
            // Button and menu are both measured on the canvas, so the root's corner is subtracted
            // to get a position inside the menu. The frame stands out 8 units on each side: a
            // button of 216 x 190 at (40, 40) gets one of 232 x 206 at (32, 32).
            RT(h)->Set({0, 0}, {0, 0}, {0, 0}, {r.x - root.x - 8, r.y - root.y - 8}, {r.width + 16, r.height + 16});
        }
    }
}

bool MenuWindow::CoveredByEntryWindow() const {
    Interface* ui = Interface::Instance();
    if (!ui) return false;
    // Each window reference is tested before it is asked, so one that has not been created counts
    // as closed.
    const WindowsPreset& w = ui->Windows();
    return (w.Store && w.Store->Opened()) || (w.Quests && w.Quests->Opened()) ||
           (w.Roulette && w.Roulette->Opened());
}

// Tells whether something other than the store, quests or wheel has the player's attention, in
// which case Escape must not act on the menu beneath. Those three are not asked about here, as
// Navigate() has already returned when one of them is open.
bool MenuWindow::CoveredByDialog() const {
    // A video freezes the game's time; the sponsor break has its own buttons.
    if (Time::timeScale == 0.0f) return true;
    if (Interface* ui = Interface::Instance()) {
        const WindowsPreset& w = ui->Windows();
        if ((w.Settings && w.Settings->Opened()) || (w.RateUs && w.RateUs->Opened()) ||
            (w.Loading && w.Loading->Opened()))
            return true;
    }
    if (ProfileWindow* p = _profileWindow.Get(); p && p->Opened()) return true;
    // This searches the scene, which is acceptable here because Navigate() asks only when Escape
    // or its equivalents are pressed, not each frame.
    if (GDPR* consent = FindObjectOfType<GDPR>())
        if (GameObject* panel = consent->panelGDPR.Get(); panel && panel->ActiveInHierarchy()) return true;
    return false;
}

void MenuWindow::Back() {
    // The player panel is one step inside the menu, so it leads to the lobby on each kind of
    // device. Only from the lobby does the platform decide.
    if (PlayerPanelOpened()) {
        Click();
        OpenLobbyPanel();
        return;
    }
    switch (Platform::Kind()) {
        case Platform::DeviceKind::Phone:
            Platform::LeaveApp();
            break;
        case Platform::DeviceKind::Desktop:
            Click();
            if (GameObject* o = _quitOffer.Get()) o->SetActive(true);
            // With no highlight set, no frame shines around a menu button while the offer is open.
            _highlighted.Reset(nullptr);
            break;
        case Platform::DeviceKind::Web:
            // A page is left through the browser; Escape there frees the pointer.
            break;
    }
}

bool MenuWindow::QuitOfferOpened() const {
    const GameObject* o = _quitOffer.Get();
    return o && o->ActiveSelf();
}

void MenuWindow::CloseQuitOffer() {
    // The highlight is not restored; after the offer closes, the next arrow or confirm key places
    // it anew.
    if (GameObject* o = _quitOffer.Get()) o->SetActive(false);
}

void MenuWindow::Navigate() {
    // The store, quests or wheel over the menu take the keys themselves.
    if (CoveredByEntryWindow() || LastMenuEntryCloseFrame() == (long long)Time::frameCount) return;
    // Later tests overwrite earlier ones, so of two directions pressed in one frame the last in
    // this order wins, and a diagonal step cannot arise.
    Vector2 dir{0, 0};
    if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetGamepadButtonDown(GamepadButton::DpadLeft)) dir = {-1, 0};
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetGamepadButtonDown(GamepadButton::DpadRight)) dir = {1, 0};
    if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetGamepadButtonDown(GamepadButton::DpadUp)) dir = {0, 1};
    if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetGamepadButtonDown(GamepadButton::DpadDown)) dir = {0, -1};
    // The stick moves one step each time it leaves the centre.
    const float sx = Input::GetGamepadAxis(GamepadAxis::LeftX), sy = Input::GetGamepadAxis(GamepadAxis::LeftY);
    // The larger of the two axes decides whether the stick counts as pushed, and further down it
    // also chooses between a sideways and a vertical step.
    const float mag = std::max(std::fabs(sx), std::fabs(sy));
    // Two thresholds keep a trembling stick from stepping twice. A push to 0.7 makes one step and
    // sets the latch; easing to 0.5 changes nothing, and only below 0.3 is the next step allowed.
    if (mag > 0.6f && _stickLatch == 0.0f) {
        // Stick Y is positive downwards.
        dir = std::fabs(sx) > std::fabs(sy) ? Vector2(sx > 0 ? 1.0f : -1.0f, 0.0f) : Vector2(0.0f, sy > 0 ? -1.0f : 1.0f);
        _stickLatch = 1.0f;
    } else if (mag < 0.3f) {
        _stickLatch = 0.0f;
    }
    const bool press = Input::GetKeyDown(KeyCode::Return) || Input::GetGamepadButtonDown(GamepadButton::South);
    // Escape, a phone's back key or the east button: from the player panel back to the lobby,
    // from the lobby out of the game.
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetGamepadButtonDown(GamepadButton::East)) {
        // An open offer takes Escape for itself. Otherwise the same key that opened it would call
        // Back() again instead of closing it.
        if (QuitOfferOpened()) {
            Click();
            CloseQuitOffer();
        } else if (!CoveredByDialog()) {
            Back();
        }
        // Nothing else is handled in this frame, as the panel may just have changed and a
        // direction or confirm key was meant for the old one.
        return;
    }
    // The offer's two buttons are for the pointer; the highlight stays on the menu under it.
    if (QuitOfferOpened()) return;
    if (dir == Vector2(0, 0) && !press) return;

    // Collected anew at each key press, since panels open and close and buttons are enabled and
    // disabled in between.
    const std::vector<Button*> buttons = NavigableButtons();
    if (buttons.empty()) return;
    Button* current = _highlighted.Get();
    // A highlighted button that is hidden or disabled by now counts as none, so a confirm key
    // cannot press something the player cannot use. This also means that a first confirm press
    // only places the highlight.
    if (!current || std::find(buttons.begin(), buttons.end(), current) == buttons.end()) {
        // The first key press only places the highlight (on the main action of the panel).
        _highlighted.Reset(buttons.back());
        return;
    }
    if (press) {
        // Runs the same subscribers as a click of the pointer. It returns at once because the
        // handler may have closed the panel these buttons belong to.
        current->onClick.Raise();
        return;
    }
    const Vector2 from = RT(current)->CanvasRect().Center();
    Button* best = nullptr;
    float bestScore = 1e30f;
    for (Button* b : buttons) {
        if (b == current) continue;
        const Vector2 d = RT(b)->CanvasRect().Center() - from;
        // `along` is how far the candidate lies in the pressed direction and `across` how far it
        // lies off that line. Buttons behind the current one, or level with it within 1 unit, are
        // passed over.
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1.0f) continue;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Straying sideways costs double, so a button straight ahead beats a nearer one off the
        // line. Going right, a tile at (240, 0) scores 240 and one at (100, 214) scores 100 + 428
        // = 528, so the first wins.
        const float score = along + 2.0f * across;
        // On equal scores the button built earlier is kept.
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    // With nothing in that direction the highlight stays where it is; it does not wrap round to
    // the other side.
    if (best) _highlighted.Reset(best);
}

}  // namespace game
