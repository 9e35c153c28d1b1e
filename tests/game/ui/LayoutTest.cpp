// Every window of the game at a 16:9 laptop, a 16:9 monitor and a 19.5:9 phone:
// no two shown labels or buttons overlap (a button's own label and tags excepted),
// and the menu's touch targets and text keep the sizes a finger and an eye need
// (at least 144 canvas units on a target's short side, 24 between targets, text 28).
#include <algorithm>
#include <functional>
#include <sstream>

#include "game/match/Level.h"
#include "game/player/Player.h"
#include "game/shell/Map.h"
#include "game/ui/match/CompleteWindow.h"
#include "game/ui/match/FailWindow.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/InteractButtons.h"
#include "game/player/Car.h"
#include "game/props/Door.h"
#include "engine/resources/Resources.h"
#include "game/ui/match/RespawnWindow.h"
#include "game/ui/match/SpectatingWindow.h"
#include "game/ui/menu/RateUsWindow.h"
#include "game/ui/menu/SandboxWindow.h"
#include "game/ui/menu/SettingsWindow.h"
#include "game/ui/match/ScoreboardWindow.h"
#include "game/ui/menu/LeaderboardWindow.h"
#include "game/ui/menu/MenuEntryFrame.h"
#include "game/ui/menu/QuestsWindow.h"
#include "game/ui/menu/RouletteWindow.h"
#include "game/ui/menu/StoreWindow.h"
#include "game/ui/MenuTestSupport.h"

using namespace menutest;
using namespace engine::ui;

