// The live leaderboard and the scoreboard on a real match: rows joining while
// the match loads, the separator, re-sorting with ties, the two lists and their
// totals (the level's count of the round), and the reset at a new round.
#include "game/agents/IPlayer.h"
#include "game/match/Level.h"
#include "game/player/Player.h"
#include "game/shell/Map.h"
#include "game/ui/match/ScoreboardWindow.h"
#include "game/ui/menu/LeaderboardItem.h"
#include "game/ui/menu/LeaderboardWindow.h"
#include "game/ui/OutlinedText.h"
#include "game/agents/Nextbot.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/RespawnWindow.h"
#include "game/ui/MenuTestSupport.h"

using namespace menutest;

namespace {

// Starts a real match from the menu's own fields and gives the tests short ways to its two boards.
// Each test builds a Match, steps it until the HUD opens, writes scores straight into the
// participants' PlayerInfo and then reads the rows. Both boards show that same shared info, so a
// score is set once and looked for in either. The leaderboard is brought up to date by a step or
// by UpdateScore, while the scoreboard is opened again with Show after a change.
struct Match : GameScene {
    explicit Match(MapType map, PlayerType side = PlayerType::Human) {
        Menu().SelectedMap = map;
        Menu().SelectedPlayer = side;
        Menu().StartGame();
    }
    LeaderboardWindow& Board() { return *UI().Windows().Leaderboard.Get(); }
    ScoreboardWindow& Scores() { return *UI().Windows().Scoreboard.Get(); }
    void UntilPlaying() {
        // At most 1800 steps, so a match that fails to load ends in a failed assertion and not in
        // an endless loop. ASSERT_TRUE returns from the function it stands in, which is why this
        // helper has to be void.
        for (int i = 0; i < 60 * 30 && !UI().HudOpen(); ++i) h.Step();
        ASSERT_TRUE(UI().HudOpen());
    }
    // Keeps the scoreboard's own participant order. The tie checks rely on it: "earlier" and
    // "later" there mean the places in this list.
    std::vector<IPlayer*> Participants(PlayerType side) {
        std::vector<IPlayer*> out;
        for (IPlayer* p : Scores().Participants())
            if (p->PlayerType() == side) out.push_back(p);
        return out;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& row : Board().Rows()) out.push_back(row.info->Name);
        return out;
    }
    /// The child position of a row's object under the list.
    static int Position(const Component* c) { return c->GetTransform()->GetSiblingIndex(); }
};

}  // namespace

