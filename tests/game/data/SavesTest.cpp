// The saved player state: first launch, the 1/0 rule, the document's shape,
// damaged files recovered from their backups, and writes that cannot lose data.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/testing/Harness.h"
#include "engine/core/Log.h"
#include "game/data/Analytics.h"
#include "game/data/Counters.h"
#include "game/data/DataDir.h"
#include "game/data/GameStatusHelper.h"
#include "game/data/JsonFile.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Saves.h"
#include "game/services/AnalyticsFile.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Reads a whole file without going through the save code, so tests can compare what is on disk. A
// file that cannot be opened gives an empty string, the same as an empty file, so existence needs
// its own check.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Plants content directly: no backup is made and no state in memory changes. The temporary stream
// closes at the end of the statement, so the text is on disk before the next line runs.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

/// A fresh game start over the harness's data folder; remembers logged error lines.
class SavesTest : public ::testing::Test {
protected:
    // The restart comes before the listener is set, so whatever it logs is not counted in the
    // errors and lines a test checks.
    void SetUp() override {
        Restart();
        engine::Log::SetListener([this](engine::Log::Level level, std::string_view line) {
            if (level == engine::Log::Level::Error) errors.emplace_back(line);
            lines.emplace_back(line);
        });
    }
    // The listener holds a pointer to this fixture and the write failure is global, so both are
    // cleared here, even when a failed ASSERT left the test early.
    void TearDown() override {
        engine::Log::SetListener(nullptr);
        SetWriteFailureAfterBytesForTests(-1);
        SetDataDir("");  // leave no state pointing at the folder the harness removes
    }
    /// What a new launch of the app does: forget memory, read the folder again.
    void Restart() {
        // Drops the state in memory without saving it, so changes made since the last save are
        // lost as in a crash. Nothing is loaded yet: a test can still plant files or preferences
        // before it calls EnsureLoaded.
        Saves::Unload();
        PlayerPrefs::Reset();
        Analytics::ResetForTests();
        SetDataDir(h.DataDir());
    }
    std::string File(const std::string& name) const { return h.DataDir() + "/" + name; }
    // Full paths of the copies set aside for one file, found by the prefix name + ".corrupt-", so
    // "data" matches neither data.bak nor prefs.json copies. Directory order is unspecified, which
    // is why callers check that the size is 1 before using element 0.
    std::vector<std::string> CorruptCopies(const std::string& name) const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(h.DataDir()))
            if (e.path().filename().string().rfind(name + ".corrupt-", 0) == 0) out.push_back(e.path().string());
        return out;
    }

    // Searches the lines of every level since the last clear, so it also finds notices that are
    // not errors.
    bool Logged(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    /// Coins and owned human skins, the two halves of a save.
    std::pair<int, std::vector<int>> Loaded() {
        // Unsaved changes are thrown away first. Coins are stored in prefs.json and skins in data,
        // so the pair shows whether two different saves were mixed.
        Restart();
        Saves::EnsureLoaded();
        return {Saves::State().Coins, Saves::State().Data.Store.BoughtHumanSkins.Skins};
    }
    // Loading comes first because a save made before any load does not write the state. Each
    // successful save turns the previous files into the backups, so calling this with 100 and then
    // 200 leaves 100 in the .bak files. A failed ASSERT here leaves only this helper; the calling
    // test goes on, marked as failed.
    void SaveState(int coins, std::vector<int> skins) {
        Saves::EnsureLoaded();
        Saves::State().Coins = coins;
        Saves::State().Data.Store.BoughtHumanSkins.Skins = std::move(skins);
        ASSERT_TRUE(Saves::Save());
    }

    // Owns the engine and the data folder. It is declared first and so destroyed last, after the
    // lists below and well after TearDown has let go of the folder.
    engine::Harness h;
    // Error lines are stored here and in lines as well; tests clear this list to count the errors
    // of a single step.
    std::vector<std::string> errors;
    std::vector<std::string> lines;
};

}  // namespace

