// The main menu: map tiles (every map open, none behind a video),
// the side a map fixes, the choice handed to the match, weapon and skin cycles,
// and the keyboard highlight.
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/match/MatchSummary.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/player/PlayerUi.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/menu/RouletteWindow.h"
#include "engine/platform/Platform.h"
#include "game/ui/menu/ProfileWindow.h"
#include "game/ui/MenuTestSupport.h"

using namespace menutest;

TEST(Menu, EveryMapOpensWithATapAndNoVideo) {
    GameScene f;
    EXPECT_EQ(f.Menu().SelectedMap, MapType::Labyrinth) << "the first map is chosen on showing";
    for (const ui::Text* t : f.Menu().GetGameObject()->GetComponentsInChildren<ui::Text>(true))
        EXPECT_TRUE(t->GetText() != "AD: PLAY" && t->GetText() != "1 MATCH") << "no tile asks for a video";
    ASSERT_EQ(f.Menu().MapItems().size(), Configuration::Data().Maps().size());
    for (const auto& ref : f.Menu().MapItems()) {
        MapItem* tile = ref.Get();
        SCOPED_TRACE(EnumName(tile->Map()));
        EXPECT_FALSE(tile->IsLocked());
        f.Tap(tile->GetButton());
        EXPECT_EQ(AdManager::Instance()->Counts().requested, 0) << "a tile never starts a video";
        EXPECT_EQ(f.Menu().SelectedMap, tile->Map());
        EXPECT_TRUE(tile->IsOn());
        for (const auto& other : f.Menu().MapItems())
            EXPECT_EQ(other->IsOn(), other.Get() == tile) << "one tile on at a time";
    }
}

TEST(Menu, MapsThatFixTheSideSayItAndShowOnlyThatSide) {
    struct Case {
        MapType map;
        PlayerType forced;  // None: the player chooses between human and nextbot
    };
    const Case cases[] = {
        {MapType::Labyrinth, PlayerType::None},     {MapType::Construct, PlayerType::None},
        {MapType::Sandbox, PlayerType::Human},      {MapType::SandboxLonegrass, PlayerType::Human},
        {MapType::Lloydminster_Mission, PlayerType::Human}, {MapType::BigCity_Mission, PlayerType::SuperTitan},
    };
    GameScene f;
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.map));
        f.Menu().SelectedPlayer = PlayerType::Nextbot;
        f.Tap(f.Tile(c.map)->GetButton());
        ASSERT_EQ(f.Menu().SelectedMap, c.map);
        for (PlayerType side : {PlayerType::Human, PlayerType::Nextbot, PlayerType::SuperTitan}) {
            const bool shown = c.forced == PlayerType::None ? side != PlayerType::SuperTitan : side == c.forced;
            EXPECT_EQ(f.Side(side)->GetGameObject()->ActiveSelf(), shown) << EnumName(side);
        }
        if (c.forced != PlayerType::None) {
            EXPECT_EQ(f.Menu().SelectedPlayer, c.forced);
            EXPECT_TRUE(f.Side(c.forced)->IsOn());
            EXPECT_NE(f.Menu().SideNote().find(Configuration::Data().GetPlayerInfo(c.forced).Name), std::string::npos);
        } else {
            EXPECT_EQ(f.Menu().SelectedPlayer, PlayerType::Nextbot) << "an open choice is kept";
            EXPECT_EQ(f.Menu().SideNote(), "");
        }
    }
}

TEST(Menu, PlayOnAMissionMapStartsAtOnceWithoutThePlayerPanel) {
    for (MapType mission : {MapType::Lloydminster_Mission, MapType::BigCity_Mission}) {
        SCOPED_TRACE(EnumName(mission));
        // A new scene for each mission, since PLAY closes the menu and starts loading.
        GameScene f;
        f.Tap(f.Tile(mission)->GetButton());
        f.Tap(f.ButtonLabelled("PLAY"));
        EXPECT_FALSE(f.UI().Windows().Quests->Opened()) << "no panel, no quests over it";
        EXPECT_FALSE(f.Menu().Opened());
        EXPECT_FALSE(f.Menu().PlayerPanelOpened());
        EXPECT_TRUE(f.UI().LoadingOpen());
        EXPECT_EQ(CurrentSelection().map, mission);
    }
}