TEST(Leaderboard, RowsJoinOneByOneWhileLoadingThenSortWithTheSeparatorSeventh) {
    Match f(MapType::BigCity);
    std::vector<size_t> counts;
    bool loadingWaited = false;
    for (int i = 0; i < 60 * 30 && !f.UI().HudOpen(); ++i) {
        f.h.Step();
        // Notes a size only when it differs from the last one noted: sizes 0, 0, 1, 2, 2 leave 0,
        // 1, 2. The check for steps of exactly one then also catches a row that goes away.
        if (counts.empty() || counts.back() != f.Board().Rows().size()) counts.push_back(f.Board().Rows().size());
        if (!f.Board().PlayersLoaded() && f.UI().LoadingOpen()) loadingWaited = true;
    }
    ASSERT_TRUE(f.UI().HudOpen());
    EXPECT_TRUE(loadingWaited);
    EXPECT_TRUE(f.Board().PlayersLoaded());
    const std::vector<IPlayer*> humans = f.Participants(PlayerType::Human);
    ASSERT_EQ(f.Board().Rows().size(), humans.size()) << "every human of the map, the local one included";
    // With eight rows or more there is one below the separator and at least one past the visible
    // seven, so the position and visibility checks further down have something to test.
    ASSERT_GT(humans.size(), 7u);
    // Growth by one from 0 to n rows notes n + 1 sizes, and from 1 to n it notes n. Fewer than n
    // would mean that several rows came in the first step.
    ASSERT_GE(counts.size(), humans.size());
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i], counts[i - 1] + 1) << "one row at a time";
    EXPECT_EQ(f.Board().Rows().front().info, Player::Instance()->PlayerInfo()) << "the local player first";
    EXPECT_TRUE(f.Board().Rows().front().item->OutlineShown());
    ASSERT_NE(f.Board().Separator(), nullptr);
    EXPECT_EQ(Match::Position(f.Board().Separator()->GetTransform()), 6);

    // A score change re-sorts: the best first, the separator still the seventh child.
    IPlayer* last = nullptr;
    for (IPlayer* p : humans)
        if (p->PlayerInfo() == f.Board().Rows().back().info) last = p;
    ASSERT_NE(last, nullptr);
    last->PlayerInfo()->Score = 3;
    f.h.Step();
    EXPECT_EQ(f.Board().Rows().front().info, last->PlayerInfo());
    EXPECT_EQ(f.Board().Rows().front().item->ScoreText(), "3");
    EXPECT_EQ(Match::Position(f.Board().Rows().front().item.Get()), 0);
    // Rows count without the separator and child positions count with it: rows 0 to 5 sit at 0 to
    // 5, the separator at 6, and row 6 at 7.
    for (size_t i = 0; i < f.Board().Rows().size(); ++i)
        EXPECT_EQ(Match::Position(f.Board().Rows()[i].item.Get()), int(i < 6 ? i : i + 1));
    EXPECT_EQ(Match::Position(f.Board().Separator()->GetTransform()), 6);
    // Seven rows and the separator fill the eight places, so row 7 and those after it are
    // inactive.
    for (size_t i = 0; i < f.Board().Rows().size(); ++i)
        EXPECT_EQ(f.Board().Rows()[i].item->GetGameObject()->ActiveSelf(), i < 7) << "the list area holds 8 rows";

    // Two players tied on score change places at each re-sort.
    IPlayer* a = humans[1];
    IPlayer* b = humans[2];
    // With everyone else at 0, the two players at 9 must hold the first two rows, and either may
    // lead after the step.
    for (IPlayer* p : humans) p->PlayerInfo()->Score = 0;
    a->PlayerInfo()->Score = 9;
    b->PlayerInfo()->Score = 9;
    f.h.Step();
    const GamePlayerInfoRef firstBefore = f.Board().Rows()[0].info;
    ASSERT_TRUE(firstBefore == a->PlayerInfo() || firstBefore == b->PlayerInfo());
    // No step is taken between these reads, so the change comes from the UpdateScore call itself.
    // The first call puts the other player on top, the second brings the first one back.
    f.Board().UpdateScore(a);
    EXPECT_NE(f.Board().Rows()[0].info, firstBefore);
    f.Board().UpdateScore(b);
    EXPECT_EQ(f.Board().Rows()[0].info, firstBefore);

    // A rebuild for a new round leaves no stale rows.
    f.Board().LoadPlayers(true);
    f.h.Step();
    f.h.Step();
    EXPECT_TRUE(f.Board().PlayersLoaded());
    EXPECT_EQ(f.Board().Rows().size(), humans.size());
    f.h.Step();
    // Counts the item objects under the board and not the Rows list, so an old row still hanging
    // there would show. The argument takes in inactive items, needed because rows past the seventh
    // are hidden.
    EXPECT_EQ(f.Board().GetGameObject()->GetComponentsInChildren<LeaderboardItem>(true).size(), humans.size());
}

TEST(Leaderboard, FiveOrFewerRowsHaveNoSeparatorAndSandboxesHaveNoBoard) {
    {
        Match f(MapType::Labyrinth, PlayerType::Nextbot);
        f.UntilPlaying();
        const size_t rows = f.Board().Rows().size();
        ASSERT_GT(rows, 0u);
        // The row count is read from the match, so the test holds for either case: 5 rows expect
        // no separator, 6 expect one.
        EXPECT_EQ(f.Board().Separator() != nullptr, rows > 5) << rows << " rows";
    }
    for (MapType sandbox : {MapType::Sandbox, MapType::SandboxLonegrass}) {
        Match f(sandbox);
        f.h.Step();
        EXPECT_FALSE(f.Board().Opened());
        // Loading would hang if a board that stays closed never reported its players as loaded.
        EXPECT_TRUE(f.Board().PlayersLoaded()) << "loading does not wait for it";
        f.UntilPlaying();
        EXPECT_FALSE(f.Board().Opened());
        EXPECT_TRUE(f.Board().Rows().empty());
        f.Scores().Show();
        EXPECT_FALSE(f.Scores().Opened());
        f.Scores().ResetScore();
        EXPECT_TRUE(f.Scores().Humans().empty()) << "nothing to reset on a sandbox";
    }
}

