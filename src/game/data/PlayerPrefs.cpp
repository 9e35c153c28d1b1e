#include "game/data/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <variant>

#include "engine/core/Core.h"
#include "game/data/DataDir.h"
#include "game/data/JsonFile.h"

namespace game {

namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    bool loaded = false;
    bool dirty = false;
    std::map<std::string, Value> values;
};

Store& S() {
    static Store store;
    return store;
}

bool Accept(const nlohmann::json& doc, std::string& why) {
    if (!doc.is_object()) {
        why = "expected an object";
        return false;
    }
    for (auto& [section, v] : doc.items()) {
        (void)v;
        if (section != "ints" && section != "floats" && section != "strings") {
            why = "unexpected member " + section;
            return false;
        }
    }
    for (auto& [section, check] : {std::pair<const char*, int>{"ints", 0}, {"floats", 1}, {"strings", 2}}) {
        auto it = doc.find(section);
        if (it == doc.end()) continue;
        if (!it->is_object()) {
            why = std::string(section) + ": expected an object";
            return false;
        }
        for (auto& [key, v] : it->items()) {
            bool ok = check == 0 ? (v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX)
                    : check == 1 ? v.is_number()
                                 : v.is_string();
            if (!ok) {
                why = std::string(section) + "." + key + ": wrong type or out of range";
                return false;
            }
        }
    }
    return true;
}

Store& Loaded() {
    Store& s = S();
    if (s.loaded) return s;
    s.loaded = true;
    const std::string path = PlayerPrefs::FilePath();
    if (path.empty()) return s;
    nlohmann::json doc;
    const LoadStatus status = LoadJsonWithRecovery(path, kMaxSaveFileBytes, Accept, doc);
    if (status != LoadStatus::Loaded && status != LoadStatus::FromBackup) return s;
    if (auto it = doc.find("ints"); it != doc.end())
        for (auto& [k, v] : it->items()) s.values[k] = static_cast<int>(v.get<int64_t>());
    if (auto it = doc.find("floats"); it != doc.end())
        for (auto& [k, v] : it->items()) s.values[k] = v.get<float>();
    if (auto it = doc.find("strings"); it != doc.end())
        for (auto& [k, v] : it->items()) s.values[k] = v.get<std::string>();
    return s;
}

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
bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.count(key) != 0; }
void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = Loaded();
    if (s.values.erase(key)) s.dirty = true;
}
void PlayerPrefs::DeleteAll() {
    Store& s = Loaded();
    if (!s.values.empty()) s.dirty = true;
    s.values.clear();
}

bool PlayerPrefs::Save() {
    Store& s = Loaded();
    if (!s.dirty) return true;
    const std::string path = FilePath();
    if (path.empty()) return false;
    nlohmann::json ints = nlohmann::json::object(), floats = nlohmann::json::object(),
                   strings = nlohmann::json::object();
    for (auto& [k, v] : s.values) {
        if (auto* i = std::get_if<int>(&v)) ints[k] = *i;
        else if (auto* f = std::get_if<float>(&v)) floats[k] = *f;
        else strings[k] = std::get<std::string>(v);
    }
    nlohmann::json doc = {{"ints", ints}, {"floats", floats}, {"strings", strings}};
    // Invalid UTF-8 in a string must not make the dump throw.
    const std::string text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    if (!WriteFileAtomic(path, text)) return false;
    s.dirty = false;
    return true;
}

void PlayerPrefs::Reset() {
    Store& s = S();
    s.loaded = false;
    s.dirty = false;
    s.values.clear();
}

std::string PlayerPrefs::FilePath() { return DataFile("prefs.json"); }

}  // namespace game