// Loading alone must leave the folder without save files. The defaults are checked in memory
// first, then pausing is shown to create both files, and a restart reads the same values back.
TEST_F(SavesTest, FirstLaunchDefaultsAndNothingWrittenUntilPause) {
    Saves::EnsureLoaded();
    EXPECT_EQ(Saves::State().Coins, 0);
    EXPECT_EQ(Saves::State().Level, 0);
    EXPECT_EQ(Saves::State().PlayerSelectedWeapon, 20);
    EXPECT_EQ(Saves::State().HumanSelectedSkin, -1);
    EXPECT_EQ(Saves::State().NextbotSelectedSkin, -1);
    EXPECT_TRUE(Saves::State().Sounds);
    EXPECT_TRUE(Saves::State().Vibro);
    EXPECT_TRUE(Saves::State().FirstLaunch);
    EXPECT_FALSE(Saves::State().RateUsShown);
    EXPECT_FLOAT_EQ(Saves::State().CameraSensitivity, 0.19f);
    EXPECT_TRUE(std::regex_match(Saves::State().PlayerName, std::regex("PLAYER [0-9]{4}"))) << Saves::State().PlayerName;
    // "PLAYER " is seven characters long, so the number starts at index 7; the pattern above has
    // already ensured that four digits follow.
    const int number = std::stoi(Saves::State().PlayerName.substr(7));
    EXPECT_GE(number, 1111);
    EXPECT_LE(number, 9998);
    // The generated name is put into the preferences at load, so the next save stores it and later
    // launches keep it instead of drawing another.
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), Saves::State().PlayerName);
    EXPECT_EQ(Saves::State().Data.Version, "v04292023_a");
    EXPECT_TRUE(Saves::State().Data.Store.BoughtWeapons.empty());
    EXPECT_TRUE(GameStatusHelper::Created());
    EXPECT_FALSE(fs::exists(File("data")));
    EXPECT_FALSE(fs::exists(File("prefs.json")));

    // Resuming and gaining focus write nothing; pausing writes both files.
    h.GetEngine().Pause(false);
    // Gaining focus is checked before any save has happened, so a data file at this point could
    // only come from one of these two calls.
    h.GetEngine().Focus(true);
    EXPECT_FALSE(fs::exists(File("data")));
    Saves::State().Coins = 75;
    h.GetEngine().Pause(true);
    ASSERT_TRUE(fs::exists(File("data")));
    ASSERT_TRUE(fs::exists(File("prefs.json")));
    // The exact text fixes the member order, the compact form and the Generation of 1 for a first
    // save. The 75 coins do not appear because they go to prefs.json.
    EXPECT_EQ(ReadText(File("data")),
              R"({"Version":"v04292023_a","Store":{"BoughtWeapons":[],"BoughtHumanSkins":{"Skins":[]},"BoughtNextbotSkins":{"Skins":[]}},"Generation":1})");

    const std::string name = Saves::State().PlayerName;
    Restart();
    Saves::EnsureLoaded();
    EXPECT_EQ(Saves::State().Coins, 75);
    EXPECT_EQ(Saves::State().PlayerName, name);
}

// Both events must have finished writing when the call returns, since the file is read on the next
// line. The coins change from 5 to 6 in between, so the second check cannot pass on the first
// save's file.
TEST_F(SavesTest, FocusLossAndQuitSave) {
    Saves::EnsureLoaded();
    Saves::State().Coins = 5;
    h.GetEngine().Focus(false);
    EXPECT_EQ(nlohmann::json::parse(ReadText(File("prefs.json")))["ints"]["Coins"], 5);
    Saves::State().Coins = 6;
    h.GetEngine().DeliverQuit();
    EXPECT_EQ(nlohmann::json::parse(ReadText(File("prefs.json")))["ints"]["Coins"], 6);
}

// A stored 2 or -1 counts as false, not as "non-zero is true". The second half checks the way
// back: false is written as 0 and true as 1.
TEST_F(SavesTest, BooleansAreTrueOnlyWhenStoredAsOne) {
    struct Case { int stored; bool expected; };
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        Restart();
        // The keys must be set between the restart and EnsureLoaded, because the state takes its
        // values from the preferences at that moment.
        PlayerPrefs::SetInt("Sounds", c.stored);
        PlayerPrefs::SetInt("RateUsShown", c.stored);
        Saves::EnsureLoaded();
        EXPECT_EQ(Saves::State().Sounds, c.expected) << c.stored;
        EXPECT_EQ(Saves::State().RateUsShown, c.expected) << c.stored;
    }
    Saves::State().Vibro = false;
    Saves::State().FirstLaunch = true;
    Saves::Save();
    // The default of 7 tells a stored 0 from a key that was not written at all.
    EXPECT_EQ(PlayerPrefs::GetInt("Vibro", 7), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("FirstLaunch", 7), 1);
}

// Members left out of the document get defaults without being reported as errors, and the version
// tag found in the file is written back unchanged rather than replaced by the current one.
TEST_F(SavesTest, DocumentRoundTripsWithItsVersionTagAndFillsMissingMembers) {
    WriteText(File("data"),
              R"({"Version":"v01012020_z","Store":{"BoughtWeapons":[{"Type":15,"Skins":[1,3]},{"Skins":[2]}],)"
              R"("BoughtHumanSkins":{"Skins":[4,2]}}})");
    Saves::EnsureLoaded();
    EXPECT_EQ(Saves::State().Data.Version, "v01012020_z");
    ASSERT_EQ(Saves::State().Data.Store.BoughtWeapons.size(), 2u);
    EXPECT_EQ(Saves::State().Data.Store.BoughtWeapons[0].Type, LootType::Weapon_15);
    // The stored skin numbers are one higher than the numbers in the names: 1 is read as Skin_0
    // and 3 as Skin_2. Weapon types have no such shift, as 15 is read as Weapon_15.
    EXPECT_EQ(Saves::State().Data.Store.BoughtWeapons[0].Skins,
              (std::vector{StoreWeaponSkinType::Skin_0, StoreWeaponSkinType::Skin_2}));
    EXPECT_EQ(Saves::State().Data.Store.BoughtWeapons[1].Type, LootType::Weapon_5);  // a fresh entry's identity
    EXPECT_EQ(Saves::State().Data.Store.BoughtHumanSkins.Skins, (std::vector{4, 2}));
    EXPECT_TRUE(Saves::State().Data.Store.BoughtNextbotSkins.Skins.empty());

    Saves::State().Data.Store.BoughtNextbotSkins.Skins.push_back(27);
    ASSERT_TRUE(Saves::Save());
    auto doc = nlohmann::json::parse(ReadText(File("data")));
    EXPECT_EQ(doc["Version"], "v01012020_z");
    EXPECT_EQ(doc["Store"]["BoughtNextbotSkins"]["Skins"], nlohmann::json::array({27}));
    EXPECT_EQ(doc["Store"]["BoughtWeapons"][1]["Type"], 5);
    EXPECT_TRUE(errors.empty());
}