TEST(Scoreboard, TwoListsByKillsWithTotalsAndTheReset) {
    Match f(MapType::BigCity);
    f.UntilPlaying();
    std::vector<IPlayer*> humans = f.Participants(PlayerType::Human);
    std::vector<IPlayer*> bots = f.Participants(PlayerType::Nextbot);
    ASSERT_GE(humans.size(), 3u);
    ASSERT_GE(bots.size(), 2u);
    // Clears everyone first, so that only the five scores set below count: 2 + 5 + 2 for the
    // humans and 4 + 5 for the nextbots, 9 each.
    for (IPlayer* p : f.Scores().Participants()) p->PlayerInfo()->Score = 0;
    // Humans 2, 5, 2 in the order found: 5, then the later 2, then the earlier 2.
    humans[0]->PlayerInfo()->Score = 2;
    humans[1]->PlayerInfo()->Score = 5;
    humans[2]->PlayerInfo()->Score = 2;
    bots[0]->PlayerInfo()->Score = 4;
    bots[1]->PlayerInfo()->Score = 5;
    f.Scores().Show();
    ASSERT_TRUE(f.Scores().Opened());
    const auto& listed = f.Scores().Humans();
    ASSERT_EQ(listed.size(), humans.size());
    EXPECT_EQ(listed[0].info, humans[1]->PlayerInfo());
    EXPECT_EQ(listed[1].info, humans[2]->PlayerInfo());
    EXPECT_EQ(listed[2].info, humans[0]->PlayerInfo());
    EXPECT_EQ(f.Scores().Nextbots().front().info, bots[1]->PlayerInfo());
    EXPECT_EQ(f.Scores().HumansTotal(), 9);
    EXPECT_EQ(f.Scores().NextbotsTotal(), 9);
    const Level* level = Map::Instance()->CurrentLevel();
    EXPECT_EQ(level->Book().CountSideScores().humans, 9) << "the board shows the level's count";
    EXPECT_EQ(level->Book().CountSideScores().nextbots, 9);
    // The local player's row is outlined, in its side's list.
    int outlined = 0;
    // Searching the human list is enough, as Match puts the player on the human side by default.
    for (const auto& e : listed) {
        if (e.item->OutlineShown()) {
            ++outlined;
            EXPECT_EQ(e.info, Player::Instance()->PlayerInfo());
        }
    }
    EXPECT_EQ(outlined, 1);
    f.Scores().Hide();

    // The remainder keeps the index valid with just three humans, where it wraps to 0. Whoever
    // gets the point, the total goes from 9 to 10.
    humans[3 % humans.size()]->PlayerInfo()->Score += 1;
    f.Scores().Show();
    EXPECT_EQ(f.Scores().HumansTotal(), 10);
    EXPECT_EQ(level->Book().CountSideScores().humans, 10);
    f.Scores().Hide();

    f.Scores().ResetScore();
    for (IPlayer* p : f.Scores().Participants())
        if (p->PlayerType() != PlayerType::SuperTitan) {
            EXPECT_EQ(p->PlayerInfo()->Score, 0);
        }
    // No step comes after ResetScore, so the reset itself has to refresh the leaderboard's texts.
    for (const auto& row : f.Board().Rows()) EXPECT_EQ(row.item->ScoreText(), "0") << "the leaderboard shows it at once";
}