// A mission is played on the side it sets: the titan's mission, reached by its tile and
// PLAY or straight from the command line, puts the titan on the map with its HUD (FIRE, no
// AIM) and its launcher in hand, and the match report says so; the other mission a human.
TEST(Menu, AMissionIsPlayedOnTheSideItSets) {
    struct Case {
        MapType map;
        PlayerType side;
        bool commandLine;
    };
    for (const Case& c : {Case{MapType::Lloydminster_Mission, PlayerType::Human, false},
                          Case{MapType::BigCity_Mission, PlayerType::SuperTitan, false},
                          Case{MapType::BigCity_Mission, PlayerType::SuperTitan, true}}) {
        SCOPED_TRACE(EnumName(c.map) + (c.commandLine ? " from the command line" : " from the menu"));
        CommandLine line;
        if (c.commandLine) {
            line.map = EnumName(c.map);
            line.side = EnumName(c.side);
        }
        GameScene f(1920, 1080, line);
        if (!c.commandLine) {
            f.Tap(f.Tile(c.map)->GetButton());
            f.Tap(f.ButtonLabelled("PLAY"));
        }
        for (int i = 0; i < 60 * 30 && !f.UI().HudOpen(); ++i) f.h.Step();
        f.h.StepSeconds(1.5f);  // the start weapon comes half a second after the HUD, the titan's a second
        Player* p = Player::Instance();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->PlayerType(), c.side);
        GameWindow* hud = f.UI().Windows().Game.Get();
        ASSERT_NE(hud, nullptr);
        EXPECT_TRUE(hud->FireButton()->GetGameObject()->ActiveInHierarchy());
        EXPECT_EQ(hud->AimButton()->GetGameObject()->ActiveInHierarchy(), c.side == PlayerType::Human);
        if (c.side == PlayerType::SuperTitan) {
            EXPECT_EQ(p->CharacterCore()->CurrentWeaponId(), WeaponIndexOf(LootType::Weapon_2)) << "the launcher";
        }
        EXPECT_EQ(MatchSummaryJson()["player"].value("side", ""), EnumName(c.side));
    }
}

TEST(Menu, TheChoiceOfMapSideAndWeaponIsHandedToTheMatch) {
    {
        // Each match gets its own block so that the first scene's destructor has reset the global
        // state before the second scene is built.
        GameScene f;
        f.Tap(f.Tile(MapType::BigCity)->GetButton());
        f.Tap(f.ButtonLabelled("PLAY"));
        ASSERT_TRUE(f.Menu().PlayerPanelOpened());
        EXPECT_FALSE(f.Menu().LobbyOpened());
        // The daily quests show over the panel on its first opening only.
        ASSERT_TRUE(f.UI().Windows().Quests->Opened());
        f.Tap(f.UI().Windows().Quests->GetGameObject()->GetComponentInChildren<ui::Button>());  // its BACK
        EXPECT_FALSE(f.UI().Windows().Quests->Opened());
        f.Tap(f.ButtonLabelled("BACK"));
        f.Tap(f.ButtonLabelled("PLAY"));
        EXPECT_FALSE(f.UI().Windows().Quests->Opened()) << "not a second time";
        EXPECT_TRUE(f.Side(PlayerType::Human)->IsOn()) << "the human side is marked";
        f.Tap(f.Side(PlayerType::Nextbot)->GetButton());
        EXPECT_TRUE(f.Side(PlayerType::Nextbot)->IsOn());
        EXPECT_FALSE(f.Side(PlayerType::Human)->IsOn());
        f.Tap(f.ButtonLabelled("START"));
        EXPECT_FALSE(f.Menu().Opened());
        EXPECT_TRUE(f.UI().LoadingOpen());
        const MatchSelection s = CurrentSelection();
        EXPECT_EQ(s.map, MapType::BigCity);
        EXPECT_EQ(s.side, PlayerType::Nextbot);
    }
    {
        // A human who chose no weapon starts with the standard weapon, never unarmed.
        GameScene f;
        f.Tap(f.Tile(MapType::DeDust2)->GetButton());
        f.OpenPlayerPanel();
        f.Tap(f.ButtonLabelled("START"));
        EXPECT_EQ(CurrentSelection().side, PlayerType::Human);
        // Waits at most 60 * 30 = 1800 steps and leaves as soon as the HUD opens. If it never
        // opens, the loop still ends and the checks below decide the result.
        for (int i = 0; i < 60 * 30 && !f.UI().HudOpen(); ++i) f.h.Step();
        f.h.StepSeconds(1.0f);
        ASSERT_NE(Player::Instance(), nullptr);
        EXPECT_EQ(Player::Instance()->CharacterCore()->CurrentWeaponId(), WeaponIndexOf(MenuWindow::kStandardWeapon))
            << "the standard weapon in hand";
    }
}

