// The configuration asset: it loads, every cross-reference the game relies on
// holds, broken fields are named, and the lookups behave.
#include <gtest/gtest.h>
#include <filesystem>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/testing/Harness.h"
#include "game/data/Configuration.h"
#include "game/player/Movement.h"
#include "game/player/weapons/WeaponTunables.h"

using namespace game;
using nlohmann::json;

namespace {

// Points at the asset in the source tree through a compiled-in path, so the tests read the same
// file whatever folder they are started from.
const std::string kAsset = std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json";

// Reads and parses the file again on each call, so a test can edit its own document without
// changing what the next one sees. This goes through the JSON library alone, not the game's
// loader; malformed JSON would throw here.
json AssetJson() {
    std::ifstream in(kAsset);
    std::stringstream s;
    s << in.rdbuf();
    return json::parse(s.str());
}

// Sends an edited document through the game's own text loader, so every rule of the loader applies
// to it. The expectation is not fatal and the data is returned either way, which is why callers
// that go on to use it check the pointer first.
std::shared_ptr<const Configuration> LoadFrom(const json& doc) {
    ConfigurationLoadResult r = LoadConfigurationText(doc.dump(), "configuration.json");
    EXPECT_TRUE(r.Ok()) << r.error;
    return r.data;
}

// Loads the shipped file once, on first use, and shares that one read-only object between the
// tests. The expectation sits inside the static's initializer, so a failed load is reported only
// in the test that happens to call this first; tests that need different values build their own
// document with AssetJson and LoadFrom.
const Configuration& Asset() {
    static std::shared_ptr<const Configuration> c = [] {
        ConfigurationLoadResult r = LoadConfiguration(kAsset);
        EXPECT_TRUE(r.Ok()) << r.error;
        return r.data;
    }();
    // Relies on the loader handing back an object even when it fails;
    // ABadFileGivesTheDefaultsAndOneErrorNeverAHalfReadFile checks that.
    return *c;
}

}  // namespace

