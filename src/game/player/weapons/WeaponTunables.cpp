/*
 * Turns the JSON weapon list into records and keeps them in one table for the whole process, with
 * a built-in "Hands" record at index 0. The first call to All() loads the file; Load() can also be
 * called directly to replace the table. Parsing fills a local vector that is moved into the shared
 * one only after the whole document passes, so a failed load leaves the current table as it was.
 * If the first load fails, the table holds "Hands" alone.
 */
#include "game/player/weapons/WeaponTunables.h"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/core/Core.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"
#include "game/data/Configuration.h"

namespace game {
namespace {

std::vector<WeaponTunable>& Table() {
    static std::vector<WeaponTunable> table;
    return table;
}
// True once All() has tried to load, even if that failed, or once Load() has succeeded.
bool& Loaded() {
    static bool loaded = false;
    return loaded;
}

/// An optional field: absent keeps the default; present must be valid. Every
/// number of a weapon (rates, spreads, counts, times) is finite and not negative.
bool Check(bool ok, const char* key, const std::string& why, std::string& error) {
    if (!ok) error = std::string("field \"") + key + "\": " + why;
    return ok;
}
// The type of `out` picks the overload. An absent key short-circuits to true and leaves `out`
// untouched, so the record's own default survives.
bool Read(const nlohmann::json& o, const char* key, std::string& out, std::string& error) {
    auto it = o.find(key);
    std::string why;
    return it == o.end() || Check(engine::ReadString(*it, out, why), key, why, error);
}
bool Read(const nlohmann::json& o, const char* key, bool& out, std::string& error) {
    auto it = o.find(key);
    std::string why;
    return it == o.end() || Check(engine::ReadBool(*it, out, why), key, why, error);
}
// Zero passes here, even for counts that need at least one; FromJson applies that stricter limit
// afterwards.
bool Read(const nlohmann::json& o, const char* key, int& out, std::string& error) {
    auto it = o.find(key);
    std::string why;
    return it == o.end() || Check(engine::ReadInt(*it, 0, 1000000, out, why), key, why, error);
}
bool Read(const nlohmann::json& o, const char* key, float& out, std::string& error) {
    auto it = o.find(key);
    std::string why;
    return it == o.end() || Check(engine::ReadFloat(*it, 0.0, 1e6, out, why), key, why, error);
}

}  // namespace

std::string WeaponTunables::AssetFile(const std::string& relative) {
    const std::filesystem::path config(Configuration::Path());
    return (config.parent_path() / relative).string();
}

// An absolute `relative` would replace the root, since that is how the path operator / joins.
std::string WeaponTunables::GeneratedFile(const std::string& relative) {
    return (std::filesystem::path(engine::Resources::Root()) / relative).string();
}

std::string WeaponTunables::Path() { return GeneratedFile("weapons/weapons.json"); }

// On failure `out` still holds "Hands" and the entries accepted so far, so use it only when the
// result is true.
bool WeaponTunables::FromJson(const nlohmann::json& doc, std::vector<WeaponTunable>& out, std::string& error) {
    out.assign(1, WeaponTunable{});
    out[0].name = "Hands";
    out[0].weaponName = "Hands";
    // The order matters: indexing a const JSON object with a missing key is undefined, so
    // contains() has to come first.
    if (!doc.is_object() || !doc.contains("weapons") || !doc["weapons"].is_array()) {
        error = "no \"weapons\" list";
        return false;
    }
    for (const auto& w : doc["weapons"]) {
        if (!w.is_object()) {
            error = "a weapon entry is not an object";
            return false;
        }
        WeaponTunable t;
        // The chain stops at the first bad field, so `error` describes that one. The name is read
        // first so that later messages can carry it, as in: Rifle: field "spread": ...
        bool ok = Read(w, "name", t.name, error) && Read(w, "weaponName", t.weaponName, error) &&
                  Read(w, "model", t.model, error) && Read(w, "sidecar", t.sidecar, error) &&
                  Read(w, "controller", t.controller, error) && Read(w, "roundsPerMinutes", t.roundsPerMinutes, error) &&
                  Read(w, "automatic", t.automatic, error) && Read(w, "boltAction", t.boltAction, error) &&
                  Read(w, "shotCount", t.shotCount, error) && Read(w, "spread", t.spread, error) &&
                  Read(w, "projectileImpulse", t.projectileImpulse, error) &&
                  Read(w, "cycledReload", t.cycledReload, error) &&
                  Read(w, "canReloadWhenFull", t.canReloadWhenFull, error) &&
                  Read(w, "automaticReloadOnEmpty", t.automaticReloadOnEmpty, error) &&
                  Read(w, "automaticReloadOnEmptyDelay", t.automaticReloadOnEmptyDelay, error) &&
                  Read(w, "canReloadAimed", t.canReloadAimed, error) &&
                  Read(w, "multiplierMovementSpeed", t.multiplierMovementSpeed, error) &&
                  Read(w, "magazineRounds", t.magazineRounds, error) && Read(w, "magazines", t.magazines, error) &&
                  Read(w, "fieldOfViewMultiplierAim", t.fieldOfViewMultiplierAim, error) &&
                  Read(w, "scopeSpreadMultiplier", t.scopeSpreadMultiplier, error) &&
                  Read(w, "projectile", t.projectile, error) && Read(w, "soundSet", t.soundSet, error) &&
                  Read(w, "reloadSeconds", t.reloadSeconds, error) &&
                  Read(w, "reloadEmptySeconds", t.reloadEmptySeconds, error);
        if (!ok) {
            error = t.name + ": " + error;
            return false;
        }
        // This also covers defaults kept for absent fields. A shotCount of 0 passes Read but is
        // refused here, while a spread of 0 is allowed. One bad entry rejects the whole list.
        if (t.roundsPerMinutes <= 0 || t.shotCount < 1 || t.magazineRounds < 1 || t.magazines < 1 || t.spread < 0) {
            error = t.name + ": a rate, count or spread is out of range";
            return false;
        }
        if (t.weaponName.empty()) t.weaponName = t.name;
        out.push_back(std::move(t));
    }
    return true;
}

bool WeaponTunables::Load(const std::string& path) {
    std::string text, error;
    nlohmann::json doc;
    std::vector<WeaponTunable> table;
    engine::JsonLimits limits;
    // 1,048,576 bytes, applied to both the file read and the parser.
    limits.maxBytes = 1u << 20;
    if (engine::ReadFileCapped(path, limits.maxBytes, text, error) != engine::FileReadStatus::Ok) {
        engine::Log::Errorf("Weapons: {0} cannot be read: {1}", path, error);
        return false;
    }
    if (!engine::ParseJsonText(text, doc, error, limits)) {
        engine::Log::Errorf("Weapons: {0} is damaged: {1}", path, error);
        return false;
    }
    if (!FromJson(doc, table, error)) {
        engine::Log::Errorf("Weapons: {0} is damaged: {1}", path, error);
        return false;
    }
    // Pointers and iterators to elements obtained earlier from All() become invalid here; a
    // reference to the vector itself sees the new contents.
    Table() = std::move(table);
    Loaded() = true;
    return true;
}

const std::vector<WeaponTunable>& WeaponTunables::All() {
    if (!Loaded()) {
        // Set before loading so that a failure is not retried, and logged again, on every call.
        Loaded() = true;
        if (!Load(Path())) {
            std::string unused;
            // An empty list is valid input, so this leaves just the "Hands" record.
            FromJson(nlohmann::json::object({{"weapons", nlohmann::json::array()}}), Table(), unused);
        }
    }
    return Table();
}

}  // namespace game
