#include "game/player/weapons/WeaponTunables.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Core.h"
#include "engine/resources/Resources.h"
#include "game/data/Configuration.h"

namespace game {
namespace {

std::vector<WeaponTunable>& Table() {
    static std::vector<WeaponTunable> table;
    return table;
}
bool& Loaded() {
    static bool loaded = false;
    return loaded;
}

template <typename T>
bool Read(const nlohmann::json& o, const char* key, T& out, std::string& error) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    try {
        out = it->get<T>();
        return true;
    } catch (const nlohmann::json::exception&) {
        error = std::string("field \"") + key + "\" has the wrong type";
        return false;
    }
}

}  // namespace

std::string WeaponTunables::AssetFile(const std::string& relative) {
    const std::filesystem::path config(Configuration::Path());
    return (config.parent_path() / relative).string();
}

std::string WeaponTunables::Path() { return AssetFile("weapons/weapons.json"); }

bool WeaponTunables::FromJson(const nlohmann::json& doc, std::vector<WeaponTunable>& out, std::string& error) {
    out.assign(1, WeaponTunable{});
    out[0].name = "Hands";
    out[0].weaponName = "Hands";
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
                  Read(w, "projectile", t.projectile, error) && Read(w, "soundFire", t.soundFire, error) &&
                  Read(w, "reloadSeconds", t.reloadSeconds, error) &&
                  Read(w, "reloadEmptySeconds", t.reloadEmptySeconds, error);
        if (!ok) {
            error = t.name + ": " + error;
            return false;
        }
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
    std::vector<uint8_t> bytes;
    nlohmann::json doc;
    std::string error;
    std::vector<WeaponTunable> table;
    if (!engine::Resources::ReadFile(path, bytes, 1u << 20)) return false;
    if (!engine::Resources::ParseJson(std::string(bytes.begin(), bytes.end()), doc, path)) return false;
    if (!FromJson(doc, table, error)) {
        engine::Log::Errorf("Weapons: {0} is damaged: {1}", path, error);
        return false;
    }
    Table() = std::move(table);
    Loaded() = true;
    return true;
}

const std::vector<WeaponTunable>& WeaponTunables::All() {
    if (!Loaded()) {
        Loaded() = true;
        if (!Load(Path())) {
            std::string unused;
            FromJson(nlohmann::json::object({{"weapons", nlohmann::json::array()}}), Table(), unused);
        }
    }
    return Table();
}

}  // namespace game