// Checks the shipped content table by table. Most sizes are lower bounds, so content can be added
// without touching the test, while the map count, the store tabs and the coverage of quest and
// building kinds are exact.
TEST(ConfigurationAsset, LoadsAndHoldsEveryCrossReference) {
    const Configuration& c = Asset();

    // Twelve playable maps, each with pictures named after its map type, and waves for each mission map.
    ASSERT_EQ(c.Maps().size(), 12u);
    std::set<MapType> seen;
    for (const auto& m : c.Maps()) {
        // insert gives false in its second member when the type is already in the set, so two
        // entries for the same map fail here.
        EXPECT_TRUE(seen.insert(m.Type).second) << EnumName(m.Type);
        EXPECT_NE(m.Type, MapType::None);
        EXPECT_FALSE(m.Name.empty());
        // The picture paths are built from the enumerator's name: an entry of type Hotel must have
        // Textures/Maps/Map_Hotel and Textures/Maps/Preview_Hotel. Renaming an enumerator
        // therefore means renaming both pictures and their paths in the asset.
        EXPECT_EQ(m.Thumbnail, "Textures/Maps/Map_" + EnumName(m.Type));
        EXPECT_EQ(m.Preview, "Textures/Maps/Preview_" + EnumName(m.Type));
        if (IsMissionMap(m.Type)) {
            // Counts the matching entries instead of stopping at the first, so a duplicated
            // mission entry fails just as a missing one does.
            int entries = 0;
            for (const auto& ms : c.MissionsSettings())
                if (ms.MapType == m.Type) {
                    ++entries;
                    EXPECT_GE(ms.Waves.size(), 5u);
                }
            EXPECT_EQ(entries, 1) << EnumName(m.Type);
        }
    }
    for (PlayerType side : {PlayerType::Human, PlayerType::Nextbot, PlayerType::SuperTitan})
        EXPECT_EQ(c.GetPlayerInfo(side).Type, side);

    // Nextbot kinds: StoreId is the index; the sandbox's three ids exist; content paths follow the kind.
    ASSERT_GE(c.Nextbots().size(), 40u);
    for (size_t i = 0; i < c.Nextbots().size(); ++i) {
        const auto& n = c.Nextbots()[i];
        // The id doubles as the position in the list. Inserting or removing a kind in the middle
        // shifts all later ids along with their picture and sound paths, and the loader refuses a
        // file where the two differ.
        EXPECT_EQ(n.StoreId, int(i));
        EXPECT_EQ(n.Preview, "Textures/Nextbots/Nextbot_" + std::to_string(i));
        EXPECT_EQ(n.Sound, "Sounds/Nextbots/Nextbot_" + std::to_string(i));
        // The flag and the animation path must agree: an animated kind without a path fails, and
        // so does a still one that has a path.
        EXPECT_EQ(n.IsGIF, !n.IngameGif.empty());
    }
    // Ids are positions, so 39 needs a list of at least 40 kinds, the minimum asserted above.
    for (int id : {27, 38, 39}) EXPECT_LT(id, int(c.Nextbots().size()));
    int animated = 0, sold = 0;
    // The comma joins two sums in one loop body; each bool adds 0 or 1.
    for (const auto& n : c.Nextbots()) animated += n.IsGIF, sold += !n.OnlySandbox;
    EXPECT_GE(animated, 8);
    EXPECT_GE(sold, 30);
    EXPECT_FALSE(c.SkibidiToilets().empty());

    // Skin lists cover every id the game hands out; owned nextbot skin ids index the skin list.
    EXPECT_GE(c.GetPlayerSkins(PlayerType::Nextbot).size(), std::max<size_t>(35, c.Nextbots().size()));
    EXPECT_GE(c.GetPlayerSkins(PlayerType::Human).size(), 6u);

    // Rank ladders: 20+ steps, ascending, every reward kind, some unnamed steps, valid reward ids.
    for (PlayerType side : {PlayerType::Human, PlayerType::Nextbot}) {
        const auto& ranks = c.GetRanksInfo(side);
        ASSERT_GE(ranks.size(), 20u);
        std::set<RankRewardType> kinds;
        int unnamed = 0;
        for (size_t i = 0; i < ranks.size(); ++i) {
            kinds.insert(ranks[i].RewardType);
            unnamed += ranks[i].RankName.empty();
            // The first step has no predecessor to compare with. The comparison is strict, so two
            // steps with equal scores fail too.
            if (i) {
                EXPECT_GT(ranks[i].TargetScore, ranks[i - 1].TargetScore);
            }
            // For gold, the amount is carried in the description text and not in RewardId. stoi
            // throws when the text does not begin with a number, which also fails the test.
            if (ranks[i].RewardType == RankRewardType::Gold) {
                EXPECT_GT(std::stoi(ranks[i].RewardDescription), 0);
            }
            if (ranks[i].RewardType == RankRewardType::Skin) {
                // The cast to size_t turns a negative id into a huge number, so one comparison
                // rejects both ends: -1 fails as surely as an id past the last skin.
                EXPECT_LT(size_t(ranks[i].RewardId), c.GetPlayerSkins(side).size());
            }
        }
        for (auto k : {RankRewardType::Gold, RankRewardType::Map, RankRewardType::Skin, RankRewardType::Weapon})
            EXPECT_TRUE(kinds.count(k)) << EnumName(k);
        EXPECT_GT(unnamed, 0);
    }

    // Store: every tab, some ad-paid weapons, the named weapons, two skins where a second skin is dressed.
    std::set<StoreWeaponType> tabs;
    int adPaid = 0;
    for (const auto& w : c.GetStoreWeapons()) {
        tabs.insert(w.Type);
        adPaid += w.AdsCount > 0;
        EXPECT_EQ(w.Icon, "Textures/Icons/Weapon_" + EnumName(w.Weapon));
    }
    // The set holds distinct types, so this counts tabs in use and not weapons.
    // StoreWeaponType::None has the value 6, as ConfigurationEnums fixes, leaving 0 to 5 for the
    // six tabs.
    EXPECT_EQ(tabs.size(), 6u);
    EXPECT_GT(adPaid, 0);
    // Asking for a weapon the store lacks gives an empty record and not an error, so the returned
    // record's own Weapon field is compared with the type asked for.
    for (LootType t : {LootType::Weapon_11, LootType::Weapon_14, LootType::Weapon_15, LootType::Weapon_16,
                       LootType::Weapon_17, LootType::Weapon_18, LootType::Weapon_19})
        EXPECT_EQ(c.GetStoreWeapon(t).Weapon, t) << EnumName(t);
    for (LootType t : {LootType::Weapon_14, LootType::Weapon_17, LootType::Weapon_18, LootType::Weapon_19})
        EXPECT_GE(c.GetStoreWeapon(t).Skins.size(), 2u) << EnumName(t);

    // Quests: 12+ daily covering every kind, 3 endless.
    EXPECT_GE(c.QuestsCount(), 12);
    std::set<QuestType> questKinds;
    for (int i = 0; i < c.QuestsCount(); ++i) questKinds.insert(c.GetQuestInfo(i, false).Type);
    // EnumCount includes None, hence the minus one. The count alone would still pass if None stood
    // in for a missing kind, so the next check rules None out.
    EXPECT_EQ(questKinds.size(), size_t(EnumCount<QuestType>() - 1));
    EXPECT_FALSE(questKinds.count(QuestType::None));
    EXPECT_GE(c.GetQuestInfo(2, true).Id.size(), 1u);
    // An index past the end falls back to entry 0, so a non-empty Id does not prove that a third
    // endless quest exists. Only an Id different from the first entry's does.
    EXPECT_NE(c.GetQuestInfo(2, true).Id, c.GetQuestInfo(0, true).Id);

    // Sandbox catalogue: allies, cars, one piece per building kind.
    EXPECT_GE(c.Allies().size(), 4u);
    EXPECT_FALSE(c.Cars().empty());
    std::set<ConstructType> pieces;
    for (const auto& p : c.ConstructObjects()) pieces.insert(p.Type);
    // Same reckoning as for the quests: all kinds but None, with None excluded separately on the
    // next line.
    EXPECT_EQ(pieces.size(), size_t(EnumCount<ConstructType>() - 1));
    EXPECT_FALSE(pieces.count(ConstructType::None));

    // Missions: counted and timed waves, some rewriting health, size and speed.
    bool timed = false, counted = false, health = false, size = false, speed = false;
    for (const auto& m : c.MissionsSettings())
        for (const auto& w : m.Waves) {
            (w.Timer ? timed : counted) = true;
            // Health can be rewritten for a whole wave or for a single variant in it, and either
            // one satisfies the check; size and speed are looked for on variants only.
            health |= w.RewriteBotsHealth;
            for (const auto& v : w.NextBotsVariants) {
                health |= v.RewriteHealth;
                size |= v.RewriteSize;
                speed |= v.RewriteSpeed;
            }
        }
    // The flags gather over all missions together, so each feature has to appear somewhere in the
    // asset, not in every mission.
    EXPECT_TRUE(timed && counted && health && size && speed);

    // Invented names: at least 40, distinct, each with its colour.
    EXPECT_GE(c.LederboardNames().size(), 40u);
    // A set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(std::set<std::string>(c.LederboardNames().begin(), c.LederboardNames().end()).size(),
              c.LederboardNames().size());
    EXPECT_GT(c.RoundTime(), 0);
    EXPECT_GT(c.NextbotFollowSpeed(), c.NextbotDefaultSpeed());
    EXPECT_GT(c.HumanRunSpeed(), c.HumanDefaultSpeed());
}