TEST(Menu, WeaponAndSkinCycles) {
    GameScene f;
    MenuWindow& menu = f.Menu();
    // Nothing owned: the arrows change nothing.
    menu.ChangeWeapon(true);
    EXPECT_EQ(Saves::State().PlayerSelectedWeapon, 20);
    menu.ChangePlayerSkin(false);
    EXPECT_EQ(Saves::State().HumanSelectedSkin, -1);
    // One weapon: the standard weapon and it, in turn, both ways.
    Saves::State().Data.Store.BoughtWeapons = {{LootType::Weapon_5, {}}};
    for (bool next : {true, false}) {
        menu.ChangeWeapon(next);
        EXPECT_EQ(menu.SelectedWeapon, LootType::Weapon_5);
        menu.ChangeWeapon(next);
        EXPECT_EQ(menu.SelectedWeapon, LootType::None);
        EXPECT_EQ(menu.StartingWeapon(), MenuWindow::kStandardWeapon);
    }
    // Skins: back from the default lands on the last owned; back from the first returns to the default.
    Saves::State().Data.Store.BoughtNextbotSkins.Skins = {3, 1, 4};
    menu.SelectPlayer(PlayerType::Nextbot);
    menu.ChangePlayerSkin(false);
    EXPECT_EQ(Saves::State().NextbotSelectedSkin, 2);
    Saves::State().NextbotSelectedSkin = 0;
    menu.ChangePlayerSkin(false);
    EXPECT_EQ(Saves::State().NextbotSelectedSkin, -1);
    for (int expected : {0, 1, 2, -1}) {
        menu.ChangePlayerSkin(true);
        EXPECT_EQ(Saves::State().NextbotSelectedSkin, expected);
    }
    EXPECT_EQ(Saves::State().HumanSelectedSkin, -1) << "each side keeps its own choice";
    // A skin id the configuration does not have shows the default picture instead of failing.
    Saves::State().Data.Store.BoughtNextbotSkins.Skins = {9999};
    menu.ChangePlayerSkin(true);
    EXPECT_EQ(Saves::State().NextbotSelectedSkin, 0);
}

// The highlight carries over from one part to the next, so the expected targets form a route:
// PLAY, BigCity_Mission, Deathmatch, then Backrooms. A change to the tile layout or to an earlier
// key shifts all that follows.
TEST(Menu, KeyboardMovesTheHighlightAndEnterPresses) {
    GameScene f;
    MenuWindow& menu = f.Menu();
    f.Key(KeyCode::RightArrow);
    ASSERT_NE(menu.Highlighted(), nullptr) << "the first key places the highlight";
    EXPECT_EQ(menu.Highlighted(), f.ButtonLabelled("PLAY"));
    f.Key(KeyCode::LeftArrow);
    EXPECT_EQ(menu.Highlighted(), f.Tile(MapType::BigCity_Mission)->GetButton()) << "left of PLAY, on its row";
    f.Key(KeyCode::UpArrow);
    EXPECT_EQ(menu.Highlighted(), f.Tile(MapType::Deathmatch)->GetButton());
    f.Key(KeyCode::Return);
    EXPECT_EQ(menu.SelectedMap, MapType::Deathmatch);
    // The gamepad: the stick steps once per push, the south button presses.
    Input::SetGamepadConnected(true);
    Input::FeedGamepadAxis(GamepadAxis::LeftX, -1.0f);
    // The stick stays pushed for three steps. A highlight that moved on every frame would go past
    // Backrooms, the tile next to Deathmatch; the return to zero then ends the push.
    f.h.Step();
    f.h.Step();
    f.h.Step();
    Input::FeedGamepadAxis(GamepadAxis::LeftX, 0.0f);
    f.h.Step();
    EXPECT_EQ(menu.Highlighted(), f.Tile(MapType::Backrooms)->GetButton()) << "one step for one push";
    Input::FeedGamepadButton(GamepadButton::South, true);
    f.h.Step();
    Input::FeedGamepadButton(GamepadButton::South, false);
    f.h.Step();
    EXPECT_EQ(menu.SelectedMap, MapType::Backrooms);
    Input::SetGamepadConnected(false);

    // Into the player panel and back; into the wheel and back.
    f.Key(KeyCode::DownArrow);
    // Where Down lands depends on the tile layout, so the loop moves right up to four times and
    // stops on PLAY. The assertion after it matters because Return presses whatever is
    // highlighted.
    for (int i = 0; i < 4 && menu.Highlighted() != f.ButtonLabelled("PLAY"); ++i) f.Key(KeyCode::RightArrow);
    ASSERT_EQ(menu.Highlighted(), f.ButtonLabelled("PLAY"));
    f.Key(KeyCode::Return);
    ASSERT_TRUE(menu.PlayerPanelOpened());
    ASSERT_TRUE(f.UI().Windows().Quests->Opened()) << "the first opening brings the quests";
    f.Key(KeyCode::Escape);
    EXPECT_FALSE(f.UI().Windows().Quests->Opened());
    EXPECT_TRUE(menu.PlayerPanelOpened()) << "one Escape closes only the window on top";
    f.Key(KeyCode::Escape);
    EXPECT_TRUE(menu.LobbyOpened());
    menu.ShowRoulette();
    f.h.Step();
    ASSERT_TRUE(f.UI().Windows().Roulette->Opened());
    f.Key(KeyCode::Escape);
    EXPECT_FALSE(f.UI().Windows().Roulette->Opened());
    EXPECT_NE(f.ButtonLabelled("PLAY"), nullptr) << "the menu's panels are back";
}

