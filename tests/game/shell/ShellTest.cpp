// The shell: the game scene, the map host, the loading screen, the quest hub,
// sounds, and saving on quit.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UI.h"
#include "game/data/Actions.h"
#include "game/data/Configuration.h"
#include "game/data/DataDir.h"
#include "game/data/JsonFile.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Saves.h"
#include "game/maps/MapKinds.h"
#include "game/match/Level.h"
#include "game/player/input/PlayerJoystick.h"
#include "game/shell/GameApp.h"
#include "game/ui/Interface.h"
#include "game/ui/LoadingWindow.h"
#include "game/shell/Map.h"
#include "game/shell/MusicBed.h"
#include "game/tools/Sounds.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/menu/MenuWindow.h"
#include "game/ui/menu/MapItem.h"
#include "game/ui/menu/QuestsWindow.h"

using namespace engine;
using namespace game;

namespace {

/// A harness with the game's assets, configuration and a fresh data folder,
/// and the whole game scene built in it.
struct GameFixture {
    Harness h;
    // Its initializer runs before the constructor body calls SetRoot, so it holds the root that
    // was in force earlier, which the destructor puts back.
    std::string previousRoot = Resources::Root();
    GameApp* app = nullptr;
    // With build false the paths and the data folder are set up but app stays null and no scene is
    // made, for tests that need only the statics or must change the data folder before calling
    // GameApp::Build themselves.
    explicit GameFixture(bool build = true) {
        Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
        Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
        // Has to come before the SetInt below, so that the consent is stored under the harness's
        // own folder.
        SetDataDir(h.DataDir());
        Actions::Quests::OnTaskComplete = nullptr;
        // Consent on record: the consent panel would otherwise cover the menu's buttons.
        PlayerPrefs::SetInt("gdpr", 1);
        if (build) {
            app = GameApp::Build(CommandLine{});
            // One frame lets the first-frame work run; tests that use the built scene find the
            // menu already open.
            h.Step();
        }
    }
    ~GameFixture() {
        // Tests set listeners that capture their locals by reference, and locals declared after
        // the fixture are gone by now. Clearing the hub here, before the member h is destroyed,
        // keeps teardown from calling such a listener.
        Actions::Quests::OnTaskComplete = nullptr;
        SetDataDir("");
        Resources::SetRoot(previousRoot);
    }
    // Dereferences the instance unchecked, so call it, Menu() or Loading() only once the game
    // scene is built.
    Interface& UI() { return *Interface::Instance(); }
    MenuWindow& Menu() { return *UI().Windows().Menu.Get(); }
    LoadingWindow& Loading() { return *UI().Windows().Loading.Get(); }
};

int LevelsUnder(Map& host) {
    return int(host.GetGameObject()->GetComponentsInChildren<Level>(true).size());
}

}  // namespace

TEST(Shell, StartsToTheMainMenuWithEveryWindowRegistered) {
    GameFixture f;
    EXPECT_EQ(f.UI().GameStatus(), StatusOfGame::Menu);
    EXPECT_TRUE(f.Menu().Opened()) << "the map host opens the menu on its first frame";
    EXPECT_FALSE(f.Loading().Opened());
    const WindowsPreset& w = f.UI().Windows();
    // All windows share one expectation: a failure says that some window is missing, not which
    // one.
    EXPECT_TRUE(w.Complete && w.Fail && w.Menu && w.Loading && w.Leaderboard && w.Game && w.Respawn &&
                w.Scoreboard && w.Settings && w.Store && w.Roulette && w.Quests && w.Spectating && w.RateUs &&
                w.Sandbox);
    ASSERT_NE(Map::Instance()->LobbyObject(), nullptr);
    EXPECT_TRUE(Map::Instance()->LobbyObject()->ActiveSelf()) << "the menu shows the lobby";
}

TEST(Shell, LoadMapLeavesExactlyOneLevelForEveryMap) {
    GameFixture f;
    Map& host = *Map::Instance();
    for (MapType map : PlayableMaps) {
        ASSERT_NE(host.LoadMap(map), nullptr) << MapTypeName(map);
        ASSERT_NE(host.LoadMap(map), nullptr) << MapTypeName(map);  // twice in a row
        // Both loads fall in the same frame; the step gives the replaced level a frame to go
        // before the levels under the host are counted.
        f.h.Step();
        EXPECT_EQ(LevelsUnder(host), 1) << MapTypeName(map);
        ASSERT_NE(host.CurrentLevel(), nullptr) << MapTypeName(map);
        EXPECT_EQ(host.CurrentLevel(), host.GetGameObject()->GetComponentInChildren<Level>())
            << "the surviving level is the registered one";
    }
    host.DestroyMap();
    f.h.Step();
    EXPECT_EQ(LevelsUnder(host), 0);
    EXPECT_EQ(host.LoadMap(MapType::None), nullptr) << "no map resource for None";
}