namespace {

/// What a row's name is drawn on: the row's shown shades over a white scene (the worst
/// case for a light name: anything darker behind the row only adds contrast).
engine::Color RowBackground(const LeaderboardItem& row) {
    engine::Color back = engine::Color::White();
    // Each image is laid over the result of those before it, so the list has to run from the
    // lowest shade to the topmost.
    for (ui::Image* shade : row.GetGameObject()->GetComponentsInChildren<ui::Image>())
        back = Over(shade->color, back);
    return back;
}

}  // namespace

// The player dies with the clock running: the respawn window brings the scoreboard. Names in
// the darkest participant colours keep 4.5:1 on their rows (the marked row of the player
// too), and the board leaves the round clock in view at every screen shape.
TEST(Scoreboard, DarkNamesReadAndTheClockStaysInView) {
    Match f(MapType::BigCity);
    f.UntilPlaying();
    f.h.StepSeconds(6.0f);  // the countdown is over: the clock runs
    const engine::Color dark[] = {engine::Color(0, 0, 0), engine::Color::Bytes(20, 20, 90),
                                  engine::Color::Bytes(110, 0, 0), engine::Color::Bytes(0, 70, 0),
                                  engine::Color::Bytes(60, 0, 90)};
    int i = 0;
    // The colours go round in fives, so participants 0 and 5 are both black. They are set before
    // the scoreboard opens.
    for (IPlayer* p : f.Scores().Participants()) p->PlayerInfo()->Color = dark[i++ % 5];
    for (const auto& bot : Map::Instance()->CurrentLevel()->Nextbots) bot->GetGameObject()->SetActive(false);
    // Waits a little past the player's no-damage time, since the hit below has to count for the
    // respawn window to open.
    f.h.StepSeconds(Configuration::Data().PlayerNonDamageTime() + 0.1f);
    Player::Instance()->GetDamage(100000, nullptr);
    f.h.StepSeconds(2.5f);
    ASSERT_TRUE(f.UI().Windows().Respawn->Opened());
    ASSERT_TRUE(f.Scores().Opened());
    int rows = 0, marked = 0;
    for (const auto* list : {&f.Scores().Humans(), &f.Scores().Nextbots()})
        for (const auto& e : *list) {
            ++rows;
            marked += e.item->OutlineShown();
            // The row's first text is taken for the name, so putting another text before it in the
            // item would change what is measured.
            const auto* name = e.item->GetComponentsInChildren<ui::Text>().front();
            EXPECT_GE(ContrastRatio(name->color, RowBackground(*e.item.Get())), 4.5f) << e.info->Name;
        }
    // Guards the loop above, which would pass without checking anything if the lists were empty.
    EXPECT_GT(rows, 5);
    EXPECT_EQ(marked, 1);

    // The scoreboard's first child is measured as the board, so it has to stay first among the
    // children.
    GameObject* board = f.Scores().GetGameObject()->Children().front();
    ui::RectTransform* clock = nullptr;
    for (ui::RectTransform* rt : f.UI().Windows().Game->GetGameObject()->GetComponentsInChildren<ui::RectTransform>())
        if (rt->GetGameObject()->Name() == "RoundTimerPanel") clock = rt;
    ASSERT_NE(clock, nullptr);
    // Shapes from 4:3 (1440 x 1080) through 16:9 to about 2.33:1 (2520 x 1080). The first pair
    // names the type for the others.
    for (const auto& [w, hgt] : {std::pair{1280, 720}, {1440, 1080}, {2340, 1080}, {2520, 1080}}) {
        Screen::width = w;
        Screen::height = hgt;
        // The step lets the layout follow the new screen size before the rectangles are read.
        f.h.Step();
        ASSERT_TRUE(clock->GetGameObject()->ActiveInHierarchy()) << "the round goes on";
        const ui::Rect o = ui::Rect::Intersect(clock->ScreenRect(), board->GetComponent<ui::RectTransform>()->ScreenRect());
        // Both sides must be positive for an overlap: a board that only touches the clock's edge
        // gives a width or height of 0 and passes.
        EXPECT_FALSE(o.width > 0 && o.height > 0) << "the board covers the clock at " << w << "x" << hgt;
    }
}