TEST(Menu, EverySponsorBreakShowsOneOfTheGeneratedFaces) {
    GameScene f;
    for (const char* placement : {"MapPlayForAds", "AddKills_Human", "AddKills_Nextbot", "GetFreeUntitled", "AddAmmo",
                                  "GetFreeGold", "Wheel", "Offer_1"}) {
        AdManager::Instance()->ShowRewardedVideo(placement);
        ASSERT_TRUE(f.Break()->Showing()) << placement;
        EXPECT_GE(f.Break()->FaceIndex(), 0) << placement;
        EXPECT_LT(f.Break()->FaceIndex(), 44) << placement;
        ASSERT_NE(f.Break()->FaceImage(), nullptr);
        const std::weak_ptr<engine::ui::UISprite> face = f.Break()->FaceImage()->sprite;
        EXPECT_FALSE(face.expired()) << placement << ": a face on the card";
        f.Tap(f.Break()->SkipButton());
        // Nothing keeps the picture once the break is over: a long session shows the faces
        // one after the other, and kept they would add up.
        EXPECT_TRUE(face.expired()) << placement;
    }
}

TEST(Menu, TheSocialButtonsReportTheirNetworkToTheQuests) {
    GameScene f;
    // Empty addresses: the browser is never started, the report still goes out.
    {
        // The file goes into the harness's data folder, which GameScene has made the game's own.
        // The enclosing block destroys the stream, so the text is flushed and the file closed
        // before a button is tapped.
        std::ofstream out(f.h.DataDir() + "/services.json");
        out << R"({"videoChannelUrl": "", "chatInviteUrl": "", "photoProfileUrl": ""})";
    }
    std::vector<std::pair<QuestType, int>> reports;
    // The handler keeps a reference to the local vector. GameScene's destructor clears the
    // handler, so it does not reach the next test.
    Actions::Quests::OnTaskComplete = [&reports](QuestType kind, const std::any& value) {
        // The pointer form of any_cast gives null for a wrong type instead of throwing. That case
        // is recorded as -1 and shows up as a failed comparison below.
        const SocialType* network = std::any_cast<SocialType>(&value);
        reports.emplace_back(kind, network ? int(*network) : -1);
    };
    const std::pair<const char*, SocialType> buttons[] = {
        {"VIDEOS", SocialType::YouTube}, {"CHAT", SocialType::Diskord}, {"PHOTOS", SocialType::Instagram}};
    for (const auto& [label, network] : buttons) {
        // Emptied before each tap, so the size check proves exactly one report for this button.
        reports.clear();
        f.Tap(f.ButtonLabelled(label));
        ASSERT_EQ(reports.size(), 1u) << label;
        EXPECT_EQ(reports[0].first, QuestType::SubcribeSocial) << label;
        EXPECT_EQ(reports[0].second, int(network)) << label;
    }
}