namespace {

// A screen size in pixels. The checks write it to Screen and step the scene, so that the windows
// are laid out for it before they are measured.
struct Shape {
    int width, height;
};
constexpr Shape kShapes[] = {{1280, 720}, {1920, 1080}, {2340, 1080}};

// One button or line of text as the overlap check sees it. The object tells relatives apart from
// strangers, the rectangle is what gets compared, and the description goes into the failure
// message.
struct Element {
    const GameObject* object;
    Rect rect;  // canvas units
    bool button;
    std::string what;
};

// Starts at b's parent, so an object is not its own ancestor; Overlaps tests for the same object
// separately.
bool IsAncestor(const GameObject* a, const GameObject* b) {
    for (const Transform* t = b->GetTransform()->Parent(); t; t = t->Parent())
        if (t->GetGameObject() == a) return true;
    return false;
}

/// Where the text's lines really are inside its rectangle.
Rect InkRect(const Text& text) {
    const Rect r = text.GetComponent<RectTransform>()->CanvasRect();
    const Vector2 size = text.CurrentLayout().size;
    // The alignment is a cell in a grid of three by three: the remainder gives left, centre or
    // right, and the quotient gives top, middle or bottom. The value 4, for example, is centred
    // both ways. Since y grows upwards, the top row hangs from YMax().
    const int a = int(text.alignment);
    // The text's own width is kept even when it is greater than the rectangle's, so a line that
    // spills out is measured where it really lies: 500 units centred in 400 start 50 to the left.
    // A rectangle with no width gives an empty result.
    const float w = std::min(size.x, r.width) > 0 ? size.x : 0, h = size.y;
    const float x = a % 3 == 0 ? r.x : a % 3 == 1 ? r.x + (r.width - w) * 0.5f : r.XMax() - w;
    const float y = a / 3 == 0 ? r.YMax() - h : a / 3 == 1 ? r.y + (r.height - h) * 0.5f : r.y;
    return {x, y, w, h};
}

/// Faded out by a group above it (a hidden weapon panel).
bool FadedOut(const Component* c) { return GroupStateOf(*c->GetGameObject()).alpha <= 0.01f; }

// Collects what the player can see in a window: buttons with their full rectangle, texts with the
// area of their lines. Buttons and texts under a faded group are left out, and so are texts that
// are empty or transparent.
std::vector<Element> Shown(GameObject* window) {
    std::vector<Element> out;
    for (Button* b : window->GetComponentsInChildren<Button>())
        if (!FadedOut(b)) out.push_back({b->GetGameObject(), b->GetComponent<RectTransform>()->CanvasRect(), true,
                       "button " + b->GetGameObject()->Name()});
    for (Text* t : window->GetComponentsInChildren<Text>()) {
        if (t->GetText().empty() || t->color.a <= 0.01f || FadedOut(t)) continue;
        out.push_back({t->GetGameObject(), InkRect(*t), false, "label \"" + t->GetText() + "\""});
    }
    return out;
}

/// Overlaps between shown elements of one window, one line each.
std::string Overlaps(GameObject* window) {
    const std::vector<Element> shown = Shown(window);
    std::ostringstream out;
    // Starting j after i compares each pair once and reports an overlap once.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Element& a = shown[i];
            const Element& b = shown[j];
            // A label inside a button lies over it by design, so elements nested in one another
            // are passed over.
            if (a.object == b.object || IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
            const Rect o = Rect::Intersect(a.rect, b.rect);
            // More than half a canvas unit is needed in both directions, so edges that merely
            // touch or differ by rounding are not reported.
            if (o.width > 0.5f && o.height > 0.5f) out << a.what << " overlaps " << b.what << "\n";
        }
    return out.str();
}

/// Touch-target and text sizes of a window the player uses with fingers between matches.
std::string SizeFaults(GameObject* window) {
    std::ostringstream out;
    std::vector<Rect> targets;
    for (Button* b : window->GetComponentsInChildren<Button>()) {
        const Rect r = b->GetComponent<RectTransform>()->CanvasRect();
        // Measures the shorter side. The half unit of slack absorbs rounding from the canvas
        // scale: 143.6 passes, 143.4 is reported.
        if (std::min(r.width, r.height) < 144.0f - 0.5f)
            out << "button " << b->GetGameObject()->Name() << " is " << r.width << "x" << r.height << "\n";
        targets.push_back(r);
    }
    for (size_t i = 0; i < targets.size(); ++i)
        for (size_t j = i + 1; j < targets.size(); ++j) {
            const Rect& a = targets[i];
            const Rect& b = targets[j];
            // The gap along one axis, or 0 where the two spans overlap on it. With a ending at x
            // 150 and b beginning at 170 in the same row, dx is 20 and dy is 0.
            const float dx = std::max({0.0f, b.x - a.XMax(), a.x - b.XMax()});
            const float dy = std::max({0.0f, b.y - a.YMax(), a.y - b.YMax()});
            // The larger gap decides, as being clear of each other on one axis is enough. The 20
            // units of that example are under 23.5 and get reported; a gap of 30 on either axis
            // would pass.
            if (std::max(dx, dy) < 24.0f - 0.5f) out << "two targets " << std::max(dx, dy) << " apart (" << a.x << "," << a.y << " " << a.width << "x" << a.height << " / " << b.x << "," << b.y << " " << b.width << "x" << b.height << ")\n";
        }
    for (Text* t : window->GetComponentsInChildren<Text>())
        if (!t->GetText().empty() && t->ResolvedFontSize() < 28.0f - 0.01f)
            out << "label \"" << t->GetText() << "\" at " << t->ResolvedFontSize() << "\n";
    return out.str();
}

// One window to measure. The name is kept as a bare pointer, so its string must outlive the check.
// The sizes flag adds the touch-target and text limits to the overlap check, for windows used
// without the hurry of a match.
struct Check {
    const char* name;
    GameObject* window;
    bool sizes;
};

// Measures the windows at each shape in kShapes. The screen stays at the last of them on return,
// and so do the steps that follow in the test. A missing window ends this function but not the
// calling test.
void CheckAtEveryShape(GameScene& f, const std::vector<Check>& checks) {
    for (const Shape& s : kShapes) {
        Screen::width = s.width;
        Screen::height = s.height;
        // Runs a frame at the new size before the rectangles are read, since they would otherwise
        // still belong to the shape before.
        f.h.Step();
        for (const Check& c : checks) {
            ASSERT_NE(c.window, nullptr) << c.name;
            // A closed window is skipped without a failure, so a caller has to open the window
            // first and assert that it is open where that matters.
            if (!c.window->ActiveInHierarchy()) continue;
            EXPECT_EQ(Overlaps(c.window), "") << c.name << " at " << s.width << "x" << s.height;
            if (c.sizes) {
                EXPECT_EQ(SizeFaults(c.window), "") << c.name << " at " << s.width << "x" << s.height;
            }
        }
    }
}

// Lets null through, so that a missing window is reported by name in the checks instead of being
// dereferenced here.
GameObject* Of(Component* c) { return c ? c->GetGameObject() : nullptr; }

// The HUD from 4:3 to 21:9, with a phone's size in dp (915x412) among them.
constexpr Shape kHudShapes[] = {{1440, 1080}, {1280, 720}, {1920, 1080}, {2340, 1080}, {915, 412}, {2520, 1080}};

/// Shown HUD elements that leave the window's safe area (canvas units), one line each.
std::string OutsideSafeArea(GameObject* window) {
    const RectTransform* rt = window->GetComponent<RectTransform>();
    const Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    // Any text returned counts as a failure for the caller, so a window without a canvas cannot
    // pass as having nothing outside.
    if (!canvas) return "no canvas\n";
    const float scale = canvas->ScaleFactor();
    const Vector2 size = canvas->CanvasSize();
    // The screen's insets are in pixels and the rectangles in canvas units, hence the division: an
    // inset of 132 pixels at a scale of 0.5 takes 264 units off the left.
    const Rect safe{Screen::safeLeft / scale, Screen::safeBottom / scale,
                    size.x - (Screen::safeLeft + Screen::safeRight) / scale,
                    size.y - (Screen::safeBottom + Screen::safeTop) / scale};
    std::ostringstream out;
    auto check = [&](const Rect& r, const std::string& what) {
        // Empty rectangles show nothing, wherever they lie. InkRect can return one with no width.
        if (r.width <= 0 || r.height <= 0) return;
        if (r.x < safe.x - 0.5f || r.y < safe.y - 0.5f || r.XMax() > safe.XMax() + 0.5f || r.YMax() > safe.YMax() + 0.5f)
            out << what << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height << "\n";
    };
    for (Image* image : window->GetComponentsInChildren<Image>()) {
        if (image->color.a <= 0.01f || FadedOut(image)) continue;  // touch zones and faded effects
        check(image->GetComponent<RectTransform>()->CanvasRect(), "image " + image->GetGameObject()->Name());
    }
    for (Text* t : window->GetComponentsInChildren<Text>())
        if (!t->GetText().empty() && t->color.a > 0.01f && !FadedOut(t)) check(InkRect(*t), "label \"" + t->GetText() + "\"");
    return out.str();
}

/// At every HUD shape (and a notched phone): inside the safe area, and no overlaps.
void CheckHudAtEveryShape(GameScene& f, GameWindow* hud, const std::string& name,
                          const std::function<void()>& fill = {}) {
    ASSERT_NE(hud, nullptr);
    auto atShape = [&](const Shape& s, const std::string& what) {
        Screen::width = s.width;
        Screen::height = s.height;
        // Runs again at every shape, because the frames stepped since the last one may have hidden
        // what it had put up.
        if (fill) fill();
        f.h.Step();
        // A second frame lets changes made during the first one reach the layout before anything
        // is measured.
        f.h.Step();
        EXPECT_EQ(OutsideSafeArea(Of(hud)), "") << what;
        EXPECT_EQ(Overlaps(Of(hud)), "") << what;
    };
    for (const Shape& s : kHudShapes)
        atShape(s, name + " at " + std::to_string(s.width) + "x" + std::to_string(s.height));
    // A notch on the left and the rounded corners of a phone held on its side.
    Screen::safeLeft = 132;
    Screen::safeRight = 66;
    Screen::safeBottom = 40;
    atShape({2340, 1080}, name + " on a notched phone");
    // The insets are global. Left in place they would shrink the safe area for every later check
    // in the process.
    Screen::safeLeft = Screen::safeRight = Screen::safeBottom = Screen::safeTop = 0;
}

/// A match of `map` on `side` with its HUD up.
GameWindow* StartMatch(GameScene& f, MapType map, PlayerType side) {
    // Picks the map and side directly on the menu and starts the game as its button would lead to,
    // then waits for the HUD. The result is null if the HUD never opens, so callers assert it.
    MenuWindow& menu = f.Menu();
    menu.SelectedMap = map;
    menu.SelectedPlayer = side;
    menu.StartGame();
    // Waits for up to 1200 frames, but stops at the first one with the HUD open, so a quick load
    // costs no extra time.
    for (int i = 0; i < 60 * 20 && !f.UI().HudOpen(); ++i) f.h.Step();
    f.h.StepSeconds(1.0f);  // the start weapon arrives
    return f.UI().HudOpen() ? f.UI().Windows().Game.Get() : nullptr;
}

}  // namespace