TEST(Shell, LoadingBarFollowsItsTargetAndHandsOverToTheMatch) {
    GameFixture f;
    QuestType reported = QuestType::None;
    Actions::Quests::OnTaskComplete = [&](QuestType kind, const std::any&) { reported = kind; };
    f.Menu().SelectedMap = MapType::Labyrinth;
    f.Menu().StartGame();
    // No frame is stepped between StartGame and this check, so the quest event must be raised
    // inside the call itself.
    EXPECT_EQ(reported, QuestType::StartMatch);
    EXPECT_FALSE(f.Menu().Opened());
    ASSERT_TRUE(f.Loading().Opened());

    std::set<std::string> hintsSeen;
    std::string lastHint;
    // The value -1 means "not happened yet" for both times. The loop runs on while closedAt is
    // negative, and the asserts after it reject a time that was never set.
    float closedAt = -1, reachedOneAt = -1, highestTarget = 0;
    // The cap of 3600 frames makes a window that never closes end in the failed assert below
    // instead of an endless loop.
    for (int frame = 0; frame < 60 * 60 && closedAt < 0; ++frame) {
        f.h.Step();
        const float shown = f.Loading().DisplayedProgress();
        // The random steps may carry the target past 1 before the last step sets it to 1, so
        // the bar is held to the highest target it was given, and the last second counts from
        // the moment the target is exactly 1.
        highestTarget = std::max(highestTarget, f.Loading().TargetProgress());
        ASSERT_LE(shown, highestTarget + 1e-5f) << "never ahead of its target";
        if (f.Loading().Opened() && f.Loading().CurrentHint() != lastHint) {
            EXPECT_NE(f.Loading().CurrentHint(), lastHint) << "a hint never repeats at once";
            lastHint = f.Loading().CurrentHint();
            hintsSeen.insert(lastHint);
        }
        // Kept from the first frame that meets both conditions and not moved afterwards. It is
        // tested before the closing check, so a full bar seen in the closing frame still counts.
        if (reachedOneAt < 0 && shown >= 1.0f && f.Loading().TargetProgress() == 1.0f) reachedOneAt = float(Time::time);
        if (!f.Loading().Opened()) closedAt = float(Time::time);
    }
    ASSERT_GT(closedAt, 0) << "the loading window closes";
    ASSERT_GT(reachedOneAt, 0);
    // With the bar full at 10.0 s, any close up to 11.05 s passes; the 0.05 s leaves room for the
    // size of a frame.
    EXPECT_LE(closedAt - reachedOneAt, 1.05f) << "it closes one second after the target reaches 1";
    EXPECT_EQ(f.UI().GameStatus(), StatusOfGame::Game);
    EXPECT_TRUE(f.UI().Windows().Game->Opened());
    EXPECT_TRUE(f.UI().Windows().Game->FirstMapClear);
    ASSERT_NE(PlayerJoystick::Instance(), nullptr);
    EXPECT_TRUE(PlayerJoystick::Instance()->Interactive()) << "the joystick answers once the match runs";
    EXPECT_FALSE(Map::Instance()->LobbyObject()->ActiveSelf());
    EXPECT_GE(hintsSeen.size(), 1u);
}

TEST(Shell, QuestHubHasOneAssignedListener) {
    GameFixture f(false);
    Actions::Quests::Raise(QuestType::Kill, PlayerType::Nextbot);  // nobody listens: nothing happens
    int first = 0, second = 0;
    Actions::Quests::OnTaskComplete = [&](QuestType, const std::any&) { ++first; };
    // Plain assignment, not a subscription: the hub holds one callable, so this one drops the
    // counter set just above.
    Actions::Quests::OnTaskComplete = [&](QuestType kind, const std::any& value) {
        ++second;
        EXPECT_EQ(kind, QuestType::Kill);
        // any_cast throws unless the payload is exactly a PlayerType, so this checks the type
        // passed to Raise as well as the value.
        EXPECT_EQ(std::any_cast<PlayerType>(value), PlayerType::Nextbot);
    };
    Actions::Quests::Raise(QuestType::Kill, PlayerType::Nextbot);
    EXPECT_EQ(first, 0) << "assignment replaces the listener";
    EXPECT_EQ(second, 1);
}