TEST(Menu, BackInTheLobbyOffersToQuitOnADesktopAndLeavesTheAppOnAPhone) {
    {
        GameScene f;
        MenuWindow& menu = f.Menu();
        // From the player panel back goes to the lobby first.
        f.OpenPlayerPanel();
        f.Key(KeyCode::Escape);
        EXPECT_TRUE(menu.LobbyOpened());
        EXPECT_FALSE(menu.QuitOfferOpened());
        // In the lobby: the offer. STAY or Escape again closes it; QUIT ends the game.
        f.Key(KeyCode::Escape);
        ASSERT_TRUE(menu.QuitOfferOpened());
        f.Tap(menu.StayButton());
        EXPECT_FALSE(menu.QuitOfferOpened());
        f.Key(KeyCode::Escape);
        ASSERT_TRUE(menu.QuitOfferOpened());
        f.Key(KeyCode::Escape);
        EXPECT_FALSE(menu.QuitOfferOpened());
        EXPECT_FALSE(f.h.GetEngine().QuitRequested());
        // A window over the menu takes its own back: no offer under it.
        f.Tap(menu.ProfileButton());
        f.Key(KeyCode::Escape);
        EXPECT_FALSE(menu.QuitOfferOpened());
        f.Tap(menu.Profile()->CloseButton());
        Input::FeedGamepadButton(GamepadButton::East, true);
        f.h.Step();
        Input::FeedGamepadButton(GamepadButton::East, false);
        f.h.Step();
        ASSERT_TRUE(menu.QuitOfferOpened()) << "the pad's east button is back too";
        f.Tap(menu.QuitButton());
        EXPECT_TRUE(f.h.GetEngine().QuitRequested());
    }
    {
        // A phone's back key (Escape to the game) leaves at once, with nothing asked.
        Platform::SetKindForTests(Platform::DeviceKind::Phone);
        GameScene f;
        f.Key(KeyCode::Escape);
        EXPECT_FALSE(f.Menu().QuitOfferOpened());
        EXPECT_TRUE(f.h.GetEngine().QuitRequested());
        Platform::SetKindForTests(std::nullopt);
    }
}

TEST(Menu, TheAddScoreVideoGivesTheSideTwentyPointsAndPaysARankAtOnce) {
    GameScene f;
    MenuWindow& menu = f.Menu();
    Saves::State().PlayerNextbotKills = 10;  // the first reward (150 gold) waits at 16
    f.Tap(f.Tile(MapType::BigCity)->GetButton());
    f.OpenPlayerPanel();
    f.Tap(f.Side(PlayerType::Nextbot)->GetButton());
    ASSERT_NE(menu.AddKillsButton(), nullptr);
    EXPECT_NE(menu.AddKillsButton()->GetComponentInChildren<ui::Text>()->GetText().find("VIDEO"), std::string::npos)
        << "the button says a video pays for it";
    EXPECT_EQ(menu.AddKillsIconHolder()->sprite, menu.AddNextbotKillsIcon());

    // Closed early: nothing.
    f.Tap(menu.AddKillsButton());
    ASSERT_TRUE(f.Break()->Showing());
    EXPECT_EQ(AdManager::Instance()->LastPlacement(), "AddKills_Nextbot");
    f.Tap(f.Break()->SkipButton());
    EXPECT_EQ(Saves::State().PlayerNextbotKills, 10);

    // Watched: +20 on the nextbot ladder, the rank reached is paid, the panel comes back as it was.
    f.Tap(menu.AddKillsButton());
    f.h.StepSeconds(SponsorBreak::kDurationSeconds + 0.2f);
    f.Tap(f.Break()->CloseButton());
    f.h.Step();
    EXPECT_EQ(Saves::State().PlayerNextbotKills, 30);
    EXPECT_EQ(Saves::State().PlayerHumanKills, 0);
    EXPECT_EQ(Saves::State().Coins, 150);
    EXPECT_EQ(Saves::State().PlayerNextbotLastReward, 1);
    ASSERT_TRUE(menu.PlayerPanelOpened());
    EXPECT_EQ(menu.SelectedMap, MapType::BigCity);
    EXPECT_TRUE(f.Tile(MapType::BigCity)->IsOn());
    EXPECT_EQ(menu.SelectedPlayer, PlayerType::Nextbot);
    EXPECT_TRUE(f.Side(PlayerType::Nextbot)->IsOn());
    EXPECT_EQ(menu.RankScoreLabel()->GetText(), "14/22");

    // The human side's button adds to the human ladder.
    f.Tap(f.Side(PlayerType::Human)->GetButton());
    EXPECT_EQ(menu.AddKillsIconHolder()->sprite, menu.AddHumanKillsIcon());
    f.Tap(menu.AddKillsButton());
    EXPECT_EQ(AdManager::Instance()->LastPlacement(), "AddKills_Human");
    f.h.StepSeconds(SponsorBreak::kDurationSeconds + 0.2f);
    f.Tap(f.Break()->CloseButton());
    EXPECT_EQ(Saves::State().PlayerHumanKills, 20);
    EXPECT_EQ(Saves::State().PlayerNextbotKills, 30);
}