// Applies one kind of damage at a time to an otherwise good document and checks that the load
// fails with a message leading to the broken field.
TEST(ConfigurationAsset, BrokenFieldIsNamed) {
    // breakIt edits the document in place. expected is only a part of the message, so a case may
    // leave out the file name or the end of the text when those are not its point.
    struct Case {
        const char* name;
        std::function<void(json&)> breakIt;
        const char* expected;
    };
    // Several values sit just past a limit. Erasing from position 27 leaves ids 0 to 26, so 27 is
    // the first sandbox id gone. The huge price is the largest unsigned 64-bit number, which would
    // become -1 if cut down to a signed int. 1e39 fits a double but exceeds the float maximum of
    // about 3.4e38, so a plain conversion would give infinity.
    const std::vector<Case> cases = {
        {"wrong type", [](json& j) { j["Nextbots"][3]["Price"] = "cheap"; },
         "configuration.json: Nextbots[3].Price: expected an integer"},
        {"missing table", [](json& j) { j.erase("StoreWeapons"); }, "configuration.json: StoreWeapons: missing"},
        {"unknown enumerator", [](json& j) { j["Maps"][1]["Type"] = "Atlantis"; },
         "configuration.json: Maps[1].Type: unknown name \"Atlantis\""},
        {"store id off its index", [](json& j) { j["Nextbots"][5]["StoreId"] = 7; },
         "configuration.json: Nextbots[5].StoreId: must equal the entry's index 5"},
        {"sandbox id gone", [](json& j) { j["Nextbots"].erase(j["Nextbots"].begin() + 27, j["Nextbots"].end()); },
         "needs a kind with StoreId 27"},
        {"too few colours", [](json& j) { j["LeaderboardColors"].erase(j["LeaderboardColors"].begin()); },
         "configuration.json: LeaderboardColors: needs at least as many colours"},
        {"mission map without waves", [](json& j) { j["MissionsSettings"].erase(j["MissionsSettings"].begin()); },
         "no entry for the mission map Lloydminster_Mission"},
        {"second skin missing", [](json& j) {
             // Keeps the first skin and drops the rest, so the list is still well formed and only
             // the rule of two skins is broken.
             for (auto& w : j["StoreWeapons"])
                 if (w["Weapon"] == "Weapon_17") w["Skins"] = json::array({w["Skins"][0]});
         }, "Weapon_17 needs at least 2 skins"},
        {"empty daily quests", [](json& j) { j["Quests"] = json::array(); }, "configuration.json: Quests: must not be empty"},
        {"mission toilet unknown", [](json& j) { j["MissionsSettings"][0]["Waves"][0]["NextBotsVariants"][0]["NextBotsVariant"] = 999; },
         "MissionsSettings[0].Waves[0].NextBotsVariants[0].NextBotsVariant: no SkibidiToilets entry has StoreId 999"},
        {"bad colour", [](json& j) { j["LeaderboardPlayerColor"] = json::array({1, 0, 0}); },
         "configuration.json: LeaderboardPlayerColor: expected a colour"},
        {"map reward id", [](json& j) {
             // Changes the first map reward it meets and stops. The id 3 is the smallest one above
             // the allowed 0, 1 and 2.
             for (auto& r : j["HumansRanks"])
                 if (r["RewardType"] == "Map") { r["RewardId"] = 3; break; }
         }, ".RewardId: a map reward needs 0, 1 or 2"},
        {"rank gap of zero", [](json& j) { j["NextbotsRanks"][4]["TargetScore"] = j["NextbotsRanks"][3]["TargetScore"]; },
         "configuration.json: NextbotsRanks[4].TargetScore: must be above the previous step's"},
        {"quest condition", [](json& j) { j["Quests"][1]["Data"] = json::object(); }, "Quests[1].Data.TargetType: missing"},
        // Numbers out of their range, never wrapped or turned into infinity.
        {"price past 64 bits", [](json& j) { j["StoreWeapons"][2]["Price"] = 18446744073709551615ull; },
         "configuration.json: StoreWeapons[2].Price: out of range 0..2147483647"},
        {"negative price", [](json& j) { j["Nextbots"][1]["Price"] = -5; }, "Nextbots[1].Price: out of range"},
        {"negative speed", [](json& j) { j["HumanRunSpeed"] = -3.5; }, "configuration.json: HumanRunSpeed: out of range"},
        {"infinite speed", [](json& j) { j["NextbotFollowSpeed"] = 1e39; }, "NextbotFollowSpeed: not a finite number"},
        {"sight past the chase's end", [](json& j) { j["Maps"][2]["NextbotDetectionRadius"] = 14; },
         "configuration.json: Maps[2].NextbotDetectionRadius: out of range"},
        {"no human sight", [](json& j) { j["HumanSearchRadius"] = 0; }, "HumanSearchRadius: out of range"},
        {"a map's chase of zero", [](json& j) { j["Maps"][0]["NextbotFollowSpeed"] = 0; }, "Maps[0].NextbotFollowSpeed: out of range"},
        {"round time of zero", [](json& j) { j["RoundTime"] = 0; }, "configuration.json: RoundTime: out of range 1.."},
        {"negative round time", [](json& j) { j["RoundTime"] = -60; }, "RoundTime: out of range"},
        {"negative mission speed",
         [](json& j) { j["MissionsSettings"][0]["Waves"][0]["NextBotsVariants"][0]["Speed"] = -1; },
         "MissionsSettings[0].Waves[0].NextBotsVariants[0].Speed: out of range"},
    };
    for (const auto& c : cases) {
        // A fresh document for each case keeps the damage from adding up; otherwise an earlier
        // case's error could hide the one under test.
        json doc = AssetJson();
        c.breakIt(doc);
        ConfigurationLoadResult r = LoadConfigurationText(doc.dump(), "configuration.json");
        EXPECT_FALSE(r.Ok()) << c.name;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.name << ": " << r.error;
    }
}