// Each side's HUD, with every element it can show at once, stays inside the window's safe
// area from 4:3 to 21:9; a deathmatch adds the head count beside the clock.
TEST(WindowLayout, EachSidesHudInsideTheSafeArea) {
    struct Case {
        MapType map;
        PlayerType side;
    };
    for (const Case c : {Case{MapType::BigCity, PlayerType::Human}, Case{MapType::BigCity, PlayerType::Nextbot},
                         Case{MapType::BigCity, PlayerType::SuperTitan}, Case{MapType::Deathmatch, PlayerType::Human}}) {
        // A fresh scene for each case, so that nothing from one match is left on the HUD of the
        // next.
        GameScene f;
        GameWindow* hud = StartMatch(f, c.map, c.side);
        ASSERT_NE(hud, nullptr);
        const std::string name = "map " + std::to_string(int(c.map)) + " as side " + std::to_string(int(c.side));
        // Brings up parts that depend on the state of play: the ammo offer, and the run and jump
        // displays at half, where they are neither full nor empty.
        CheckHudAtEveryShape(f, hud, name, [hud] {
            hud->ShowAddAmmoButton(true);
            hud->UpdateRunEnergy(0.5f);
            hud->RedrawJumpTime(0.5f);
        });
        // The checks above pass over hidden elements, so these expectations make sure that the
        // buttons of each side were really up when they were measured.
        if (c.side == PlayerType::Human) {
            EXPECT_TRUE(hud->AddAmmoButton()->GetGameObject()->ActiveInHierarchy());
            EXPECT_TRUE(hud->ArmorButton()->GetGameObject()->ActiveInHierarchy());
        }
        if (c.side == PlayerType::Nextbot) {
            EXPECT_TRUE(hud->WallVisionButton()->GetGameObject()->ActiveInHierarchy());
        }
        EXPECT_TRUE(hud->PauseButton()->GetGameObject()->ActiveInHierarchy());
    }
}

