/*
 * Moves progress between the static fields of Saves and the two save files. Loading takes the
 * single values from PlayerPrefs with range checks and the owned items from the data document;
 * Save copies the fields back into the preference store and writes both files under one new
 * generation. In between, the fields are the live state, and a change to them lasts only once Save
 * has succeeded. EnsureLoaded and Save call each other, which the loaded flag keeps from looping.
 */
#include "game/data/Saves.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/Core.h"
#include "game/data/Configuration.h"
#include "game/data/GameStatusHelper.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/SaveFiles.h"

namespace game {

namespace {
bool g_loaded = false;
int g_written = 0;
int g_failed = 0;
/// What the file held that this build does not know: written back unchanged.
nlohmann::json g_unknown;

// Only a stored 1 is true; another number, such as 2, reads as false and not as the default.
bool ReadBool(const char* key, bool def) { return PlayerPrefs::GetInt(key, def ? 1 : 0) == 1; }

/// A stored integer inside [lo, hi], else the default with one log line.
int ReadInt(const char* key, int def, int lo, int hi) {
    const int v = PlayerPrefs::GetInt(key, def);
    if (v >= lo && v <= hi) return v;
    engine::Log::Errorf("prefs.json: {0}: {1} is out of range {2}..{3}; using {4}", key, v, lo, hi, def);
    return def;
}

float ReadFloat(const char* key, float def, float lo, float hi) {
    const float v = PlayerPrefs::GetFloat(key, def);
    // NaN and infinities are refused along with values outside the limits.
    if (std::isfinite(v) && v >= lo && v <= hi) return v;
    engine::Log::Errorf("prefs.json: {0}: {1} is out of range {2}..{3}; using {4}", key, v, lo, hi, def);
    return def;
}
}  // namespace

bool Saves::Loaded() { return g_loaded; }
int Saves::SavesWritten() { return g_written; }
int Saves::SavesFailed() { return g_failed; }
std::string Saves::Problem() { return SaveFiles::Problem(); }

void Saves::EnsureLoaded() {
    if (g_loaded) return;
    // Set before the work because the write-back below calls Save, which calls EnsureLoaded again;
    // with the flag still false this would recurse.
    g_loaded = true;
    constexpr int kMax = INT32_MAX;
    Level = ReadInt("Level", 0, 0, kMax);
    Location = ReadInt("Location", 0, 0, kMax);
    Coins = ReadInt("Coins", 0, 0, kMax);
    CameraSensitivity = ReadFloat("CameraSensitivity", 0.19f, 0.0f, 100.0f);
    Sounds = ReadBool("Sounds", true);
    Vibro = ReadBool("Vibro", true);
    FieldOfView = ReadFloat("FieldOfView", 72.0f, 50.0f, 100.0f);
    InvertLook = ReadBool("InvertLook", false);
    GraphicsQuality = ReadInt("GraphicsQuality", 0, 0, 3);
    // The made-up name goes into the store at once, so a later read finds the same one, but it
    // reaches the disk only when the store is written.
    if (!PlayerPrefs::HasKey("PlayerName"))
        PlayerPrefs::SetString("PlayerName", engine::Format("PLAYER {0}", engine::Random::Range(1111, 9999)));
    PlayerName = PlayerPrefs::GetString("PlayerName", "");
    PlayerScore = ReadInt("PlayerScore", 0, 0, kMax);
    PlayerHumanRank = ReadInt("PlayerHumanRank", 0, 0, kMax);
    PlayerNextbotRank = ReadInt("PlayerNextbotRank", 0, 0, kMax);
    PlayerHumanKills = ReadInt("PlayerHumanKills", 0, 0, kMax);
    PlayerNextbotKills = ReadInt("PlayerNextbotKills", 0, 0, kMax);
    PlayerHumanLastReward = ReadInt("PlayerHumanLastReward", 0, 0, kMax);
    PlayerNextbotLastReward = ReadInt("PlayerNextbotLastReward", 0, 0, kMax);
    PlayerSelectedWeapon = ReadInt("PlayerSelectedWeapon", 20, 0, EnumCount<LootType>() - 1);
    // The lower limit is -1 because that is also the default, which Save writes out; a limit of 0
    // would log an error for it at the next load.
    HumanSelectedSkin = ReadInt("HumanSelectedSkin", -1, -1, kMax);
    NextbotSelectedSkin = ReadInt("NextbotSelectedSkin", -1, -1, kMax);
    FirstLaunch = ReadBool("FirstLaunch", true);
    RateUsShown = ReadBool("RateUsShown", false);

    // Both are cleared first because the steps below may be skipped, and the previous load's items
    // or kept members must not carry over. They must also be filled before the write-back, which
    // would otherwise store an empty document.
    Data = DataPreset{};
    g_unknown = nullptr;
    if (!Configuration::FILE_PATCH().empty()) {
        const nlohmann::json& doc = SaveFiles::Document(SaveFiles::File::Data);
        // A null document means starting fresh, which is no error; passing it on would log a
        // complaint about a missing object.
        if (!doc.is_null()) {
            std::vector<std::string> problems;
            SaveDataFromJson(doc, Data, problems, &g_unknown);
            for (const auto& p : problems) engine::Log::Error("data: " + p);
        }
    }
    // A state taken from backups lasts only once it is written back as the main files.
    if (SaveFiles::NeedsWriteBack()) Save();
    GameStatusHelper::Create();
}

bool Saves::Save() {
    // Without this, a Save before the first load would write the fields' defaults over the stored
    // progress.
    EnsureLoaded();
    // Refused before the store is touched, and counted as a failure.
    if (SaveFiles::ReadOnly()) {
        ++g_failed;
        return false;
    }
    const int64_t generation = SaveFiles::NextGeneration();
    // Set before the store is written so that both files carry the same number; loading pairs them
    // by it.
    SaveFiles::SetPrefsGeneration(generation);
    // The key names must match those in EnsureLoaded, and a new saved field needs a line there,
    // here and in Unload.
    PlayerPrefs::SetInt("Level", Level);
    PlayerPrefs::SetInt("Location", Location);
    PlayerPrefs::SetInt("Coins", Coins);
    PlayerPrefs::SetFloat("CameraSensitivity", CameraSensitivity);
    PlayerPrefs::SetInt("Sounds", Sounds ? 1 : 0);
    PlayerPrefs::SetInt("Vibro", Vibro ? 1 : 0);
    PlayerPrefs::SetFloat("FieldOfView", FieldOfView);
    PlayerPrefs::SetInt("InvertLook", InvertLook ? 1 : 0);
    PlayerPrefs::SetInt("GraphicsQuality", GraphicsQuality);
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
    // Keys first, then the file; the pair counts only once both are on disk.
    const bool ok = PlayerPrefs::Save() &&
                    SaveFiles::Write(SaveFiles::File::Data, SaveDataToJson(Data, &g_unknown, generation), generation);
    // The && above skips the data file when the store fails. If only the data file fails, the new
    // prefs.json has no partner and Commit is not reached, so the next load goes back to the last
    // complete pair.
    if (ok) {
        SaveFiles::Commit(generation);
        ++g_written;
    } else {
        ++g_failed;
    }
    return ok;
}

// Logs the live document and writes no file; kept-aside members and the generation are left out of
// the text.
void Saves::CollectInformation() { engine::Log::Info("Data Saved: " + SaveDataToJson(Data)); }

// Drops the live state without saving it. The values repeat the defaults in EnsureLoaded and must
// change with them; PlayerName is the exception, as loading reads it from the store or makes one
// up. PlayerPrefs and SaveFiles are not reset here, so loading again after this call alone does
// not make SaveFiles choose its files anew.
void Saves::Unload() {
    g_loaded = false;
    g_unknown = nullptr;
    Level = 0;
    Location = 0;
    Coins = 0;
    CameraSensitivity = 0.19f;
    Sounds = true;
    Vibro = true;
    FieldOfView = 72.0f;
    InvertLook = false;
    GraphicsQuality = 0;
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