// A map's own balance values win on that map; elsewhere, and for a configuration that sets
// neither, the base values hold (8 and 10 m of sight when the file names none).
TEST(ConfigurationAsset, AMapsOwnBalanceWinsOnThatMapOnly) {
    json doc = AssetJson();
    // With the base radii gone from the file, the built-in 8 and 10 must show through. The two
    // base speeds stay in the file, which is why the other map's speeds are compared with the
    // getters that take no map.
    doc.erase("HumanSearchRadius");
    doc.erase("NextbotDetectionRadius");
    // Clears the maps' own values throughout, so whatever the shipped asset sets cannot disturb
    // the test and only the first map differs afterwards.
    for (json& m : doc["Maps"])
        for (const char* key : {"HumanSearchRadius", "NextbotDetectionRadius", "NextbotFollowSpeed", "HumanRunSpeed"}) m.erase(key);
    doc["Maps"][0]["NextbotFollowSpeed"] = 4.4;
    doc["Maps"][0]["HumanSearchRadius"] = 11.5;
    doc["Maps"][0]["NextbotDetectionRadius"] = 3.0;
    doc["Maps"][0]["HumanRunSpeed"] = 7.5;
    auto c = LoadFrom(doc);
    ASSERT_TRUE(c);
    const MapType own = c->Maps()[0].Type, other = c->Maps()[1].Type;
    EXPECT_FLOAT_EQ(c->NextbotFollowSpeed(own), 4.4f);
    EXPECT_FLOAT_EQ(c->HumanSearchRadius(own), 11.5f);
    EXPECT_FLOAT_EQ(c->NextbotDetectionRadius(own), 3.0f);
    EXPECT_FLOAT_EQ(c->HumanRunSpeed(own), 7.5f);
    EXPECT_FLOAT_EQ(c->NextbotFollowSpeed(other), c->NextbotFollowSpeed());
    EXPECT_FLOAT_EQ(c->HumanRunSpeed(other), c->HumanRunSpeed());
    EXPECT_FLOAT_EQ(c->HumanSearchRadius(other), 8.0f);
    EXPECT_FLOAT_EQ(c->NextbotDetectionRadius(other), 10.0f);
    EXPECT_FLOAT_EQ(c->HumanSearchRadius(MapType::None), 8.0f) << "a map without a preset";
}