// Both files are damaged in the same way in each round, and each round must end with the first
// save (100 coins, skin 3) taken from the backups, with the damaged text preserved.
TEST_F(SavesTest, DamagedFilesAreMovedAsideAndTheBackupIsLoaded) {
    // Two good saves leave a backup holding the first.
    Saves::EnsureLoaded();
    Saves::State().Coins = 100;
    Saves::State().Data.Store.BoughtHumanSkins.Skins = {3};
    ASSERT_TRUE(Saves::Save());
    Saves::State().Coins = 200;
    Saves::State().Data.Store.BoughtHumanSkins.Skins = {3, 4};
    ASSERT_TRUE(Saves::Save());
    ASSERT_TRUE(fs::exists(File("data.bak")));
    ASSERT_TRUE(fs::exists(File("prefs.json.bak")));

    struct Case { const char* name; std::string text; };
    const std::string good = ReadText(File("data"));
    // The samples fail in different ways: two are not valid JSON, "[1, 2, 3]" is valid but has the
    // wrong top-level type, the 5000 brackets test extreme nesting, and the empty text is a file
    // of zero length.
    const std::vector<Case> damage = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"garbage", "\x01\x02 not json at all"},
        {"not an object", "[1, 2, 3]"},
        {"deep nesting", std::string(5000, '[') + std::string(5000, ']')},
        {"empty", ""},
    };
    for (const auto& c : damage) {
        // Copies from the previous round are removed, so the count of exactly one below belongs to
        // this case.
        for (const auto& f : CorruptCopies("data")) fs::remove(f);
        WriteText(File("data"), c.text);
        WriteText(File("prefs.json"), c.text);
        errors.clear();
        lines.clear();
        Restart();
        Saves::EnsureLoaded();
        // The backups hold the first save.
        EXPECT_EQ(Saves::State().Coins, 100) << c.name;
        EXPECT_EQ(Saves::State().Data.Store.BoughtHumanSkins.Skins, (std::vector{3})) << c.name;
        ASSERT_EQ(CorruptCopies("data").size(), 1u) << c.name;
        // The copy must hold the damaged text byte for byte, so nothing that might still be
        // recovered by hand is lost.
        EXPECT_EQ(ReadText(CorruptCopies("data")[0]), c.text) << c.name;
        EXPECT_EQ(CorruptCopies("prefs.json").size(), 1u) << c.name;
        ASSERT_EQ(errors.size(), 2u) << c.name;  // one line per damaged file
        EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
        EXPECT_TRUE(Logged("loaded the backup")) << c.name;
        for (const auto& f : CorruptCopies("prefs.json")) fs::remove(f);
        // Put the good current files back for the next case.
        WriteText(File("data"), good);
    }
}

// With no backup to fall back on, both files count as damaged, one because it is cut off and the
// other because its top level is an array. Each is set aside, the defaults apply, and the next
// save and load work normally.
TEST_F(SavesTest, DamagedFileWithoutBackupStartsFresh) {
    WriteText(File("data"), "{\"Store\":");
    WriteText(File("prefs.json"), "[1,2,3]");
    Saves::EnsureLoaded();
    EXPECT_EQ(Saves::State().Coins, 0);
    EXPECT_EQ(Saves::State().Data.Version, "v04292023_a");
    EXPECT_EQ(CorruptCopies("data").size(), 1u);
    EXPECT_EQ(CorruptCopies("prefs.json").size(), 1u);
    EXPECT_EQ(errors.size(), 2u);
    // The game goes on and its next save is good.
    Saves::State().Coins = 9;
    ASSERT_TRUE(Saves::Save());
    Restart();
    Saves::EnsureLoaded();
    EXPECT_EQ(Saves::State().Coins, 9);
}

// A write that stops before its first byte or after ten must leave both main files exactly as they
// were. The state in memory keeps the change, so a later save can still store it.
TEST_F(SavesTest, InterruptedWriteKeepsThePreviousFile) {
    Saves::EnsureLoaded();
    Saves::State().Coins = 40;
    Saves::State().Data.Store.BoughtNextbotSkins.Skins = {1, 2};
    ASSERT_TRUE(Saves::Save());
    const std::string data = ReadText(File("data"));
    const std::string prefs = ReadText(File("prefs.json"));

    for (long cut : {0L, 10L}) {
        Saves::State().Coins = 41;
        Saves::State().Data.Store.BoughtNextbotSkins.Skins = {1, 2, 3};
        // The failure stays switched on until it is set to -1. It is switched off straight after
        // the save, before the checks.
        SetWriteFailureAfterBytesForTests(cut);
        errors.clear();
        EXPECT_FALSE(Saves::Save());
        SetWriteFailureAfterBytesForTests(-1);
        // The comparison is by content, not by existence: a main file opened for writing and then
        // cut short would still exist but differ here.
        EXPECT_EQ(ReadText(File("data")), data) << cut;
        EXPECT_EQ(ReadText(File("prefs.json")), prefs) << cut;
        EXPECT_FALSE(fs::exists(File("data.tmp")));
        EXPECT_FALSE(errors.empty());
    }
    // The change is still pending and goes out with the next good save.
    ASSERT_TRUE(Saves::Save());
    Restart();
    Saves::EnsureLoaded();
    EXPECT_EQ(Saves::State().Coins, 41);
    EXPECT_EQ(Saves::State().Data.Store.BoughtNextbotSkins.Skins, (std::vector{1, 2, 3}));
}

