/*
 * Keeps one in-memory map of typed values that is filled from the document SaveFiles picked the
 * first time an accessor needs it. Getters, setters and Save all go through Loaded(), while
 * LoadFromText and Reset replace the store directly. Setters and deletions change memory only and
 * mark the store dirty; Save then splits the map by type into three sections and hands the text to
 * SaveFiles::Write. No lock guards the store, so callers must not use it from several threads at
 * once.
 */
#include "game/data/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <map>
#include <variant>
#include <vector>

#include "engine/core/Core.h"
#include "game/data/DataDir.h"
#include "game/data/JsonFile.h"
#include "engine/json/Json.h"
#include "game/data/SaveFiles.h"

namespace game {

namespace {

using Value = std::variant<int, float, std::string>;

// Save compares dirty and writtenGeneration to decide whether a write is needed. The generation
// stays -1 until a load or a successful write sets it.
struct Store {
    bool loaded = false;
    bool dirty = false;
    /// The generation of the file on disk as this store last wrote or read it.
    int64_t writtenGeneration = -1;
    // One map for all types, so a key has a single value: SetFloat on a key that held an int
    // replaces it, and the next save lists it under floats only.
    std::map<std::string, Value> values;
    /// Members of the file this build does not know (written by a newer one): kept as they are.
    nlohmann::json unknown = nlohmann::json::object();
};

// Gives the store without loading it. LoadFromText and Reset need this, as Loaded() would read the
// files first.
Store& S() {
    static Store store;
    return store;
}

using Repairs = std::vector<std::pair<std::string, bool>>;

/// One entry of section `kind` (0 ints, 1 floats, 2 strings); false with `why` when it is bad.
bool ReadEntry(int kind, const nlohmann::json& v, Value& out, std::string& why) {
    int i = 0;
    float f = 0;
    std::string text;
    const bool ok = kind == 0   ? engine::ReadInt(v, INT32_MIN, INT32_MAX, i, why)
                    : kind == 1 ? engine::ReadFloat(v, -FLT_MAX, FLT_MAX, f, why)
                                : engine::ReadString(v, text, why);
    // `out` is written only on success, so a failed read leaves the caller's value as it was.
    if (!ok) return false;
    if (kind == 0) out = i;
    else if (kind == 1) out = f;
    else out = std::move(text);
    return true;
}

/// The backup's value of a dropped entry, when the backup holds it whole.
bool FromBackup(const nlohmann::json* backup, const std::string& section, const std::string& key, int kind,
                Value& out) {
    if (!backup || !backup->is_object()) return false;
    auto sec = backup->find(section);
    if (sec == backup->end() || !sec->is_object()) return false;
    auto it = sec->find(key);
    // The reason is discarded: a bad backup entry just counts as not held.
    std::string why;
    return it != sec->end() && ReadEntry(kind, *it, out, why);
}

/// Takes every good entry of the file; a bad one takes the backup's value when the
/// backup holds it whole, else it is dropped; one log line either way, and one
/// line in `repairs` when given.
void ReadDocument(const nlohmann::json& doc, Store& s, const nlohmann::json* backup = nullptr,
                  Repairs* repairs = nullptr) {
    if (!doc.is_object()) return;
    // Sections come in sorted order and later ones overwrite earlier ones: a key stored as 1 under
    // ints and as "x" under strings ends up as "x".
    for (auto& [section, entries] : doc.items()) {
        const int kind = section == "ints" ? 0 : section == "floats" ? 1 : section == "strings" ? 2 : -1;
        // Not kept among the unknown members, because Save writes its own value for it.
        if (section == "Generation") continue;
        if (kind < 0) {
            s.unknown[section] = entries;
            continue;
        }
        if (!entries.is_object()) {
            engine::Log::Errorf("prefs.json: {0}: expected an object; its entries are dropped", section);
            // Every entry the backup holds in that section comes back.
            if (backup && backup->is_object())
                if (auto sec = backup->find(section); sec != backup->end() && sec->is_object())
                    for (auto& [key, v] : sec->items()) {
                        Value value;
                        std::string why;
                        if (!ReadEntry(kind, v, value, why)) continue;
                        s.values[key] = std::move(value);
                        if (repairs) repairs->emplace_back(key, true);
                    }
            // The section is noted as lost even when entries came back: damaged ints with a backup
            // of a and b give (a, true), (b, true), (ints, false).
            if (repairs) repairs->emplace_back(section, false);
            continue;
        }
        for (auto& [key, v] : entries.items()) {
            std::string why;
            Value value;
            if (ReadEntry(kind, v, value, why)) {
                s.values[key] = std::move(value);
                continue;
            }
            const bool restored = FromBackup(backup, section, key, kind, value);
            engine::Log::Errorf("prefs.json: {0}: {1}; {2}", engine::JsonPath(section, key), why,
                                restored ? "the backup's value is used" : "the entry is dropped");
            if (restored) s.values[key] = std::move(value);
            if (repairs) repairs->emplace_back(key, restored);
        }
    }
}

Store& Loaded() {
    Store& s = S();
    if (s.loaded) return s;
    // Set before the read, so without a data folder the store stays empty and the lookup is not
    // repeated until Reset.
    s.loaded = true;
    if (PlayerPrefs::FilePath().empty()) return s;
    SaveFiles::EnsureLoaded();
    Repairs repairs;
    ReadDocument(SaveFiles::Document(SaveFiles::File::Prefs), s, &SaveFiles::BackupDocument(SaveFiles::File::Prefs),
                 &repairs);
    s.writtenGeneration = SaveFiles::PrefsGeneration();
    SaveFiles::NoteRepairs(SaveFiles::File::Prefs, repairs);
    return s;
}

// No conversion between types: an int 3 read through GetFloat gives the default, not 3.0.
template <typename T>
T Get(const std::string& key, const T& def) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

template <typename T>
void Set(const std::string& key, T value) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    // Storing an equal value of the same type leaves the store clean, so it causes no write. NaN
    // would never compare equal here; SetFloat has already turned it into 0.
    if (it != s.values.end() && std::holds_alternative<T>(it->second) && std::get<T>(it->second) == value) return;
    s.values[key] = std::move(value);
    s.dirty = true;
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { Set<int>(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Get<int>(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    // JSON has no NaN or infinity; store such a value as 0 rather than write a broken file.
    Set<float>(key, std::isfinite(value) ? value : 0.0f);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Get<float>(key, defaultValue); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set<std::string>(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}
// True whatever the type, so a key can exist while GetInt still returns its default.
bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.count(key) != 0; }
void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = Loaded();
    if (s.values.erase(key)) s.dirty = true;
}
void PlayerPrefs::DeleteAll() {
    Store& s = Loaded();
    // Tested before the clear, which would hide that there was something to delete. The unknown
    // members survive.
    if (!s.values.empty()) s.dirty = true;
    s.values.clear();
}

bool PlayerPrefs::Save() {
    Store& s = Loaded();
    const int64_t generation = SaveFiles::PrefsGeneration();
    // A clean store is still written when the generation moved: last written 4, current 5 writes
    // the same values again, marked 5.
    if (!s.dirty && s.writtenGeneration == generation) return true;
    const std::string path = FilePath();
    if (path.empty()) return false;
    nlohmann::json ints = nlohmann::json::object(), floats = nlohmann::json::object(),
                   strings = nlohmann::json::object();
    for (auto& [k, v] : s.values) {
        if (auto* i = std::get_if<int>(&v)) ints[k] = *i;
        else if (auto* f = std::get_if<float>(&v)) floats[k] = *f;
        else strings[k] = std::get<std::string>(v);
    }
    // Starting from the unknown members carries them over; the known sections are then set on top.
    nlohmann::json doc = s.unknown;
    doc["ints"] = std::move(ints);
    doc["floats"] = std::move(floats);
    doc["strings"] = std::move(strings);
    doc["Generation"] = generation;
    // Invalid UTF-8 in a string must not make the dump throw.
    const std::string text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    // On failure dirty and writtenGeneration keep their values, so the next Save tries again.
    if (!SaveFiles::Write(SaveFiles::File::Prefs, text, generation)) return false;
    s.dirty = false;
    s.writtenGeneration = generation;
    return true;
}

bool PlayerPrefs::BackupInt(const std::string& key, int& out) {
    // Called for its effect: the first load must have run before the backup is consulted. `out` is
    // untouched when the result is false.
    Loaded();
    Value value;
    if (!FromBackup(&SaveFiles::BackupDocument(SaveFiles::File::Prefs), "ints", key, 0, value)) return false;
    out = std::get<int>(value);
    return true;
}

bool PlayerPrefs::BackupFloat(const std::string& key, float& out) {
    Loaded();
    Value value;
    if (!FromBackup(&SaveFiles::BackupDocument(SaveFiles::File::Prefs), "floats", key, 1, value)) return false;
    out = std::get<float>(value);
    return true;
}

void PlayerPrefs::NoteRepaired(const std::string& key, bool fromBackup) {
    // Makes a pending first load note its own repairs before this one.
    Loaded();
    SaveFiles::NoteRepairs(SaveFiles::File::Prefs, {{key, fromBackup}});
}

bool PlayerPrefs::LoadFromText(std::string_view text) {
    Store& s = S();
    s = Store{};
    // Marked loaded even if parsing fails, so the next accessor does not read the files over this
    // text.
    s.loaded = true;
    nlohmann::json doc;
    std::string why;
    if (!engine::ParseJsonText(text, doc, why, engine::JsonLimits{kMaxSaveFileBytes, 64}) || !doc.is_object()) return false;
    // No backup is passed, so a bad entry cannot be restored, and no repairs are noted.
    ReadDocument(doc, s);
    return true;
}

void PlayerPrefs::Reset() {
    // The fresh store has loaded false, which makes the next accessor load again.
    S() = Store{};
    SaveFiles::Forget();
}

std::string PlayerPrefs::FilePath() { return DataFile("prefs.json"); }

}  // namespace game
