// The saved player state: first launch, the 1/0 rule, the document's shape,
// damaged files recovered from their backups, and writes that cannot lose data.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/testing/Harness.h"
#include "engine/core/Log.h"
#include "game/data/Analytics.h"
#include "game/data/DataDir.h"
#include "game/data/GameStatusHelper.h"
#include "game/data/JsonFile.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Saves.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

/// A fresh game start over the harness's data folder; remembers logged error lines.
class SavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Restart();
        engine::Log::SetListener([this](engine::Log::Level level, std::string_view line) {
            if (level == engine::Log::Level::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::SetListener(nullptr);
        SetWriteFailureAfterBytesForTests(-1);
        SetDataDir("");  // leave no state pointing at the folder the harness removes
    }
    /// What a new launch of the app does: forget memory, read the folder again.
    void Restart() {
        Saves::Unload();
        PlayerPrefs::Reset();
        Analytics::ResetForTests();
        SetDataDir(h.DataDir());
    }
    std::string File(const std::string& name) const { return h.DataDir() + "/" + name; }
    std::vector<std::string> CorruptCopies(const std::string& name) const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(h.DataDir()))
            if (e.path().filename().string().rfind(name + ".corrupt-", 0) == 0) out.push_back(e.path().string());
        return out;
    }

    engine::Harness h;
    std::vector<std::string> errors;
};

}  // namespace

TEST_F(SavesTest, FirstLaunchDefaultsAndNothingWrittenUntilPause) {
    Saves::EnsureLoaded();
    EXPECT_EQ(Saves::Coins, 0);
    EXPECT_EQ(Saves::Level, 0);
    EXPECT_EQ(Saves::PlayerSelectedWeapon, 20);
    EXPECT_EQ(Saves::HumanSelectedSkin, -1);
    EXPECT_EQ(Saves::NextbotSelectedSkin, -1);
    EXPECT_TRUE(Saves::Sounds);
    EXPECT_TRUE(Saves::Vibro);
    EXPECT_TRUE(Saves::FirstLaunch);
    EXPECT_FALSE(Saves::RateUsShown);
    EXPECT_FLOAT_EQ(Saves::CameraSensitivity, 0.19f);
    EXPECT_TRUE(std::regex_match(Saves::PlayerName, std::regex("PLAYER [0-9]{4}"))) << Saves::PlayerName;
    const int number = std::stoi(Saves::PlayerName.substr(7));
    EXPECT_GE(number, 1111);
    EXPECT_LE(number, 9998);
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), Saves::PlayerName);
    EXPECT_EQ(Saves::Data.Version, "v04292023_a");
    EXPECT_TRUE(Saves::Data.Store.BoughtWeapons.empty());
    EXPECT_TRUE(GameStatusHelper::Created());
    EXPECT_FALSE(fs::exists(File("data")));
    EXPECT_FALSE(fs::exists(File("prefs.json")));

    // Resuming and gaining focus write nothing; pausing writes both files.
    h.GetEngine().Pause(false);
    h.GetEngine().Focus(true);
    EXPECT_FALSE(fs::exists(File("data")));
    Saves::Coins = 75;
    h.GetEngine().Pause(true);
    ASSERT_TRUE(fs::exists(File("data")));
    ASSERT_TRUE(fs::exists(File("prefs.json")));
    EXPECT_EQ(ReadText(File("data")),
              R"({"Version":"v04292023_a","Store":{"BoughtWeapons":[],"BoughtHumanSkins":{"Skins":[]},"BoughtNextbotSkins":{"Skins":[]}}})");

    const std::string name = Saves::PlayerName;
    Restart();
    Saves::EnsureLoaded();
    EXPECT_EQ(Saves::Coins, 75);
    EXPECT_EQ(Saves::PlayerName, name);
}

TEST_F(SavesTest, FocusLossAndQuitSave) {
    Saves::EnsureLoaded();
    Saves::Coins = 5;
    h.GetEngine().Focus(false);
    EXPECT_EQ(nlohmann::json::parse(ReadText(File("prefs.json")))["ints"]["Coins"], 5);
    Saves::Coins = 6;
    h.GetEngine().DeliverQuit();
    EXPECT_EQ(nlohmann::json::parse(ReadText(File("prefs.json")))["ints"]["Coins"], 6);
}