// A save without a loaded state reports success but must not write the defaults: otherwise the 500
// coins on disk would become 0. The second restart makes sure the value is read from the file and
// not from memory.
TEST_F(SavesTest, SaveBeforeLoadNeverOverwritesStoredProgress) {
    Saves::EnsureLoaded();
    Saves::State().Coins = 500;
    ASSERT_TRUE(Saves::Save());
    Restart();
    ASSERT_TRUE(Saves::Save());  // a safe point reached before anything read the state
    Restart();
    Saves::EnsureLoaded();
    EXPECT_EQ(Saves::State().Coins, 500);
}

// Values go out to disk and back, with quotes, a backslash, braces and a non-ASCII letter in the
// name. The long number is far beyond an int and is therefore kept as a string.
TEST_F(SavesTest, PreferenceStoreKeepsTypesAndOddStrings) {
    PlayerPrefs::SetInt("Map_BigCity_Opened", 1);
    PlayerPrefs::SetFloat("CameraSensitivity", 0.42f);
    PlayerPrefs::SetString("QuestsTimeToComplete", "638200000000000000");
    PlayerPrefs::SetString("PlayerName", "Zoë \"the\" \\ {0}");
    ASSERT_TRUE(PlayerPrefs::Save());
    // Drops the values in memory, so the reads below have to come from the file just written.
    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetInt("Map_BigCity_Opened"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CameraSensitivity"), 0.42f);
    EXPECT_EQ(PlayerPrefs::GetString("QuestsTimeToComplete"), "638200000000000000");
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Zoë \"the\" \\ {0}");
    // A key read as another type gives the default; a missing key too.
    EXPECT_EQ(PlayerPrefs::GetInt("CameraSensitivity", -3), -3);
    EXPECT_EQ(PlayerPrefs::GetString("Nope", "d"), "d");
    PlayerPrefs::DeleteKey("Map_BigCity_Opened");
    EXPECT_FALSE(PlayerPrefs::HasKey("Map_BigCity_Opened"));
    // The same reading straight from text (what fuzzers feed).
    EXPECT_FALSE(PlayerPrefs::LoadFromText("[1]"));
    // A text whose top level is not an object is refused, and the earlier keys are gone as well:
    // the store is left without them rather than keeping its old content.
    EXPECT_FALSE(PlayerPrefs::HasKey("CameraSensitivity"));
    EXPECT_TRUE(PlayerPrefs::LoadFromText(R"({"ints": {"A": 1, "B": "x"}, "strings": {"C": "c"}})"));
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 1);
    // The text as a whole is accepted, but a string among the ints is skipped. One wrong entry
    // does not make the load fail.
    EXPECT_FALSE(PlayerPrefs::HasKey("B"));
    EXPECT_EQ(PlayerPrefs::GetString("C"), "c");
}

// Damage to one file sends both halves back to the backup. With prefs.json broken, the data file
// still holds skins 3 and 4 from the second save, yet the result must be 100 coins with skin 3 and
// not a mix. A missing file is handled like a damaged one when a backup exists.
TEST_F(SavesTest, ARecoveryLastsOverTheNextLaunches) {
    SaveState(100, {3});
    SaveState(200, {3, 4});
    const std::string name = Saves::State().PlayerName;
    struct Case { const char* name; std::function<void()> harm; };
    const std::vector<Case> cases = {
        {"damaged prefs", [&] { WriteText(File("prefs.json"), "{\"ints\": {"); }},
        {"prefs gone", [&] { fs::remove(File("prefs.json")); }},
        {"damaged data", [&] { WriteText(File("data"), "\x01"); }},
        {"data gone", [&] { fs::remove(File("data")); }},
    };
    for (const auto& c : cases) {
        c.harm();
        // The launch after the damage takes the last complete save from the backups
        // and writes it back; every later launch finds it as the main files.
        for (int launch = 0; launch < 3; ++launch) {
            // Cleared for each launch: the first one may report the recovery, but later ones must
            // log no error, which shows that the recovered save was written back.
            errors.clear();
            const auto [coins, skins] = Loaded();
            EXPECT_EQ(coins, 100) << c.name << " launch " << launch;
            EXPECT_EQ(skins, (std::vector{3})) << c.name << " launch " << launch;
            EXPECT_EQ(Saves::State().PlayerName, name) << c.name;
            if (launch > 0) {
                EXPECT_TRUE(errors.empty()) << c.name << ": " << (errors.empty() ? "" : errors.front());
            }
            EXPECT_TRUE(fs::exists(File("prefs.json"))) << c.name;
            EXPECT_TRUE(fs::exists(File("data"))) << c.name;
        }
        // Put the first save back as both main files and backups for the next case.
        SaveState(100, {3});
        SaveState(200, {3, 4});
        for (const auto& f : CorruptCopies("prefs.json")) fs::remove(f);
        for (const auto& f : CorruptCopies("data")) fs::remove(f);
    }
}

