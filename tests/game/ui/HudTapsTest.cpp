// The HUD's pause and sandbox-clear buttons, pressed by a finger in a match started from the
// menu (the loading screen makes the first clear of a map free).
#include <algorithm>

#include "game/agents/Nextbot.h"
#include "game/match/Level.h"
#include "game/player/Car.h"
#include "game/player/Player.h"
#include "game/shell/Map.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/InteractButtons.h"
#include "game/ui/match/PauseWindow.h"
#include "game/ui/MenuTestSupport.h"

using namespace menutest;
using namespace engine::ui;

namespace {

GameWindow* StartMatch(GameScene& f, MapType map, PlayerType side) {
    MenuWindow& menu = f.Menu();
    menu.SelectedMap = map;
    menu.SelectedPlayer = side;
    menu.StartGame();
    for (int i = 0; i < 60 * 20 && !f.UI().HudOpen(); ++i) f.h.Step();
    f.h.StepSeconds(1.0f);
    return f.UI().HudOpen() ? f.UI().Windows().Game.Get() : nullptr;
}

bool Shown(const Component* c) { return c && c->GetGameObject()->ActiveInHierarchy(); }

int Living(const std::vector<Ref<Nextbot>>& list) {
    return int(std::count_if(list.begin(), list.end(), [](const Ref<Nextbot>& n) { return bool(n); }));
}

}  // namespace

// The pause button keeps 48 dp on its short side on every screen and density, sits in the
// top-left corner away from the other buttons, and a tap on it pauses the match.
TEST(HudTaps, ThePauseButtonIsFingerSizedOutOfTheWayAndPauses) {
    GameScene f;
    GameWindow* hud = StartMatch(f, MapType::BigCity, PlayerType::Human);
    ASSERT_NE(hud, nullptr);
    Button* pause = hud->PauseButton();
    ASSERT_TRUE(Shown(pause));
    struct Screenful {
        int width, height;
        float dpi;
    };
    for (const Screenful s : {Screenful{1280, 720, 96}, Screenful{2340, 1080, 420}, Screenful{915, 412, 160},
                              Screenful{1440, 1080, 480}, Screenful{2520, 1080, 560}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " at " + std::to_string(int(s.dpi)));
        Screen::width = s.width;
        Screen::height = s.height;
        Screen::dpi = s.dpi;
        f.h.Step();
        const Rect r = pause->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GE(std::min(r.width, r.height), GameWindow::kTouchTargetDp * s.dpi / 160.0f - 0.5f);
        EXPECT_LT(r.XMax(), s.width * 0.25f) << "the left quarter";
        EXPECT_GT(r.y, s.height * 0.7f) << "the top of the screen, above the thumbs";
        EXPECT_LE(r.YMax(), float(s.height) + 0.5f);
        for (RectTransform* rt : hud->GetGameObject()->GetComponentsInChildren<RectTransform>())
            if (rt->GetGameObject()->Name() == "HealthPanel") {
                const Rect o = Rect::Intersect(r, rt->ScreenRect());
                EXPECT_FALSE(o.width > 0 && o.height > 0) << "the health readout";
            }
        for (Button* other : hud->GetGameObject()->GetComponentsInChildren<Button>())
            if (other != pause) {
                const Rect o = Rect::Intersect(r, other->GetComponent<RectTransform>()->ScreenRect());
                EXPECT_FALSE(o.width > 0 && o.height > 0) << other->GetGameObject()->Name();
            }
    }
    Screen::dpi = 96.0f;
    PauseWindow* window = f.UI().Windows().Pause.Get();
    ASSERT_FALSE(window->Opened());
    f.Tap(pause);
    EXPECT_TRUE(window->Opened());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
}

// CLEAR shows once something spawned stands on the sandbox map (the empty map shows its
// title instead). The first clear is free; then the button wears the video badge, a skipped
// video clears nothing and a watched one clears. Nextbots and cars go (the player is taken
// out of the car first), building pieces stay.
TEST(HudTaps, SandboxClearIsFreeOnceThenCostsAWatchedVideo) {
    GameScene f;
    GameWindow* hud = StartMatch(f, MapType::Sandbox, PlayerType::Human);
    ASSERT_NE(hud, nullptr);
    Level* level = Map::Instance() ? Map::Instance()->CurrentLevel() : nullptr;
    ASSERT_NE(level, nullptr);
    Button* clear = hud->ClearSandboxButton();
    EXPECT_TRUE(hud->SandboxTitleShown());
    EXPECT_FALSE(Shown(clear));

    const Configuration& config = Configuration::Data();
    auto populate = [&] {
        ASSERT_NE(level->Sandbox().SandboxSpawnNextbot(config.Nextbots().back()), nullptr);
        ASSERT_NE(level->Sandbox().SandboxSpawnCar(config.Cars().front()), nullptr);
        f.h.Step();
    };
    ASSERT_NE(level->Sandbox().SandboxSpawnConstructObject(config.ConstructObjects().front()), nullptr);
    f.h.Step();
    EXPECT_TRUE(hud->SandboxTitleShown()) << "a building piece alone leaves the map empty";
    EXPECT_FALSE(Shown(clear));
    populate();
    ASSERT_TRUE(Shown(clear));
    EXPECT_FALSE(hud->SandboxTitleShown());
    EXPECT_FALSE(hud->ClearAdBadgeShown()) << "the first clear is free";
    Player* player = Player::Instance();
    Car* car = nullptr;
    for (const Ref<GameObject>& o : level->Cars)
        if (o && o->GetComponent<Car>()) car = o->GetComponent<Car>();
    ASSERT_NE(car, nullptr);
    hud->Interact()->ShowGetInCarButton(true, car);  // the car offers itself to a player beside it
    f.h.Step();
    f.Tap(hud->Interact()->GetInCarButton());
    ASSERT_EQ(player->CurrentCar(), car);
    ASSERT_TRUE(hud->Interact()->CarPanelShown());
    f.Tap(clear);
    EXPECT_EQ(player->CurrentCar(), nullptr) << "out of the car first";
    EXPECT_EQ(Living(level->Nextbots), 0);
    EXPECT_EQ(level->Cars.size(), 1u) << "the building piece stays";
    EXPECT_FALSE(f.Break() && f.Break()->Showing()) << "no video for the first clear";
    EXPECT_TRUE(hud->SandboxTitleShown());
    EXPECT_FALSE(Shown(clear));

    populate();
    ASSERT_TRUE(Shown(clear));
    EXPECT_TRUE(hud->ClearAdBadgeShown());
    f.Tap(clear);
    ASSERT_TRUE(f.Break()->Showing());
    f.Tap(f.Break()->SkipButton());
    f.h.Step();
    EXPECT_EQ(Living(level->Nextbots), 1) << "a skipped video clears nothing";
    ASSERT_TRUE(Shown(clear));
    f.Tap(clear);
    ASSERT_TRUE(f.Break()->Showing());
    f.h.StepSeconds(SponsorBreak::kDurationSeconds + 0.2f);
    f.Tap(f.Break()->CloseButton());
    f.h.Step();
    EXPECT_EQ(Living(level->Nextbots), 0);
    EXPECT_EQ(level->Cars.size(), 1u);
    EXPECT_TRUE(hud->SandboxTitleShown());
}
