#include "game/data/Saves.h"

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "game/data/Configuration.h"
#include "game/data/GameStatusHelper.h"
#include "game/data/JsonFile.h"
#include "game/data/PlayerPrefs.h"

namespace game {

namespace {
bool g_loaded = false;

bool ReadBool(const char* key, bool def) { return PlayerPrefs::GetInt(key, def ? 1 : 0) == 1; }
}  // namespace

bool Saves::Loaded() { return g_loaded; }

void Saves::EnsureLoaded() {
    if (g_loaded) return;
    g_loaded = true;
    Level = PlayerPrefs::GetInt("Level", 0);
    Location = PlayerPrefs::GetInt("Location", 0);
    Coins = PlayerPrefs::GetInt("Coins", 0);
    CameraSensitivity = PlayerPrefs::GetFloat("CameraSensitivity", 0.19f);
    Sounds = ReadBool("Sounds", true);
    Vibro = ReadBool("Vibro", true);
    if (!PlayerPrefs::HasKey("PlayerName"))
        PlayerPrefs::SetString("PlayerName", engine::Format("PLAYER {0}", engine::Random::Range(1111, 9999)));
    PlayerName = PlayerPrefs::GetString("PlayerName", "");
    PlayerScore = PlayerPrefs::GetInt("PlayerScore", 0);
    PlayerHumanRank = PlayerPrefs::GetInt("PlayerHumanRank", 0);
    PlayerNextbotRank = PlayerPrefs::GetInt("PlayerNextbotRank", 0);
    PlayerHumanKills = PlayerPrefs::GetInt("PlayerHumanKills", 0);
    PlayerNextbotKills = PlayerPrefs::GetInt("PlayerNextbotKills", 0);
    PlayerHumanLastReward = PlayerPrefs::GetInt("PlayerHumanLastReward", 0);
    PlayerNextbotLastReward = PlayerPrefs::GetInt("PlayerNextbotLastReward", 0);
    PlayerSelectedWeapon = PlayerPrefs::GetInt("PlayerSelectedWeapon", 20);
    HumanSelectedSkin = PlayerPrefs::GetInt("HumanSelectedSkin", -1);
    NextbotSelectedSkin = PlayerPrefs::GetInt("NextbotSelectedSkin", -1);
    FirstLaunch = ReadBool("FirstLaunch", true);
    RateUsShown = ReadBool("RateUsShown", false);

    Data = DataPreset{};
    const std::string path = Configuration::FILE_PATCH();
    if (!path.empty()) {
        nlohmann::json doc;
        const JsonAccept accept = [](const nlohmann::json& d, std::string& why) {
            DataPreset probe;
            return SaveDataFromJson(d, probe, why);
        };
        const LoadStatus status = LoadJsonWithRecovery(path, kMaxSaveFileBytes, accept, doc);
        if (status == LoadStatus::Loaded || status == LoadStatus::FromBackup) {
            std::string why;
            SaveDataFromJson(doc, Data, why);
        }
    }
    GameStatusHelper::Create();
}

bool Saves::Save() {
    EnsureLoaded();
    PlayerPrefs::SetInt("Level", Level);
    PlayerPrefs::SetInt("Location", Location);
    PlayerPrefs::SetInt("Coins", Coins);
    PlayerPrefs::SetFloat("CameraSensitivity", CameraSensitivity);
    PlayerPrefs::SetInt("Sounds", Sounds ? 1 : 0);
    PlayerPrefs::SetInt("Vibro", Vibro ? 1 : 0);
    PlayerPrefs::SetString("PlayerName", PlayerName);
    PlayerPrefs::SetInt("PlayerScore", PlayerScore);
    PlayerPrefs::SetInt("PlayerHumanRank", PlayerHumanRank);
    PlayerPrefs::SetInt("PlayerNextbotRank", PlayerNextbotRank);
    PlayerPrefs::SetInt("PlayerHumanKills", PlayerHumanKills);
    PlayerPrefs::SetInt("PlayerNextbotKills", PlayerNextbotKills);
    PlayerPrefs::SetInt("PlayerHumanLastReward", PlayerHumanLastReward);
    PlayerPrefs::SetInt("PlayerNextbotLastReward", PlayerNextbotLastReward);
    PlayerPrefs::SetInt("PlayerSelectedWeapon", PlayerSelectedWeapon);
    PlayerPrefs::SetInt("HumanSelectedSkin", HumanSelectedSkin);
    PlayerPrefs::SetInt("NextbotSelectedSkin", NextbotSelectedSkin);
    PlayerPrefs::SetInt("FirstLaunch", FirstLaunch ? 1 : 0);
    PlayerPrefs::SetInt("RateUsShown", RateUsShown ? 1 : 0);
    const bool prefsOk = PlayerPrefs::Save();

    const std::string path = Configuration::FILE_PATCH();
    if (path.empty()) return false;
    const bool fileOk = WriteFileAtomic(path, SaveDataToJson(Data));
    return prefsOk && fileOk;
}

void Saves::CollectInformation() { engine::Log::Info("Data Saved: " + SaveDataToJson(Data)); }

void Saves::Unload() {
    g_loaded = false;
    Level = 0;
    Location = 0;
    Coins = 0;
    CameraSensitivity = 0.19f;
    Sounds = true;
    Vibro = true;
    PlayerName.clear();
    PlayerScore = 0;
    PlayerHumanRank = 0;
    PlayerNextbotRank = 0;
    PlayerHumanKills = 0;
    PlayerNextbotKills = 0;
    PlayerHumanLastReward = 0;
    PlayerNextbotLastReward = 0;
    PlayerSelectedWeapon = 20;
    HumanSelectedSkin = -1;
    NextbotSelectedSkin = -1;
    FirstLaunch = true;
    RateUsShown = false;
    Data = DataPreset{};
}

}  // namespace game