// Keys and document are two files, so a save can stop between them. In the case {1, 10},
// prefs.json already holds 30 coins when data fails after ten bytes; the next launch must return
// 20 coins with skins 1 and 2, not 30 coins with the older skins.
TEST_F(SavesTest, ASaveIsOneUnitThroughFailedAndInterruptedWrites) {
    // okWrites: atomic writes that go through first (0: the keys fail, 1: the file
    // fails after the keys are on disk); bytes: where the failing write stops.
    struct Case { int okWrites; long bytes; };
    for (Case c : {Case{0, 0}, Case{0, 10}, Case{1, 0}, Case{1, 10}, Case{1, 100000}}) {
        // Empties the folder, so backups or set-aside copies from the previous case cannot supply
        // the values expected here.
        for (const auto& e : fs::directory_iterator(h.DataDir())) fs::remove_all(e.path());
        Restart();
        SaveState(10, {1});
        SaveState(20, {1, 2});
        Saves::State().Coins = 30;
        Saves::State().Data.Store.BoughtHumanSkins.Skins = {1, 2, 3};
        // The first argument is the byte count at which the failing write stops, the second the
        // number of writes let through before it.
        SetWriteFailureForTests(c.bytes, c.okWrites);
        const bool saved = Saves::Save();
        SetWriteFailureForTests(-1);
        const bool partial = c.bytes >= 100000;  // larger than either file: nothing fails
        EXPECT_EQ(saved, partial) << c.okWrites << "/" << c.bytes;
        // The game stops here (a crash has the same files on disk). The next launch
        // sees one save whole: the failed one never mixes with the one before.
        const auto [coins, skins] = Loaded();
        if (partial) {
            EXPECT_EQ(coins, 30);
            EXPECT_EQ(skins, (std::vector{1, 2, 3}));
            continue;
        }
        EXPECT_EQ(coins, 20) << c.okWrites << "/" << c.bytes;
        EXPECT_EQ(skins, (std::vector{1, 2})) << c.okWrites << "/" << c.bytes;
        // Failing twice in a row still leaves the last complete save.
        Saves::State().Coins = 40;
        Saves::State().Data.Store.BoughtHumanSkins.Skins = {9};
        SetWriteFailureForTests(c.bytes, c.okWrites);
        // The second failure must not push the last complete save out of the files a launch can
        // recover from: 20 coins have to come back once more.
        EXPECT_FALSE(Saves::Save());
        SetWriteFailureForTests(-1);
        const auto [coins2, skins2] = Loaded();
        EXPECT_EQ(coins2, 20) << c.okWrites << "/" << c.bytes;
        EXPECT_EQ(skins2, (std::vector{1, 2})) << c.okWrites << "/" << c.bytes;
        // And the next good save is found whole.
        SaveState(50, {5});
        const auto [coins3, skins3] = Loaded();
        EXPECT_EQ(coins3, 50);
        EXPECT_EQ(skins3, (std::vector{5}));
        // An interrupted save is not damage, so no file was set aside in any of the launches
        // above.
        EXPECT_TRUE(CorruptCopies("prefs.json").empty());
        EXPECT_TRUE(CorruptCopies("data").empty());
    }
}

// The entries are judged one at a time. Values of the wrong type or out of range fall back to a
// default or are dropped, their neighbours stay, and members this build does not know are carried
// through to the next save.
TEST_F(SavesTest, OneBadValueCostsOnlyThatValueAndNewerEntriesAreKept) {
    WriteText(File("prefs.json"), R"({"ints": {"Coins": 50, "Level": "three", "PlayerScore": 7},
        "floats": {"CameraSensitivity": 1e39}, "strings": {"PlayerName": "Ada", "Odd": 5},
        "achievements": {"first_blood": 1}})");
    WriteText(File("data"), R"({"Version":"v05012030_b","Store":{"BoughtWeapons":[{"Type":15,"Skins":[1,"x"]},)"
                            R"({"Type":99,"Skins":[0],"Level":3},{"Type":"big"},{"Type":4}],)"
                            R"("BoughtHumanSkins":{"Skins":[4,-2,2]},"BoughtNextbotSkins":"all","BoughtCars":[7]},"Theme":"dark"})");
    Saves::EnsureLoaded();
    EXPECT_EQ(Saves::State().Coins, 50);
    EXPECT_EQ(Saves::State().PlayerScore, 7);
    EXPECT_EQ(Saves::State().Level, 0);
    // 1e39 is a valid JSON number but larger than a float can hold, so the default applies.
    EXPECT_FLOAT_EQ(Saves::State().CameraSensitivity, 0.19f);
    EXPECT_EQ(Saves::State().PlayerName, "Ada");
    EXPECT_EQ(Saves::State().Data.Version, "v05012030_b");
    // Of the four stored entries, 15 and 4 are loaded. 99 is not a known weapon and "big" is not a
    // number, so the entry at index 1 in memory was at index 3 in the file.
    ASSERT_EQ(Saves::State().Data.Store.BoughtWeapons.size(), 2u);
    EXPECT_EQ(Saves::State().Data.Store.BoughtWeapons[0].Type, LootType::Weapon_15);
    EXPECT_EQ(Saves::State().Data.Store.BoughtWeapons[0].Skins, (std::vector{StoreWeaponSkinType::Skin_0}));
    EXPECT_EQ(Saves::State().Data.Store.BoughtWeapons[1].Type, LootType::Weapon_4);
    EXPECT_EQ(Saves::State().Data.Store.BoughtHumanSkins.Skins, (std::vector{4, 2}));
    EXPECT_TRUE(Saves::State().Data.Store.BoughtNextbotSkins.Skins.empty());
    // The files stay where they are, a copy of each as it was is kept aside, and one
    // line names each bad value (and one per file says it was repaired).
    ASSERT_EQ(CorruptCopies("prefs.json").size(), 1u);
    ASSERT_EQ(CorruptCopies("data").size(), 1u);
    EXPECT_NE(ReadText(CorruptCopies("data")[0]).find("\"Theme\":\"dark\""), std::string::npos);
    for (const char* part : {"ints.Level", "floats.CameraSensitivity", "strings.Odd", "BoughtWeapons[0].Skins[1]",
                             "BoughtWeapons[1].Type: unknown weapon 99", "BoughtWeapons[2].Type",
                             "BoughtHumanSkins.Skins[1]", "BoughtNextbotSkins"})
        EXPECT_TRUE(Logged(part)) << part;
    // Eight bad values are listed above, and one line for each of the two files makes ten.
    EXPECT_EQ(errors.size(), 10u);
    EXPECT_NE(Saves::Problem().find("Level"), std::string::npos) << Saves::Problem();

    // Written back, what a newer build stored is still there.
    ASSERT_TRUE(Saves::Save());
    const auto prefs = nlohmann::json::parse(ReadText(File("prefs.json")));
    EXPECT_EQ(prefs["achievements"], nlohmann::json({{"first_blood", 1}}));
    EXPECT_EQ(prefs["ints"]["Coins"], 50);
    const auto data = nlohmann::json::parse(ReadText(File("data")));
    EXPECT_EQ(data["Theme"], "dark");
    EXPECT_EQ(data["Store"]["BoughtCars"], nlohmann::json::array({7}));
    // The two loaded weapons come first and the unknown 99 is added after them with its extra
    // Level member intact. The "big" entry is gone for good.
    ASSERT_EQ(data["Store"]["BoughtWeapons"].size(), 3u);
    EXPECT_EQ(data["Store"]["BoughtWeapons"][2], nlohmann::json::parse(R"({"Type":99,"Skins":[0],"Level":3})"));
    errors.clear();
    Loaded();
    EXPECT_EQ(Saves::State().Data.Store.BoughtWeapons.size(), 2u);
    // The repaired files no longer contain the bad values. The unknown weapon is still mentioned
    // in the log but is not damage, so no new copy is made and the player sees no notice.
    EXPECT_EQ(errors.size(), 1u) << "only the unknown weapon is mentioned again";
    EXPECT_EQ(CorruptCopies("data").size(), 1u);
    EXPECT_TRUE(Saves::Problem().empty()) << Saves::Problem();
}