TEST(Shell, SoundsKeepTheFirstPresetOfEachType) {
    GameFixture f(false);
    // Mono, 2205 samples at 22050 Hz: a tenth of a second of a constant level, built in memory so
    // the test needs no sound file.
    auto clip = [](const char* name) { return AudioClip::Create(name, std::vector<int16_t>(2205, 1000), 1, 22050); };
    GameObject* o = GameObject::Create("Sounds");
    {
        // The components are added and the presets set inside this scope; Sounds::Instance() is
        // used only after it has closed.
        Scene::BuildScope build(f.h.GetScene());
        o->AddComponent<AudioSource>();
        Sounds* s = o->AddComponent<Sounds>();
        s->SetPresets({{Sounds::SoundType::PlayerDead, {clip("a")}}, {Sounds::SoundType::PlayerDead, {clip("b")}}});
    }
    std::string logged;
    // The listener writes into a local, so the previous one, returned here, must be put back
    // before the test ends. Each line overwrites the last, and the view is copied into a string.
    auto old = Log::SetListener([&](Log::Level, std::string_view line) { logged = line; });
    Sounds::Instance()->PlaySound(Sounds::SoundType::PlayerDead, 1.0f);
    EXPECT_TRUE(logged.empty());
    Sounds::Instance()->PlaySound(Sounds::SoundType::RouletteClick, 1.0f);
    Log::SetListener(old);
    EXPECT_NE(logged.find("no clip"), std::string::npos) << "a type without clips is reported";
}

TEST(Shell, TheMenuAndEachMapLoopTheirOwnQuietMusicBed) {
    GameFixture f;
    MusicBed* music = MusicBed::Instance();
    ASSERT_NE(music, nullptr);
    AudioSource* source = music->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    auto loops = [&](const std::string& clip) {
        EXPECT_EQ(music->Playing(), clip);
        EXPECT_TRUE(source->isPlaying() && source->loop && source->clip) << clip;
        EXPECT_EQ(source->spatialBlend, 0.0f);
        EXPECT_LE(source->volume, 0.3f) << "a bed sits under the action";
    };
    loops(MusicBed::MenuClip());
    // A set drops duplicates, so two maps sharing a bed would leave it smaller. The 11 expected
    // below is the menu's bed plus ten different map beds.
    std::set<std::string> beds{MusicBed::MenuClip()};
    Map& host = *Map::Instance();
    for (MapType map : PlayableMaps) {
        SCOPED_TRACE(MapTypeName(map));
        ASSERT_NE(host.LoadMap(map), nullptr);
        f.h.Step();
        loops(MusicBed::MapClip(map));
        beds.insert(MusicBed::MapClip(map));
    }
    EXPECT_EQ(MusicBed::MapClip(MapType::BigCity_Mission), MusicBed::MapClip(MapType::BigCity));
    EXPECT_GE(beds.size(), 11u) << "the menu and every map have their own bed";
    // The last map's bed is still playing here, so the check below shows that opening the menu
    // switches the music back.
    f.Menu().Show();
    f.h.Step();
    loops(MusicBed::MenuClip());
    // A name without a clip silences the bed and is no error.
    music->Play("Sounds/Music/NoSuchBed");
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(music->Playing(), "");
}

TEST(Shell, AMenuButtonClicksUnderTheFinger) {
    GameFixture f;
    ui::Button* first = nullptr;
    for (ui::Button* b : f.Menu().GetGameObject()->GetComponentsInChildren<ui::Button>())
        if (!first && b->GetGameObject()->ActiveInHierarchy() && b->IsInteractable()) first = b;
    ASSERT_NE(first, nullptr) << "the menu shows a button";
    int pressed = 0;
    first->onClick.Subscribe([&pressed] { ++pressed; });
    auto& audio = f.h.GetScene().System<AudioSystem>();
    // Counted just before the tap, so one-shots already sounding do not pass for the click. The
    // check asks for at least one more, as the button's action may play sounds of its own.
    const int sounding = audio.OneShotCount();
    ASSERT_TRUE(f.h.Tap(first, 1));
    EXPECT_EQ(pressed, 1) << "the tap reached the button";
    EXPECT_GE(audio.OneShotCount(), sounding + 1) << "and it clicked";
}

TEST(Shell, QuittingWritesTheSavedStateAtomically) {
    GameFixture f;
    // One lifetime helper: going to the background saves once, not once per helper.
    const int before = Saves::SavesWritten();
    f.h.GetEngine().Pause(true);
    EXPECT_EQ(Saves::SavesWritten() - before, 1);
    f.h.GetEngine().Focus(false);
    EXPECT_EQ(Saves::SavesWritten() - before, 2);
    // Changed after the pause and focus saves, so only the save made on quitting can carry 777 to
    // the disk.
    Saves::State().Coins = 777;
    f.h.GetEngine().DeliverQuit();
    EXPECT_EQ(Saves::SavesWritten() - before, 3);
    const std::filesystem::path dir(f.h.DataDir());
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json"));
    EXPECT_TRUE(std::filesystem::exists(dir / "data"));
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));
    // Drops the values held in memory, so the next read has to come from the file; a value that
    // was never written would give the default 0.
    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 777);
}