TEST_F(SavesTest, BooleansAreTrueOnlyWhenStoredAsOne) {
    struct Case { int stored; bool expected; };
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        Restart();
        PlayerPrefs::SetInt("Sounds", c.stored);
        PlayerPrefs::SetInt("RateUsShown", c.stored);
        Saves::EnsureLoaded();
        EXPECT_EQ(Saves::Sounds, c.expected) << c.stored;
        EXPECT_EQ(Saves::RateUsShown, c.expected) << c.stored;
    }
    Saves::Vibro = false;
    Saves::FirstLaunch = true;
    Saves::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("Vibro", 7), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("FirstLaunch", 7), 1);
}

TEST_F(SavesTest, DocumentRoundTripsWithItsVersionTagAndFillsMissingMembers) {
    WriteText(File("data"),
              R"({"Version":"v01012020_z","Store":{"BoughtWeapons":[{"Type":15,"Skins":[1,3]},{"Skins":[2]}],)"
              R"("BoughtHumanSkins":{"Skins":[4,2]}}})");
    Saves::EnsureLoaded();
    EXPECT_EQ(Saves::Data.Version, "v01012020_z");
    ASSERT_EQ(Saves::Data.Store.BoughtWeapons.size(), 2u);
    EXPECT_EQ(Saves::Data.Store.BoughtWeapons[0].Type, LootType::Weapon_15);
    EXPECT_EQ(Saves::Data.Store.BoughtWeapons[0].Skins,
              (std::vector{StoreWeaponSkinType::Skin_0, StoreWeaponSkinType::Skin_2}));
    EXPECT_EQ(Saves::Data.Store.BoughtWeapons[1].Type, LootType::Weapon_5);  // a fresh entry's identity
    EXPECT_EQ(Saves::Data.Store.BoughtHumanSkins.Skins, (std::vector{4, 2}));
    EXPECT_TRUE(Saves::Data.Store.BoughtNextbotSkins.Skins.empty());

    Saves::Data.Store.BoughtNextbotSkins.Skins.push_back(27);
    ASSERT_TRUE(Saves::Save());
    auto doc = nlohmann::json::parse(ReadText(File("data")));
    EXPECT_EQ(doc["Version"], "v01012020_z");
    EXPECT_EQ(doc["Store"]["BoughtNextbotSkins"]["Skins"], nlohmann::json::array({27}));
    EXPECT_EQ(doc["Store"]["BoughtWeapons"][1]["Type"], 5);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SavesTest, DamagedFilesAreMovedAsideAndTheBackupIsLoaded) {
    // Two good saves leave a backup holding the first.
    Saves::EnsureLoaded();
    Saves::Coins = 100;
    Saves::Data.Store.BoughtHumanSkins.Skins = {3};
    ASSERT_TRUE(Saves::Save());
    Saves::Coins = 200;
    Saves::Data.Store.BoughtHumanSkins.Skins = {3, 4};
    ASSERT_TRUE(Saves::Save());
    ASSERT_TRUE(fs::exists(File("data.bak")));
    ASSERT_TRUE(fs::exists(File("prefs.json.bak")));

    struct Case { const char* name; std::string text; };
    const std::string good = ReadText(File("data"));
    const std::vector<Case> damage = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"garbage", "\x01\x02 not json at all"},
        {"wrong type", R"({"Version":"v04292023_a","Store":{"BoughtWeapons":"lots"}})"},
        {"out-of-range weapon", R"({"Store":{"BoughtWeapons":[{"Type":99}]}})"},
        {"deep nesting", std::string(5000, '[') + std::string(5000, ']')},
        {"empty", ""},
    };
    for (const auto& c : damage) {
        for (const auto& f : CorruptCopies("data")) fs::remove(f);
        WriteText(File("data"), c.text);
        WriteText(File("prefs.json"), c.text);
        errors.clear();
        Restart();
        Saves::EnsureLoaded();
        // The backups hold the first save.
        EXPECT_EQ(Saves::Coins, 100) << c.name;
        EXPECT_EQ(Saves::Data.Store.BoughtHumanSkins.Skins, (std::vector{3})) << c.name;
        ASSERT_EQ(CorruptCopies("data").size(), 1u) << c.name;
        EXPECT_EQ(ReadText(CorruptCopies("data")[0]), c.text) << c.name;
        EXPECT_EQ(CorruptCopies("prefs.json").size(), 1u) << c.name;
        ASSERT_EQ(errors.size(), 2u) << c.name;  // one line per damaged file
        EXPECT_NE(errors[0].find("loaded the backup"), std::string::npos) << errors[0];
        for (const auto& f : CorruptCopies("prefs.json")) fs::remove(f);
        // Put the good current files back for the next case.
        WriteText(File("data"), good);
    }
}