TEST(ConfigurationAsset, DamagedOrMissingFileIsAnErrorNotACrash) {
    engine::Harness h;
    const std::string path = h.DataDir() + "/configuration.json";
    {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the loader opens the file. The text is 27 characters long and ends inside an
        // open array, so the error is expected at column 28, just past the end.
        std::ofstream(path) << "{\"JumpTime\": 1.0, \"Maps\": [";
    }
    ConfigurationLoadResult r = LoadConfiguration(path);
    EXPECT_FALSE(r.Ok());
    // rfind with position 0 can match only at the start, so this tests that the message begins
    // with the text; the parser's own details may follow.
    EXPECT_EQ(r.error.rfind("configuration.json: line 1, column 28: syntax error", 0), 0u) << r.error;
    // A syntax error further down names its line and column.
    {
        // In the third line the first comma after the 2 is column 16 and the stray second one is
        // column 17, the position the message must give.
        std::ofstream(path) << "{\n  \"JumpTime\": 1.0,\n  \"Maps\": [1, 2,, 3]\n}\n";
    }
    r = LoadConfiguration(path);
    EXPECT_EQ(r.error.rfind("configuration.json: line 3, column 17: syntax error", 0), 0u) << r.error;
    r = LoadConfiguration(h.DataDir() + "/nothing.json");
    EXPECT_FALSE(r.Ok());
    // An absent file is marked apart from one that is present but unusable, and its message must
    // not call it damaged.
    EXPECT_TRUE(r.missing);
    EXPECT_EQ(r.error.find("damaged"), std::string::npos) << r.error;
    // Something that cannot be read as a file is an I/O error, not damage.
    const std::string folder = h.DataDir() + "/folder.json";
    // A folder exists under the name, so missing must stay false even though nothing can be read
    // from it.
    std::filesystem::create_directories(folder);
    r = LoadConfiguration(folder);
    EXPECT_EQ(r.error, "folder.json: not a regular file");
    EXPECT_FALSE(r.missing);
    {
        // The brackets balance, so this is valid JSON syntax; it has to be refused for its depth.
        // A parser that recursed once per level could run out of stack on 100000 levels.
        std::ofstream(path) << std::string(100000, '[') << std::string(100000, ']');
    }
    r = LoadConfiguration(path);
    EXPECT_NE(r.error.find("nested deeper"), std::string::npos) << r.error;
}

// Covers three ways to fail: a bad value, an absent file and a truncated one. Each must give an
// error together with a complete default object, so a caller can go on using the result's data.
TEST(ConfigurationAsset, ABadFileGivesTheDefaultsAndOneErrorNeverAHalfReadFile) {
    engine::Harness h;
    const std::string path = h.DataDir() + "/configuration.json";
    json doc = AssetJson();
    doc["Nextbots"][2]["Price"] = "cheap";  // one bad field deep in a table
    doc["RoundTime"] = -1;                   // and a later one: the first is named
    std::ofstream(path) << doc.dump();
    std::ofstream(h.DataDir() + "/cut.json") << "{\"Maps\": [";
    for (const std::string& p : {path, h.DataDir() + "/absent.json", h.DataDir() + "/cut.json"}) {
        ConfigurationLoadResult r = LoadConfiguration(p);
        EXPECT_FALSE(r.Ok()) << p;
        // Fatal, unlike the check before it, because the following lines dereference the pointer.
        ASSERT_NE(r.data, nullptr) << p << ": the reader hands back usable data";
        // The Maps table in the edited document is intact, so finding it empty shows that one bad
        // field discards the whole file and not just its own table.
        EXPECT_TRUE(r.data->Maps().empty()) << p;
        EXPECT_TRUE(r.data->Nextbots().empty()) << p << ": nothing of the bad file is kept";
        // Compared with a default-constructed Configuration, so the test follows the default if it
        // changes. The file's own -1 must not come through.
        EXPECT_EQ(r.data->RoundTime(), Configuration().RoundTime()) << p;
    }
    // Compares the whole message, so the second fault, RoundTime, must not be mentioned either.
    EXPECT_EQ(LoadConfiguration(path).error, "configuration.json: Nextbots[2].Price: expected an integer");
}