// The limits belong to each setting and not just to its type: -5 fits an int and -1e30 fits a
// float, yet both are refused. 2147483648 is one past the largest int, while 2147483647 in the
// last case is accepted as it is.
TEST_F(SavesTest, NumbersOutsideTheirRangeGiveTheDefault) {
    struct Case { const char* prefs; int coins; int weapon; int skin; float sensitivity; };
    for (Case c : {Case{R"({"ints":{"Coins":18446744073709551615}})", 0, 20, -1, 0.19f},
                   Case{R"({"ints":{"Coins":-5,"PlayerSelectedWeapon":999,"HumanSelectedSkin":-7}})", 0, 20, -1, 0.19f},
                   Case{R"({"ints":{"Coins":2147483648}})", 0, 20, -1, 0.19f},
                   Case{R"({"floats":{"CameraSensitivity":-1e30}})", 0, 20, -1, 0.19f},
                   Case{R"({"ints":{"Coins":2147483647,"PlayerSelectedWeapon":3},"floats":{"CameraSensitivity":2.5}})",
                        2147483647, 3, -1, 2.5f}}) {
        // With no backup in the folder, a refused value can only become the default; otherwise the
        // backup's value would be used.
        for (const auto& e : fs::directory_iterator(h.DataDir())) fs::remove_all(e.path());
        WriteText(File("prefs.json"), c.prefs);
        Restart();
        Saves::EnsureLoaded();
        EXPECT_EQ(Saves::State().Coins, c.coins) << c.prefs;
        EXPECT_EQ(Saves::State().PlayerSelectedWeapon, c.weapon) << c.prefs;
        EXPECT_EQ(Saves::State().HumanSelectedSkin, c.skin) << c.prefs;
        EXPECT_FLOAT_EQ(Saves::State().CameraSensitivity, c.sensitivity) << c.prefs;
    }
}