// Tests the checkers themselves with a known layout, since a checker that finds nothing would let
// every other test here pass.
TEST(WindowLayout, TheCheckFindsOverlapsAndSmallTargets) {
    GameScene f;
    RectTransform* root = f.Menu().GetComponent<RectTransform>();
    RectTransform* probe = UIFactory::Element("Probe", root);
    probe->StretchToParent();
    Text* a = UIFactory::Label(probe, "FIRST LINE", 40);
    // Spans x 100 to 500 and y 100 to 160. The second label first spans 380 to 780 and 120 to 180,
    // so the rectangles share 120 by 40 units while the centred lines stay apart.
    a->GetComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 60});
    Text* b = UIFactory::Label(probe, "SECOND", 40);
    // The rectangles overlap either way; the lines themselves overlap only when close.
    b->GetComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {380, 120}, {400, 60});
    f.h.Step();
    EXPECT_EQ(Overlaps(probe->GetGameObject()), "") << "centred lines that stay apart";
    // Moves the second label's centre to x 350, only 50 from the first one's at 300, so now the
    // lines themselves meet.
    b->GetComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {150, 120}, {400, 60});
    Button* small = UIFactory::TextButton(probe, "X", Color::White());
    // Stands clear of both labels, so only its 120-unit sides can be reported, being short of the
    // 144 required.
    small->GetComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {900, 100}, {120, 120});
    f.h.Step();
    const std::string overlaps = Overlaps(probe->GetGameObject());
    EXPECT_NE(overlaps.find("FIRST LINE"), std::string::npos) << overlaps;
    // Looks for X in quotes, the form in which a label is described, so the letter turning up in
    // some other name does not count.
    EXPECT_EQ(overlaps.find("\"X\""), std::string::npos) << "a button's own label is not an overlap";
    EXPECT_NE(SizeFaults(probe->GetGameObject()).find("120x120"), std::string::npos);
}