TEST(ConfigurationLookups, ValueLookupsGiveEmptyRecordsAndSidesPickVariants) {
    const Configuration& c = Asset();
    const StoreWeaponPreset none = c.GetStoreWeapon(LootType::None);
    EXPECT_TRUE(none.Title.empty());
    EXPECT_TRUE(none.Skins.empty());
    EXPECT_EQ(none.Price, 0);
    EXPECT_EQ(c.GetMapInfo(MapType::None).Type, MapType::None);
    EXPECT_TRUE(c.GetMapInfo(MapType::None).Name.empty());
    EXPECT_TRUE(c.GetPlayerInfo(PlayerType::None).Name.empty());

    // Compares addresses, not contents: both sides must be given the very same list, so an entry's
    // index means the same skin for either. The rank ladders below are shared in the same way.
    EXPECT_EQ(&c.GetPlayerSkins(PlayerType::SuperTitan), &c.GetPlayerSkins(PlayerType::Nextbot));
    EXPECT_NE(&c.GetPlayerSkins(PlayerType::Human), &c.GetPlayerSkins(PlayerType::Nextbot));
    EXPECT_EQ(&c.GetRanksInfo(PlayerType::Nextbot), &c.GetRanksInfo(PlayerType::SuperTitan));
    EXPECT_NE(&c.GetRanksInfo(PlayerType::Human), &c.GetRanksInfo(PlayerType::Nextbot));
    // A side of None is treated like the nextbots here, not like the humans.
    EXPECT_EQ(c.GetDefaultPlayerSkin(PlayerType::None), c.GetDefaultPlayerSkin(PlayerType::Nextbot));
    EXPECT_NE(c.GetDefaultPlayerSkin(PlayerType::Human), c.GetDefaultPlayerSkin(PlayerType::Nextbot));
    // Only the alpha is compared, so selected and unselected must differ in opacity whatever their
    // hue.
    EXPECT_NE(c.GetPlayerSelectionColor(true).a, c.GetPlayerSelectionColor(false).a);

    EXPECT_EQ(Configuration::Formulas::GetWinReward(), 150);
    EXPECT_EQ(Configuration::Formulas::GetLoseReward(), 30);
    EXPECT_EQ(Configuration::Formulas::GetKillExperience(), 2);
}

TEST(ConfigurationLookups, QuestInfoFallsBackToTheFirstEntry) {
    json doc = AssetJson();
    // Cuts the list to entries 0 to 4, which makes 5 the first index out of range and 7 one well
    // past it.
    doc["Quests"].erase(doc["Quests"].begin() + 5, doc["Quests"].end());
    auto c = LoadFrom(doc);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->QuestsCount(), 5);
    EXPECT_EQ(c->GetQuestInfo(2, false).Id, doc["Quests"][2]["Id"]);
    EXPECT_EQ(c->GetQuestInfo(7, false).Id, doc["Quests"][0]["Id"]);
    EXPECT_EQ(c->GetQuestInfo(5, false).Id, doc["Quests"][0]["Id"]);
    // The endless list falls back to its own first entry, not to the first daily quest.
    EXPECT_EQ(c->GetQuestInfo(3, true).Id, doc["EndlessQuests"][0]["Id"]);
}

TEST(ConfigurationLookups, RespawnTimeDefaultsToFiveSeconds) {
    json doc = AssetJson();
    doc["NextbotRespawnTime"] = 7.5;
    EXPECT_FLOAT_EQ(LoadFrom(doc)->NextbotRespawnTime(), 7.5f);
    // The same document is loaded a second time without the key, so the 7.5 read before must not
    // linger and the built-in 5 seconds applies.
    doc.erase("NextbotRespawnTime");
    EXPECT_FLOAT_EQ(LoadFrom(doc)->NextbotRespawnTime(), 5.0f);
}

TEST(ConfigurationLookups, LeaderboardPlayersAreFreshAndShuffled) {
    engine::Harness h;
    const Configuration& c = Asset();
    auto a = c.GetLeaderboardPlayers();
    auto b = c.GetLeaderboardPlayers();
    ASSERT_EQ(a.size(), c.LederboardNames().size());
    ASSERT_EQ(b.size(), a.size());
    bool sameOrder = true;
    std::set<std::string> names;
    for (size_t i = 0; i < a.size(); ++i) {
        // Two calls must give separate objects, so scores written to one list do not show up in
        // another.
        EXPECT_NE(a[i].get(), b[i].get());
        EXPECT_EQ(a[i]->Score, 0);
        sameOrder &= a[i]->Name == b[i]->Name;
        names.insert(a[i]->Name);
    }
    // With at least 40 distinct names, two independent shuffles give the same order with a chance
    // of 1 in 40 factorial, so a failure here means the list was not shuffled.
    EXPECT_FALSE(sameOrder);
    // As many distinct names as entries, and as many entries as configured names: the shuffle
    // neither repeats a name nor loses one.
    EXPECT_EQ(names.size(), a.size());
    // Names and colours are shuffled independently: the pairing changes too.
    bool samePairs = true;
    // Looks up each name of the first list in the second and compares the colours. Had names and
    // colours been shuffled together as pairs, every match would agree and samePairs would stay
    // true; a single name with a changed colour is enough to clear it.
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            if (a[i]->Name == b[j]->Name) samePairs &= a[i]->Color.r == b[j]->Color.r && a[i]->Color.g == b[j]->Color.g;
    EXPECT_FALSE(samePairs);
}