TEST(Shell, ReturningToTheMenuSavesWhatWasEarned) {
    GameFixture f;
    const std::filesystem::path data = std::filesystem::path(f.h.DataDir()) / "data";
    f.UI().SetGameStatus(StatusOfGame::RoundEnd);
    // Set in memory only. Nothing else in the test asks for a save, so reading 4321 back below
    // depends on Show() writing it.
    Saves::State().Coins = 4321;
    f.Menu().Show();
    EXPECT_TRUE(std::filesystem::exists(data));
    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 4321);
    EXPECT_EQ(f.UI().GameStatus(), StatusOfGame::RoundEnd) << "returning to the menu keeps the status";
}

// The menu offers only the sides that fit the chosen map: the giant titan is never offered
// on the low rooms of Backrooms, and asking for it there gives the human side.
TEST(Shell, TheMenuOffersOnlyTheSidesThatFitTheMap) {
    GameFixture f;
    MenuWindow& menu = f.Menu();
    ASSERT_TRUE(menu.Opened());
    // ASSERT_TRUE in a lambda returns from the lambda only: a failed tap is recorded and the test
    // goes on to its next check.
    auto tap = [&](ui::Button* b, int id) { ASSERT_TRUE(f.h.Tap(b, id)); };
    ui::Button* backrooms = nullptr;
    for (auto& item : menu.MapItems())
        if (item->Map() == MapType::Backrooms) backrooms = item->GetButton();
    tap(backrooms, 1);
    ASSERT_EQ(menu.SelectedMap, MapType::Backrooms);
    EXPECT_FALSE(menu.SideButton(PlayerType::SuperTitan)->GetGameObject()->ActiveSelf());
    // Called directly because the titan's button is hidden on this map and cannot be tapped; the
    // request must fall back to Human.
    menu.SelectPlayer(PlayerType::SuperTitan);
    EXPECT_EQ(menu.SelectedPlayer, PlayerType::Human) << "the titan does not fit there";
    menu.OpenPlayerPanel();
    f.h.Step();
    // An open quests window could take the tap meant for the side button, so it is hidden and a
    // frame is stepped first.
    if (f.UI().Windows().Quests->Opened()) f.UI().Windows().Quests->Hide();
    f.h.Step();
    tap(menu.SideButton(PlayerType::Nextbot), 3);
    EXPECT_EQ(menu.SelectedPlayer, PlayerType::Nextbot);
}

TEST(Shell, TheMenuSaysWhenProgressCannotBeSaved) {
    {
        GameFixture f;
        f.Menu().Show();
        ASSERT_NE(f.Menu().SaveNotice(), nullptr);
        EXPECT_EQ(f.Menu().SaveNotice()->GetText(), "");
    }
    // Built by hand further down, because the obstacle must be in the data folder before the game
    // first loads its state.
    GameFixture f(false);
    // Something in the way of prefs.json that cannot be read as a file.
    std::filesystem::create_directory(std::filesystem::path(f.h.DataDir()) / "prefs.json");
    PlayerPrefs::Reset();
    // The fixture's constructor has already used the preferences. Dropping them and the loaded
    // state makes Build read again and run into the directory.
    Saves::Unload();
    f.app = GameApp::Build(CommandLine{});
    f.h.Step();
    f.Menu().Show();
    EXPECT_NE(f.Menu().SaveNotice()->GetText().find("Progress cannot be saved: prefs.json cannot be read"), std::string::npos)
        << f.Menu().SaveNotice()->GetText();
    // The directory must still be there: a failed load or save may not replace what it could not
    // read.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(f.h.DataDir()) / "prefs.json"));
}

TEST(Shell, TheMenuSaysWhenASaveFailedUntilOneGoesThrough) {
    GameFixture f;
    f.Menu().Show();
    f.h.Step();
    ASSERT_EQ(f.Menu().SaveNotice()->GetText(), "");
    // The disk is full when the game is sent to the background: the notice shows at once.
    SetWriteFailureAfterBytesForTests(0);
    Saves::State().Coins += 5;
    f.h.GetEngine().Pause(true);
    f.h.GetEngine().Pause(false);
    f.h.Step();
    EXPECT_EQ(f.Menu().SaveNotice()->GetText(), "Progress could not be saved (No space left on device); the game keeps trying");
    SetWriteFailureAfterBytesForTests(-1);
    // No state changes before this second pause, so the notice clears because a save succeeded,
    // not because there was something new to store.
    f.h.GetEngine().Pause(true);
    f.h.GetEngine().Pause(false);
    f.h.Step();
    EXPECT_EQ(f.Menu().SaveNotice()->GetText(), "");
}
