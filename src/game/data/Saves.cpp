/*
 * Holds the player's progress in memory, loads it once from the preference keys and the data
 * document, and writes it back as a pair of files. EnsureLoaded range-checks the numbers, taking
 * bad ones from the backup where possible, rebuilds damaged item lists, and saves at once when the
 * files on disk need it. Save copies the fields to the preference store, flushes it, writes the
 * data file under the same generation and commits only if both went through. Saves hands out the
 * installed state through one pointer it does not own.
 */
#include "game/data/Saves.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Core.h"
#include "game/data/Configuration.h"
#include "game/data/GameStatusHelper.h"
#include "game/data/JsonFile.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/SaveFiles.h"

namespace game {

namespace {
// Only a stored 1 is true; another number reads as false, with no repair noted.
bool ReadBool(const char* key, bool def) { return PlayerPrefs::GetInt(key, def ? 1 : 0) == 1; }

/// A stored integer inside [lo, hi]; else the backup's when it is inside, else the
/// default; one log line and a repair noted either way.
int ReadInt(const char* key, int def, int lo, int hi) {
    // For GraphicsQuality in 0..3, a stored 7 with a backup of 2 gives 2; with a backup of 9 it
    // gives the default 0 and is noted as reset.
    const int v = PlayerPrefs::GetInt(key, def);
    if (v >= lo && v <= hi) return v;
    int b = 0;
    const bool restored = PlayerPrefs::BackupInt(key, b) && b >= lo && b <= hi;
    engine::Log::Errorf("prefs.json: {0}: {1} is out of range {2}..{3}; using {4}{5}", key, v, lo, hi, restored ? b : def,
                        restored ? " from the backup" : "");
    PlayerPrefs::NoteRepaired(key, restored);
    return restored ? b : def;
}

// Works like ReadInt, and also refuses NaN and infinities, in the backup as well.
float ReadFloat(const char* key, float def, float lo, float hi) {
    const float v = PlayerPrefs::GetFloat(key, def);
    if (std::isfinite(v) && v >= lo && v <= hi) return v;
    float b = 0;
    const bool restored = PlayerPrefs::BackupFloat(key, b) && std::isfinite(b) && b >= lo && b <= hi;
    engine::Log::Errorf("prefs.json: {0}: {1} is out of range {2}..{3}; using {4}{5}", key, v, lo, hi, restored ? b : def,
                        restored ? " from the backup" : "");
    PlayerPrefs::NoteRepaired(key, restored);
    return restored ? b : def;
}

/// Owned-item lists whose entries were dropped take back what the backup holds:
/// the backup's list (whole), then what the main file still had beyond it.
void RepairFromBackup(const std::vector<std::string>& problems, DataPreset& data,
                      std::vector<std::pair<std::string, bool>>& repairs) {
    struct Member { const char* path; const char* name; };
    // The index doubles as the case number in the merge loop below, and path is matched against
    // the start of each problem text, so both must stay in step.
    const Member members[] = {{"Store.BoughtWeapons", "owned weapons"},
                              {"Store.BoughtHumanSkins", "owned human skins"},
                              {"Store.BoughtNextbotSkins", "owned nextbot skins"}};
    bool damaged[3] = {false, false, false};
    bool any = false;
    for (const std::string& p : problems) {
        if (p.find("kept in the file") != std::string::npos) continue;  // a newer build's weapon: nothing lost
        if (p.rfind("Version", 0) == 0) continue;                       // a tag, written, never compared
        const bool wholeStore = p.rfind("Store:", 0) == 0;
        for (int m = 0; m < 3; ++m)
            if (wholeStore || p.rfind(members[m].path, 0) == 0) damaged[m] = any = true;
    }
    if (!any) return;
    DataPreset backup;
    std::vector<std::string> backupProblems;
    const nlohmann::json& doc = SaveFiles::BackupDocument(SaveFiles::File::Data);
    const bool haveBackup = doc.is_object();
    if (haveBackup) SaveDataFromJson(doc, backup, backupProblems);
    // A backup list with a problem of its own may be incomplete too, so it is not used.
    auto backupWhole = [&](int m) {
        if (!haveBackup) return false;
        for (const std::string& p : backupProblems)
            if (p.rfind(members[m].path, 0) == 0 || p.rfind("Store:", 0) == 0) return false;
        return true;
    };
    // Backup [3, 5] and main [5, 9] give [3, 5, 9]. The backup's order comes first, which matters
    // since the selected skins are stored as positions in these lists.
    auto mergeSkins = [](std::vector<int> base, const std::vector<int>& extra) {
        for (int id : extra)
            if (std::find(base.begin(), base.end(), id) == base.end()) base.push_back(id);
        return base;
    };
    for (int m = 0; m < 3; ++m) {
        if (!damaged[m]) continue;
        const bool restored = backupWhole(m);
        // Noted even when nothing is restored: the list then keeps what survived in the main file
        // and the notice says reset.
        repairs.emplace_back(members[m].name, restored);
        if (!restored) continue;
        if (m == 1) data.Store.BoughtHumanSkins.Skins = mergeSkins(backup.Store.BoughtHumanSkins.Skins, data.Store.BoughtHumanSkins.Skins);
        if (m == 2)
            data.Store.BoughtNextbotSkins.Skins = mergeSkins(backup.Store.BoughtNextbotSkins.Skins, data.Store.BoughtNextbotSkins.Skins);
        if (m == 0) {
            std::vector<StoreWeaponDataPreset> weapons = backup.Store.BoughtWeapons;
            for (const StoreWeaponDataPreset& w : data.Store.BoughtWeapons) {
                // Weapons are matched by Type; for one owned in both, the skins are joined, so a
                // skin found only in the main file survives.
                auto same = std::find_if(weapons.begin(), weapons.end(), [&](const auto& x) { return x.Type == w.Type; });
                if (same == weapons.end()) {
                    weapons.push_back(w);
                    continue;
                }
                for (StoreWeaponSkinType skin : w.Skins)
                    if (std::find(same->Skins.begin(), same->Skins.end(), skin) == same->Skins.end()) same->Skins.push_back(skin);
            }
            data.Store.BoughtWeapons = std::move(weapons);
        }
    }
}
}  // namespace

namespace {
// Not owned: whoever installs a state must put the previous one back before destroying it, as
// OwnedSavedState does.
SavedState* g_current = nullptr;
}  // namespace

SavedState& Saves::State() {
    if (g_current) return *g_current;
    static SavedState spare;
    return spare;
}

SavedState* Saves::Use(SavedState* state) {
    SavedState* previous = g_current;
    g_current = state;
    return previous;
}

// Allocated once and never null, so the code can dereference it; built and destroyed here because
// the header only forward-declares the json type.
SavedState::SavedState() : _unknown(std::make_unique<nlohmann::json>()) {}

SavedState::~SavedState() {
    if (_logHeld) engine::Log::SetFileHeld(false, {});
}

std::string SavedState::Problem() const {
    // A session-wide reason takes the place of the last write error; the repair notice goes on a
    // line of its own after either.
    std::string notice = SaveFiles::Problem();
    if (notice.empty() && _saveError != 0)
        notice = engine::Format("Progress could not be saved ({0}); the game keeps trying", std::strerror(_saveError));
    const std::string repairs = SaveFiles::RepairNotice();
    if (!repairs.empty()) notice += (notice.empty() ? "" : "\n") + repairs;
    return notice;
}
// Save returns early in a read-only session without setting _saveError, so that case needs its own
// test.
bool SavedState::LastSaveFailed() const { return _saveError != 0 || SaveFiles::ReadOnly(); }
bool SavedState::OutOfSpace() const { return IsOutOfSpace(_saveError); }

void SavedState::EnsureLoaded() {
    if (_loaded) return;
    // Set before loading, since Save at the end calls EnsureLoaded again and would otherwise
    // recurse.
    _loaded = true;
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
    HumanSelectedSkin = ReadInt("HumanSelectedSkin", -1, -1, kMax);
    NextbotSelectedSkin = ReadInt("NextbotSelectedSkin", -1, -1, kMax);
    FirstLaunch = ReadBool("FirstLaunch", true);
    RateUsShown = ReadBool("RateUsShown", false);

    Data = DataPreset{};
    *_unknown = nullptr;
    if (!Configuration::FILE_PATCH().empty()) {
        const nlohmann::json& doc = SaveFiles::Document(SaveFiles::File::Data);
        if (!doc.is_null()) {
            std::vector<std::string> problems;
            SaveDataFromJson(doc, Data, problems, _unknown.get());
            for (const auto& p : problems) engine::Log::Error("data: " + p);
            std::vector<std::pair<std::string, bool>> repairs;
            RepairFromBackup(problems, Data, repairs);
            // Comes before the write-back below: it copies the damaged file aside and sets the
            // flag NeedsWriteBack reads.
            SaveFiles::NoteRepairs(SaveFiles::File::Data, repairs);
        }
    }
    // A state taken from backups lasts only once it is written back as the main files.
    if (SaveFiles::NeedsWriteBack()) Save();
    GameStatusHelper::Create();
}

bool SavedState::Save() {
    EnsureLoaded();
    if (SaveFiles::ReadOnly()) {
        ++_failed;
        return false;
    }
    const int64_t generation = SaveFiles::NextGeneration();
    // The preference store takes its generation from here, so this must come before its Save
    // below.
    SaveFiles::SetPrefsGeneration(generation);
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
                    SaveFiles::Write(SaveFiles::File::Data, SaveDataToJson(Data, _unknown.get(), generation), generation);
    // The && skips the data file when the preference flush fails. Without Commit the previous save
    // stays the reference, so Write keeps the backup of a file that already moved ahead of it.
    if (ok) {
        SaveFiles::Commit(generation);
        ++_written;
    } else {
        ++_failed;
    }
    // EIO stands in when no error number was recorded, so a failure never looks like success.
    _saveError = ok ? 0 : SaveFiles::LastWriteError() ? SaveFiles::LastWriteError() : EIO;
    // While saves fail for want of space the log file takes none of it (the analytics
    // files hold back too, see AnalyticsFile); both go on once a save goes through.
    if (OutOfSpace() != _logHeld) {
        // Remembered so SetFileHeld is called only when the condition changes; it rests on the
        // _saveError set just above.
        _logHeld = OutOfSpace();
        engine::Log::SetFileHeld(_logHeld, "saving had no space on the disk");
    }
    return ok;
}

// Logs the document only, without the preference fields or the unknown content kept for writing
// back.
void SavedState::CollectInformation() const { engine::Log::Info("Data Saved: " + SaveDataToJson(Data)); }

void SavedState::Unload() {
    // Unsaved changes are dropped. The pair chosen by SaveFiles stays in place, so reading another
    // folder also needs SaveFiles::Forget.
    _loaded = false;
    _saveError = 0;
    if (_logHeld) engine::Log::SetFileHeld(false, {});
    _logHeld = false;
    *_unknown = nullptr;
    // Assigns only the base part, so the written and failed counts carry on.
    static_cast<SavedFields&>(*this) = SavedFields{};
}

}  // namespace game