TEST(WindowLayout, MenuPanelsAndTheWindowsItOpens) {
    GameScene f;
    MenuWindow& menu = f.Menu();
    const WindowsPreset& w = f.UI().Windows();
    // The longest texts the lobby shows: a locked map opened, a side-fixing map chosen.
    f.Tap(f.Tile(MapType::Lloydminster_Mission)->GetButton());
    CheckAtEveryShape(f, {{"menu lobby", Of(&menu), true}});
    f.Tap(f.Tile(MapType::Labyrinth)->GetButton());
    f.OpenPlayerPanel();
    // Without this the checks below could measure the menu with the panel closed and still pass.
    ASSERT_TRUE(menu.PlayerPanelOpened());
    CheckAtEveryShape(f, {{"menu player panel, human", Of(&menu), true}});
    f.Tap(f.Side(PlayerType::Nextbot)->GetButton());
    CheckAtEveryShape(f, {{"menu player panel, nextbot", Of(&menu), true}});
    for (WindowCore* entry : {static_cast<WindowCore*>(w.Store.Get()), static_cast<WindowCore*>(w.Quests.Get()),
                              static_cast<WindowCore*>(w.Roulette.Get())}) {
        // Each window is hidden again before the next is shown, so they are measured one at a
        // time.
        entry->Show();
        CheckAtEveryShape(f, {{entry->GetGameObject()->Name().c_str(), Of(entry), true}});
        entry->Hide();
    }
    // The store's fullest weapon tab and its preview.
    StoreWindow* store = w.Store.Get();
    store->Show(StoreWindow::TabOf(StoreWeaponType::Rifle));
    CheckAtEveryShape(f, {{"store, rifles", Of(store), true}});
    store->ShowPreview(StoreWindow::WeaponsOf(StoreWeaponType::Rifle).front());
    CheckAtEveryShape(f, {{"store, preview", Of(store), true}});
    store->Hide();
    // The sponsor break over the menu.
    AdManager::Instance()->ShowRewardedVideo("MapPlayForAds");
    f.h.Step();
    // Checked for overlaps only; the size limits are switched off for the sponsor break.
    CheckAtEveryShape(f, {{"sponsor break", Of(f.Break()), false}});
    // Steps a little past the break's full length, so that the second check sees its closing state
    // and the tap finds the close button.
    f.h.StepSeconds(SponsorBreak::kDurationSeconds + 0.2f);
    CheckAtEveryShape(f, {{"sponsor break, closing", Of(f.Break()), false}});
    f.Tap(f.Break()->CloseButton());
}

TEST(WindowLayout, EveryMatchWindow) {
    GameScene f;
    MenuWindow& menu = f.Menu();
    menu.SelectedMap = MapType::BigCity;
    menu.SelectedPlayer = PlayerType::Human;
    menu.StartGame();
    const WindowsPreset& w = f.UI().Windows();
    f.h.Step();
    // Must come before the wait below, as the loading window is only up until the match is ready.
    CheckAtEveryShape(f, {{"loading", Of(w.Loading.Get()), false}});
    for (int i = 0; i < 60 * 20 && !f.UI().HudOpen(); ++i) f.h.Step();
    ASSERT_TRUE(f.UI().HudOpen());
    // A short table could hide a crowded layout, so the leaderboard has to be well filled before
    // it is measured.
    ASSERT_GT(w.Leaderboard->Rows().size(), 5u) << "a full side, with its separator";
    std::vector<Check> checks = {
        {"hud", Of(w.Game.Get()), false},           {"leaderboard", Of(w.Leaderboard.Get()), false},
    };
    CheckAtEveryShape(f, checks);
    w.Scoreboard->Show();
    std::vector<Check> rest;
    // The casts bring the different window types to one base pointer type, which the braced list
    // needs.
    for (WindowCore* other :
         {static_cast<WindowCore*>(w.Scoreboard.Get()), static_cast<WindowCore*>(w.Respawn.Get()),
          static_cast<WindowCore*>(w.Spectating.Get()), static_cast<WindowCore*>(w.Complete.Get()),
          static_cast<WindowCore*>(w.Fail.Get()), static_cast<WindowCore*>(w.Settings.Get()),
          static_cast<WindowCore*>(w.RateUs.Get()), static_cast<WindowCore*>(w.Sandbox.Get())})
        rest.push_back({other->GetGameObject()->Name().c_str(), Of(other), false});
    for (const Check& c : rest) {
        auto* window = c.window->GetComponent<WindowCore>();
        // Windows that are already up are not shown a second time. None is hidden afterwards: each
        // check looks only inside its own window, so windows lying over one another do not disturb
        // it.
        if (!window->Opened()) window->Show();
        CheckAtEveryShape(f, {c});
    }
    // The round-end face of the respawn window: reward, video buttons and side choice
    // beside the scoreboard, with finger-sized buttons.
    w.Respawn->Hide();
    w.Respawn->Show(true);
    ASSERT_TRUE(w.Respawn->RewardPanelShown());
    CheckAtEveryShape(f, {{"round end", Of(w.Respawn.Get()), true}});
}