TEST(ConfigurationEnums, NamesAndFixedValues) {
    // None sits in the middle of the loot values, before Weapon_20 at 21. It is neither zero nor
    // last, so a zeroed LootType does not mean None, and a loop that stops at None misses the
    // later entries.
    EXPECT_EQ(int(LootType::None), 20);
    EXPECT_EQ(int(LootType::Weapon_20), 21);
    EXPECT_EQ(int(LootType::Wings), 24);
    EXPECT_EQ(int(MapType::BigCity_Mission), 12);
    EXPECT_EQ(int(ConstructType::WoodTower), 15);
    EXPECT_EQ(int(QuestType::WatchAds), 11);
    EXPECT_EQ(int(StoreWeaponType::None), 6);
    EXPECT_EQ(int(StoreWeaponSkinType::Skin_9), 10);
    EXPECT_EQ(EnumName(LootType::None), "None");
    EXPECT_EQ(EnumName(LootType::Weapon_20), "Weapon_20");
    EXPECT_EQ(EnumName(MapType::Lloydminster_Mission), "Lloydminster_Mission");
    // A value without an enumerator gives its number as text, so a message built from it still
    // says something useful.
    EXPECT_EQ(EnumName(static_cast<MapType>(40)), "40");
    EXPECT_EQ(EnumParse<LootType>("Weapon_ControlledRocket"), LootType::Weapon_ControlledRocket);
    // Parsing is case-sensitive, and an unknown name gives an empty optional, not a default value.
    EXPECT_EQ(EnumParse<PlayerType>("human"), std::nullopt);
    // Walks the values from 0 to EnumCount - 1, so it needs them to be contiguous. Each name must
    // parse back to its own value, and exactly two maps may count as mission maps.
    for (int v = 0; v < EnumCount<MapType>(); ++v) {
        const auto m = static_cast<MapType>(v);
        EXPECT_EQ(EnumParse<MapType>(EnumName(m)), m);
        EXPECT_EQ(IsMissionMap(m), m == MapType::Lloydminster_Mission || m == MapType::BigCity_Mission);
    }
}

// Compares the configuration with the roster files that describe the content, so that an entry
// changed in one place only is noticed.
TEST(ConfigurationAsset, AgreesWithTheContentRosters) {
    const Configuration& c = Asset();
    auto roster = [](const char* name) {
        std::ifstream in(std::string(FLATFACE_SOURCE_DIR) + "/assets/content/" + name);
        return json::parse(in);
    };
    const json faces = roster("nextbots.json")["kinds"];
    // Fatal, since the loop below uses one index for both lists. They are compared by position, so
    // the order has to agree as well as the names.
    ASSERT_EQ(faces.size(), c.Nextbots().size());
    for (size_t i = 0; i < faces.size(); ++i) {
        EXPECT_EQ(faces[i]["name"], c.Nextbots()[i].Name) << i;
        EXPECT_EQ(faces[i]["animated"], c.Nextbots()[i].IsGIF) << i;
    }
    std::map<std::string, int> skinsPerWeapon;
    const json weapons = roster("weapons.json")["weapons"];
    for (const auto& w : weapons) skinsPerWeapon[w["name"].get<std::string>()] = w["skins"].get<int>();
    for (const auto& w : c.GetStoreWeapons()) {
        // Stops the test on an unknown weapon; otherwise the lookup on the next line would insert
        // the name with 0 skins and report a misleading count.
        ASSERT_TRUE(skinsPerWeapon.count(EnumName(w.Weapon))) << EnumName(w.Weapon);
        // The content may hold more skins than the store offers, but not fewer.
        EXPECT_LE(int(w.Skins.size()), skinsPerWeapon[EnumName(w.Weapon)]) << EnumName(w.Weapon);
    }
    const json bundles = roster("bundles.json")["bundles"];
    std::set<int> toilets, allies;
    for (const auto& t : bundles["toilets"]) toilets.insert(t["storeId"].get<int>());
    for (const auto& a : bundles["allies"]) allies.insert(a["storeId"].get<int>());
    // One direction only: each configured id needs content, while content without a configuration
    // entry is allowed. Cars are compared by number alone.
    for (const auto& t : c.SkibidiToilets()) EXPECT_TRUE(toilets.count(t.StoreId)) << t.StoreId;
    for (const auto& a : c.Allies()) EXPECT_TRUE(allies.count(a.StoreId)) << a.StoreId;
    EXPECT_EQ(c.Cars().size(), bundles["cars"].size());
    EXPECT_EQ(c.GetPlayerSkins(PlayerType::Human).size(), roster("skins.json")["Human"].size());
}