TEST_F(SavesTest, DamagedFileWithoutBackupStartsFresh) {
    WriteText(File("data"), "{\"Store\":");
    WriteText(File("prefs.json"), "[1,2,3]");
    Saves::EnsureLoaded();
    EXPECT_EQ(Saves::Coins, 0);
    EXPECT_EQ(Saves::Data.Version, "v04292023_a");
    EXPECT_EQ(CorruptCopies("data").size(), 1u);
    EXPECT_EQ(CorruptCopies("prefs.json").size(), 1u);
    EXPECT_EQ(errors.size(), 2u);
    // The game goes on and its next save is good.
    Saves::Coins = 9;
    ASSERT_TRUE(Saves::Save());
    Restart();
    Saves::EnsureLoaded();
    EXPECT_EQ(Saves::Coins, 9);
}

TEST_F(SavesTest, InterruptedWriteKeepsThePreviousFile) {
    Saves::EnsureLoaded();
    Saves::Coins = 40;
    Saves::Data.Store.BoughtNextbotSkins.Skins = {1, 2};
    ASSERT_TRUE(Saves::Save());
    const std::string data = ReadText(File("data"));
    const std::string prefs = ReadText(File("prefs.json"));

    for (long cut : {0L, 10L}) {
        Saves::Coins = 41;
        Saves::Data.Store.BoughtNextbotSkins.Skins = {1, 2, 3};
        SetWriteFailureAfterBytesForTests(cut);
        errors.clear();
        EXPECT_FALSE(Saves::Save());
        SetWriteFailureAfterBytesForTests(-1);
        EXPECT_EQ(ReadText(File("data")), data) << cut;
        EXPECT_EQ(ReadText(File("prefs.json")), prefs) << cut;
        EXPECT_FALSE(fs::exists(File("data.tmp")));
        EXPECT_FALSE(errors.empty());
    }
    // The change is still pending and goes out with the next good save.
    ASSERT_TRUE(Saves::Save());
    Restart();
    Saves::EnsureLoaded();
    EXPECT_EQ(Saves::Coins, 41);
    EXPECT_EQ(Saves::Data.Store.BoughtNextbotSkins.Skins, (std::vector{1, 2, 3}));
}

TEST_F(SavesTest, SaveBeforeLoadNeverOverwritesStoredProgress) {
    Saves::EnsureLoaded();
    Saves::Coins = 500;
    ASSERT_TRUE(Saves::Save());
    Restart();
    ASSERT_TRUE(Saves::Save());  // a safe point reached before anything read the state
    Restart();
    Saves::EnsureLoaded();
    EXPECT_EQ(Saves::Coins, 500);
}

TEST_F(SavesTest, PreferenceStoreKeepsTypesAndOddStrings) {
    PlayerPrefs::SetInt("Map_BigCity_Opened", 1);
    PlayerPrefs::SetFloat("CameraSensitivity", 0.42f);
    PlayerPrefs::SetString("QuestsTimeToComplete", "638200000000000000");
    PlayerPrefs::SetString("PlayerName", "Zoë \"the\" \\ {0}");
    ASSERT_TRUE(PlayerPrefs::Save());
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
}