// An unreadable file may still hold good progress, so it must be neither set aside nor replaced.
// Saving is blocked for the whole session, data included although that file can be read, because
// writing one half would break up the stored save.
TEST_F(SavesTest, AnUnreadableFileIsLeftAloneAndNothingIsSaved) {
    SaveState(300, {6});
    // A file that cannot be read (here a folder in its place, as an I/O error would) is not damage.
    const std::string held = ReadText(File("data"));
    fs::rename(File("prefs.json"), File("prefs.kept"));
    fs::create_directory(File("prefs.json"));
    errors.clear();
    Restart();
    Saves::EnsureLoaded();
    EXPECT_TRUE(fs::is_directory(File("prefs.json")));
    EXPECT_TRUE(CorruptCopies("prefs.json").empty());
    EXPECT_TRUE(CorruptCopies("data").empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("prefs.json: cannot be read"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("damaged"), std::string::npos) << errors[0];
    EXPECT_NE(Saves::Problem().find("cannot be saved"), std::string::npos);
    // The session runs on without writing anything.
    Saves::State().Coins = 1;
    // The explicit save and the pause each count as a failed save, hence the + 2 below, but the
    // error is logged once and not per attempt.
    const int failed = Saves::SavesFailed();
    EXPECT_FALSE(Saves::Save());
    h.GetEngine().Pause(true);
    EXPECT_EQ(Saves::SavesFailed(), failed + 2);
    EXPECT_EQ(ReadText(File("data")), held);
    EXPECT_EQ(errors.size(), 1u) << "said once";

    // Once the file can be read again, the progress is all there.
    fs::remove(File("prefs.json"));
    fs::rename(File("prefs.kept"), File("prefs.json"));
    // The coin set to 1 during the blocked session is discarded by the reload; the 300 from before
    // the trouble comes back.
    const auto [coins, skins] = Loaded();
    EXPECT_EQ(coins, 300);
    EXPECT_EQ(skins, (std::vector{6}));
    EXPECT_TRUE(Saves::Problem().empty());
}

// When the folder itself is gone, the save fails with the system's own message. The word "damaged"
// would wrongly suggest that the stored content was at fault.
TEST_F(SavesTest, AMissingFolderIsAnErrorNotDamage) {
    SaveState(5, {});
    fs::remove_all(h.DataDir());
    errors.clear();
    Saves::State().Coins = 6;
    EXPECT_FALSE(Saves::Save());
    ASSERT_FALSE(errors.empty());
    for (const auto& e : errors) {
        EXPECT_EQ(e.find("damaged"), std::string::npos) << e;
        EXPECT_NE(e.find("No such file or directory"), std::string::npos) << e;
    }
    fs::create_directories(h.DataDir());
}

// Follows one full-disk episode from start to end: a good save, failures with a notice, then
// recovery. Log lines written meanwhile are left out of the file and summed up later, whereas
// analytics lines are kept in memory and written afterwards.
TEST_F(SavesTest, AFullDiskIsToldRetriedAndKeepsTheLogAndAnalyticsBack) {
    SaveState(10, {1});
    const std::string log = File("log.txt");
    ASSERT_TRUE(fs::exists(log));
    AnalyticsFile analytics("disk");
    analytics.Report("before", {});
    analytics.Flush();
    ASSERT_EQ(AnalyticsFile::ReadLines(analytics.Path()).size(), 1u);
    EXPECT_TRUE(Saves::Problem().empty());

    // The disk fills up: every save fails as a full disk's write does, at the safe points
    // the game reaches (a pause, the quit), and the player is told.
    SetWriteFailureAfterBytesForTests(0);
    Saves::State().Coins = 20;
    Saves::State().Data.Store.BoughtHumanSkins.Skins = {1, 2};
    EXPECT_FALSE(Saves::Save());
    EXPECT_TRUE(Saves::OutOfSpace());
    EXPECT_NE(Saves::Problem().find("Progress could not be saved (No space left on device)"), std::string::npos)
        << Saves::Problem();
    // Measured after the failed save, so what had been logged up to then is part of the baseline
    // and any later growth shows up.
    const auto logSize = fs::file_size(log);
    const int failed = Saves::SavesFailed();
    h.GetEngine().Pause(true);
    h.GetEngine().Pause(false);
    // Pausing tries to save and resuming does not, so the two calls add one failure.
    EXPECT_EQ(Saves::SavesFailed(), failed + 1) << "tried again at the safe point";
    // Meanwhile neither the log nor the analytics file takes any of the space.
    engine::Log::Info("a line while the disk is full");
    for (int i = 0; i < 40; ++i) analytics.Report("during", {{"i", i}});
    analytics.Flush();
    EXPECT_EQ(fs::file_size(log), logSize);
    EXPECT_EQ(AnalyticsFile::ReadLines(analytics.Path()).size(), 1u);
    EXPECT_TRUE(Logged("a line while the disk is full")) << "stderr and listeners still see it";

    // Space again: the next safe point saves, the notice goes, the log and the lines held back follow.
    SetWriteFailureAfterBytesForTests(-1);
    h.GetEngine().Pause(true);
    EXPECT_FALSE(Saves::LastSaveFailed());
    EXPECT_TRUE(Saves::Problem().empty()) << Saves::Problem();
    EXPECT_GT(fs::file_size(log), logSize);
    EXPECT_NE(ReadText(log).find("log lines were left out of the log file"), std::string::npos);
    analytics.Flush();
    // The one line from before plus the 40 held back make 41, so none was lost or written twice.
    EXPECT_EQ(AnalyticsFile::ReadLines(analytics.Path()).size(), 41u);
    const auto [coins, skins] = Loaded();
    EXPECT_EQ(coins, 20);
    EXPECT_EQ(skins, (std::vector{1, 2}));
}

// When a file is readable and only an entry is bad, just that entry comes from the backup. The
// result therefore combines two saves on purpose: 100 coins from the backup, and skins 3, 4, 5,
// where 4 is filled in and 5, which the backup lacks, is kept.
TEST_F(SavesTest, ADamagedEntryTakesTheBackupsValueAndTheFileIsKeptAside) {
    // The backup holds 100 coins and skins [3, 4]; the main files a later save.
    std::string prefs, data;
    struct Case { const char* coins; };
    // Three ways for a coin count to be bad: wrong type, negative and not a whole number.
    for (Case c : {Case{"\"abc\""}, Case{"-5"}, Case{"1.5"}}) {
        SCOPED_TRACE(c.coins);
        SaveState(100, {3, 4});
        SaveState(200, {3, 4, 5});
        prefs = ReadText(File("prefs.json"));
        data = ReadText(File("data"));
        WriteText(File("prefs.json"), std::regex_replace(prefs, std::regex("\"Coins\": *200"), std::string("\"Coins\": ") + c.coins));
        WriteText(File("data"), std::regex_replace(data, std::regex("\\[3,4,5\\]"), "[3,\"x\",5]"));
        const std::string damagedPrefs = ReadText(File("prefs.json"));
        // Guards the test itself: if the pattern did not match, the file would be unchanged and
        // nothing would be damaged.
        ASSERT_NE(damagedPrefs, prefs);
        for (int launch = 0; launch < 3; ++launch) {
            const auto [coins, skins] = Loaded();
            EXPECT_EQ(coins, 100) << "launch " << launch;
            EXPECT_EQ(skins, (std::vector{3, 4, 5})) << "launch " << launch;
            // The notice belongs to the launch that made the repair. Later launches read the
            // corrected files and have nothing to tell.
            if (launch == 0) {
                EXPECT_NE(Saves::Problem().find("Coins"), std::string::npos) << Saves::Problem();
                EXPECT_NE(Saves::Problem().find("owned human skins"), std::string::npos) << Saves::Problem();
                EXPECT_NE(Saves::Problem().find("taken from the backup"), std::string::npos) << Saves::Problem();
            } else {
                EXPECT_TRUE(Saves::Problem().empty()) << Saves::Problem();
            }
        }
        ASSERT_EQ(CorruptCopies("prefs.json").size(), 1u);
        EXPECT_EQ(ReadText(CorruptCopies("prefs.json")[0]), damagedPrefs);
        ASSERT_EQ(CorruptCopies("data").size(), 1u);
        for (const auto& f : CorruptCopies("prefs.json")) fs::remove(f);
        for (const auto& f : CorruptCopies("data")) fs::remove(f);
    }
    // Without a backup that holds it, the entry is reset and the menu says so.
    for (const auto& e : fs::directory_iterator(h.DataDir()))
        if (e.path().extension() == ".bak") fs::remove(e.path());
    // The backups are gone now, so the same bad value that gave 100 above resets the coins to 0,
    // and the notice says "reset" instead of naming the backup.
    WriteText(File("prefs.json"),
              std::regex_replace(ReadText(File("prefs.json")), std::regex("\"Coins\": *[0-9]+"), "\"Coins\": -5"));
    Loaded();
    EXPECT_EQ(Saves::State().Coins, 0);
    EXPECT_NE(Saves::Problem().find("Coins reset"), std::string::npos) << Saves::Problem();
    EXPECT_EQ(CorruptCopies("prefs.json").size(), 1u);
}

// After a single save there is no complete older save to return to, so the undamaged file is used
// on its own. Losing prefs.json costs the 50 coins but keeps skins 1 and 2; losing data does the
// reverse.
TEST_F(SavesTest, ADamagedFileWithoutBackupCostsOnlyItself) {
    // A new player's first save: no backups yet.
    struct Case { const char* damaged; int coins; std::vector<int> skins; };
    for (const Case& c : {Case{"prefs.json", 0, {1, 2}}, Case{"data", 50, {}}}) {
        SCOPED_TRACE(c.damaged);
        for (const auto& e : fs::directory_iterator(h.DataDir())) fs::remove_all(e.path());
        Restart();
        SaveState(50, {1, 2});
        // Confirms the starting point: one save makes no backup, and with one present the expected
        // values would be different.
        ASSERT_FALSE(fs::exists(File("data.bak")));
        WriteText(File(c.damaged), "{\"half a fi");
        for (int launch = 0; launch < 2; ++launch) {
            const auto [coins, skins] = Loaded();
            EXPECT_EQ(coins, c.coins) << "launch " << launch;
            EXPECT_EQ(skins, c.skins) << "launch " << launch;
        }
        // One copy after two launches: the first replaced the damaged file, so the second found
        // nothing to set aside.
        EXPECT_EQ(CorruptCopies(c.damaged).size(), 1u);
    }
}

// Sums are held at the limit instead of wrapping around. INT32_MAX - 60 plus 60 lands exactly on
// the maximum and needs no clamping, while one step below INT32_MIN stays at INT32_MIN.
TEST_F(SavesTest, CountersStopAtTheirLargestValue) {
    EXPECT_EQ(SaturatingAdd(INT32_MAX, 60), INT32_MAX);
    EXPECT_EQ(SaturatingAdd(INT32_MAX - 60, 60), INT32_MAX);
    EXPECT_EQ(SaturatingAdd(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(SaturatingAdd<int64_t>(INT64_MAX, 1), INT64_MAX);
    // A save whose generation is already the largest still saves, and is the one loaded.
    WriteText(File("prefs.json"), R"({"ints": {"Coins": 7}, "Generation": 9223372036854775807})");
    // Both files carry the largest int64_t as their generation, so a newer save cannot be
    // recognised by a higher number.
    WriteText(File("data"), R"({"Store": {"BoughtHumanSkins": {"Skins": [1]}}, "Generation": 9223372036854775807})");
    SaveState(8, {1, 2});
    // This second save leaves the one with 8 coins as the backup. Loading must still choose the
    // main files with 9 coins and three skins.
    SaveState(9, {1, 2, 3});
    const auto [coins, skins] = Loaded();
    EXPECT_EQ(coins, 9);
    EXPECT_EQ(skins, (std::vector{1, 2, 3}));
}