// The sandbox HUD with every world-object button up at once: the get-in and door offers,
// the move button and its rotate pad, then the car layout.
TEST(WindowLayout, SandboxHudWithTheWorldObjectButtons) {
    GameScene f;
    MenuWindow& menu = f.Menu();
    menu.SelectedMap = MapType::Sandbox;
    menu.SelectedPlayer = PlayerType::Human;
    menu.StartGame();
    const WindowsPreset& w = f.UI().Windows();
    for (int i = 0; i < 60 * 20 && !f.UI().HudOpen(); ++i) f.h.Step();
    ASSERT_TRUE(f.UI().HudOpen());
    Level* level = Map::Instance() ? Map::Instance()->CurrentLevel() : nullptr;
    ASSERT_NE(level, nullptr);
    InteractButtons* buttons = w.Game->Interact();
    ASSERT_NE(buttons, nullptr);
    GameObject* carObject = level->Sandbox().SandboxSpawnCar(Configuration::Data().Cars().front());
    ASSERT_NE(carObject, nullptr);
    Car* car = carObject->GetComponent<Car>();
    // Fifty metres down, well away from the player: the door is only needed as something for the
    // button to refer to.
    GameObject* doorObject = Resources::Instantiate("Prefabs/Props/Door", level->GetTransform(), {0, -50, 0});
    ASSERT_NE(doorObject, nullptr);
    f.h.Step();
    // Makes the offers by hand, without the player standing at anything. It captures by reference,
    // so after car is given a new value below, the same function offers the new car.
    auto showAll = [&] {
        buttons->ShowGetInCarButton(true, car);
        buttons->ShowDoorButton(doorObject->GetComponent<Door>(), true);
        buttons->ChangeMoveToolColor(true, true);
    };
    showAll();
    f.h.Step();
    // These confirm that the whole crowd of buttons is up; a hidden one would be left out of the
    // measurements unnoticed.
    ASSERT_TRUE(buttons->GetInCarButton()->GetGameObject()->ActiveInHierarchy());
    ASSERT_TRUE(buttons->DoorButton()->GetGameObject()->ActiveInHierarchy());
    ASSERT_TRUE(buttons->MoveButton()->GetGameObject()->ActiveInHierarchy());
    ASSERT_TRUE(buttons->RotateButton(0)->GetGameObject()->ActiveInHierarchy());
    ASSERT_TRUE(w.Game->ClearSandboxButton()->GetGameObject()->ActiveInHierarchy()) << "a car stands on the map";
    CheckHudAtEveryShape(f, w.Game.Get(), "sandbox hud", showAll);
    // The empty map: its title and the spawner's glow in CLEAR's place.
    buttons->ShowGetInCarButton(false, nullptr);
    w.Game->ClearSandboxMap();
    CheckHudAtEveryShape(f, w.Game.Get(), "empty sandbox hud", [&] {
        buttons->ShowDoorButton(doorObject->GetComponent<Door>(), true);
        buttons->ChangeMoveToolColor(true, true);
    });
    ASSERT_TRUE(w.Game->SandboxTitleShown());
    carObject = level->Sandbox().SandboxSpawnCar(Configuration::Data().Cars().front());
    car = carObject->GetComponent<Car>();
    showAll();
    f.h.Step();
    buttons->ClickGetInCar();
    // The car layout replaces the normal buttons, so it has to be confirmed before the last check,
    // or the ordinary HUD would be measured again.
    ASSERT_TRUE(buttons->CarPanelShown());
    CheckAtEveryShape(f, {{"car hud", Of(w.Game.Get()), false}});
}