// The program alone in a folder, without the configuration beside it, started from a working
// folder without one: it stops before any window, naming every place it looked.
TEST(ConfigurationAsset, AMissingFileNamesEveryPathSearched) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder. Anything left there under the same name is removed before use.
    const fs::path scratch = fs::temp_directory_path() / ("flatface-no-config-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "bin");
    fs::create_directories(scratch / "work");
    // Copies the program away from the build folder, so that a search starting from its own
    // location finds no configuration nearby.
    fs::copy_file(fs::path(FLATFACE_BINARY_DIR) / "flatface", scratch / "bin" / "flatface");
    // The generated content is found (it is checked first); the configuration is not.
    const std::string cmd = "cd '" + (scratch / "work").string() + "' && ALSOFT_DRIVERS=null FLATFACE_ASSETS='" +
                            std::string(FLATFACE_BINARY_DIR) + "/assets' '" + (scratch / "bin" / "flatface").string() +
                            "' --headless --frames 1 --data-dir '" + (scratch / "data").string() + "' 2>'" +
                            (scratch / "err.txt").string() + "' >/dev/null";
    // Runs through the shell and gives back a wait status, not the exit code itself, so the status
    // has to be unpacked with the macros below.
    const int status = std::system(cmd.c_str());
    std::stringstream err;
    err << std::ifstream(scratch / "err.txt").rdbuf();
    const std::string error = err.str();
    // The error text is already in memory, so the folder can go before the checks and is removed
    // even when they fail.
    fs::remove_all(scratch);
    // Wants an orderly exit with code 1. A crash would reach the test through the shell as a
    // different code and so does not pass for the expected refusal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << error;
    EXPECT_NE(error.find("configuration.json: file not found; searched: "), std::string::npos) << error;
    for (const char* place : {"/work/assets/configuration.json", "/bin/assets/configuration.json"})
        EXPECT_NE(error.find(place), std::string::npos) << place << ": " << error;
    // The third place is the assets folder beside bin and work, and its path must appear written
    // out in full, without a "..".
    EXPECT_NE(error.find((scratch / "assets" / "configuration.json").string()), std::string::npos) << error;
}

// A human on open ground with a head start keeps it, on every map: running with the standard
// rifle or a pistol, the player outruns a chasing nextbot (deathmatch's bonus included), with a
// margin a bend in the way does not eat at once.
TEST(ConfigurationAsset, AHumanRunningWithTheRifleOrAPistolOutrunsAChasingNextbot) {
    // Fills the table that WeaponTunables::All reads below, so it has to come first. The file is
    // taken from the build folder, unlike the configuration, which comes from the source tree.
    ASSERT_TRUE(WeaponTunables::Load(std::string(FLATFACE_BINARY_DIR) + "/assets/weapons/weapons.json"));
    const float run = Movement{}.speedRunning;
    // Without maps the loop would check nothing and the test would pass.
    ASSERT_FALSE(Asset().Maps().empty());
    for (const MapInfoPreset& map : Asset().Maps()) {
        SCOPED_TRACE(map.Name);
        // The 0.1 is the deathmatch bonus. A map without a follow speed of its own uses the base
        // value here.
        const float chase = Asset().NextbotFollowSpeed(map.Type) + 0.1f;
        int checked = 0;
        for (const WeaponTunable& w : WeaponTunables::All()) {
            // Weapon_4: the standard rifle; Weapon_1, _6, _13: the pistols.
            if (w.name != "Weapon_4" && w.name != "Weapon_1" && w.name != "Weapon_6" && w.name != "Weapon_13") continue;
            // The weapon's multiplier scales the running speed, and the result must beat the
            // chaser by more than 15 percent. For a follow speed of 4.4 the chase is 4.5, so the
            // armed human has to run faster than 5.175.
            EXPECT_GT(run * w.multiplierMovementSpeed, chase * 1.15f) << w.name;
            ++checked;
        }
        // Catches a weapon renamed or dropped in the file, which the name filter above would
        // otherwise skip without a word.
        EXPECT_GE(checked, 4);  // the rifle and the three pistols
        // Computer humans flee at their run speed and outrun a chaser too.
        EXPECT_GT(Asset().HumanRunSpeed(map.Type), chase);
    }
}
