/*
 * Converts the owned-items document between DataPreset and JSON. Reading fills a fresh preset
 * entry by entry and sorts what it does not recognise into a side object with the members "top",
 * "Store" and "BoughtWeapons"; writing merges those pieces back at the level they came from. The
 * two directions must therefore agree on these three names and on their shapes. Problems are
 * collected as text for the caller to log, and no file is touched here.
 */
#include "game/data/SaveData.h"

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"

namespace game {

using nlohmann::json;

std::string SaveDataToJson(const DataPreset& data, const json* unknown, int64_t generation) {
    // Members in declaration order, as the document has always been written.
    using ojson = nlohmann::ordered_json;
    // Gives null when the side object is absent or is not an object, so the null JSON value Saves
    // holds before a load adds nothing.
    auto part = [&](const char* name) -> const json* {
        if (!unknown || !unknown->is_object()) return nullptr;
        auto it = unknown->find(name);
        return it == unknown->end() ? nullptr : &*it;
    };
    ojson weapons = ojson::array();
    for (const auto& w : data.Store.BoughtWeapons) {
        ojson skins = ojson::array();
        for (auto s : w.Skins) skins.push_back(static_cast<int>(s));
        weapons.push_back({{"Type", static_cast<int>(w.Type)}, {"Skins", skins}});
    }
    // Kept weapons go after the known ones, so one that stood between two known weapons moves to
    // the end of the array. Dumping and parsing carries each value from json into the ordered
    // type.
    if (const json* extra = part("BoughtWeapons"))
        for (const auto& e : *extra) weapons.push_back(ojson::parse(e.dump()));
    ojson store = {{"BoughtWeapons", weapons},
                   {"BoughtHumanSkins", {{"Skins", data.Store.BoughtHumanSkins.Skins}}},
                   {"BoughtNextbotSkins", {{"Skins", data.Store.BoughtNextbotSkins.Skins}}}};
    // The reader sets aside only names it does not handle itself, so these assignments add members
    // and do not replace the three built above.
    if (const json* extra = part("Store"))
        for (auto& [k, v] : extra->items()) store[k] = ojson::parse(v.dump());
    ojson doc = {{"Version", data.Version}, {"Store", std::move(store)}};
    if (const json* extra = part("top"))
        for (auto& [k, v] : extra->items()) doc[k] = ojson::parse(v.dump());
    // The default of -1 leaves the member out, which suits text that is not meant for a save file.
    if (generation >= 0) doc["Generation"] = generation;
    // Invalid UTF-8 in a string is written as the replacement character; the default handler would
    // throw and the save would be lost.
    return doc.dump(-1, ' ', false, ojson::error_handler_t::replace);
}

namespace {

/// Reads an owned-skins list, dropping bad ids.
void ReadSkinList(const json& obj, PlayerSkinDataPreset& out, const std::string& path,
                  std::vector<std::string>& problems) {
    if (!obj.is_object()) {
        problems.push_back(path + ": expected an object; taken as empty");
        return;
    }
    auto it = obj.find("Skins");
    // A missing list is normal and stays silent, unlike one of the wrong type.
    if (it == obj.end()) return;
    if (!it->is_array()) {
        problems.push_back(path + ".Skins: expected an array; taken as empty");
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        int id = 0;
        std::string why;
        // A bad id costs only itself: [3, -1, 7] gives 3 and 7 and one line for index 1.
        if (engine::ReadInt((*it)[i], 0, INT32_MAX, id, why)) out.Skins.push_back(id);
        else problems.push_back(engine::JsonPath(path + ".Skins", i) + ": " + why + "; dropped");
    }
}

/// One owned weapon; false when it is dropped or kept aside as unknown.
bool ReadWeapon(const json& e, const std::string& path, StoreWeaponDataPreset& entry,
                std::vector<std::string>& problems, json* unknownWeapons) {
    if (!e.is_object()) {
        problems.push_back(path + ": expected an object; dropped");
        return false;
    }
    // An entry without a Type is still accepted and keeps the preset's default kind.
    if (auto t = e.find("Type"); t != e.end()) {
        int type = 0;
        std::string why;
        if (!engine::ReadInt(*t, 0, EnumCount<LootType>() - 1, type, why)) {
            // A kind above the ones this build knows comes from a newer build: keep it for that build.
            int64_t raw = 0;
            std::string ignored;
            // This range starts where the first one ends. A value equal to the enum count is kept
            // whole, skins included, while -1 or a string fails both reads and is dropped.
            if (unknownWeapons && engine::ReadInt(*t, EnumCount<LootType>(), INT64_MAX, raw, ignored)) {
                unknownWeapons->push_back(e);
                problems.push_back(path + ".Type: unknown weapon " + std::to_string(raw) + "; kept in the file");
            } else {
                problems.push_back(path + ".Type: " + why + "; dropped");
            }
            return false;
        }
        entry.Type = static_cast<LootType>(type);
    }
    if (auto s = e.find("Skins"); s != e.end()) {
        if (!s->is_array()) {
            problems.push_back(path + ".Skins: expected an array; taken as empty");
        } else {
            for (size_t i = 0; i < s->size(); ++i) {
                int skin = 0;
                std::string why;
                if (engine::ReadInt((*s)[i], 0, EnumCount<StoreWeaponSkinType>() - 1, skin, why))
                    entry.Skins.push_back(static_cast<StoreWeaponSkinType>(skin));
                else problems.push_back(engine::JsonPath(path + ".Skins", i) + ": " + why + "; dropped");
            }
        }
    }
    return true;
}

}  // namespace

void SaveDataFromJson(const json& doc, DataPreset& out, std::vector<std::string>& problems, json* unknown) {
    DataPreset d;
    // The three containers exist from the start because ReadWeapon appends to the array through a
    // pointer and the writer iterates over each of them.
    json extra = {{"top", json::object()}, {"Store", json::object()}, {"BoughtWeapons", json::array()}};
    if (!doc.is_object()) {
        problems.push_back("expected an object; starting fresh");
        // This path leaves `unknown` as the caller passed it, so a caller that reuses the object
        // must clear it first.
        out = std::move(d);
        return;
    }
    for (auto& [key, value] : doc.items()) {
        if (key == "Version") {
            std::string why;
            if (!engine::ReadString(value, d.Version, why)) {
                d.Version = kSaveDataVersion;
                problems.push_back("Version: " + why + "; the current tag is used");
            }
        } else if (key == "Store") {
            if (!value.is_object()) {
                problems.push_back("Store: expected an object; taken as empty");
                // Only this member is given up; the loop goes on, so the other top-level members
                // are still read.
                continue;
            }
            for (auto& [member, v] : value.items()) {
                const std::string path = "Store." + member;
                if (member == "BoughtWeapons") {
                    if (!v.is_array()) {
                        problems.push_back(path + ": expected an array; taken as empty");
                        continue;
                    }
                    for (size_t i = 0; i < v.size(); ++i) {
                        StoreWeaponDataPreset entry;
                        if (ReadWeapon(v[i], engine::JsonPath(path, i), entry, problems, &extra["BoughtWeapons"]))
                            d.Store.BoughtWeapons.push_back(std::move(entry));
                    }
                } else if (member == "BoughtHumanSkins") {
                    ReadSkinList(v, d.Store.BoughtHumanSkins, path, problems);
                } else if (member == "BoughtNextbotSkins") {
                    ReadSkinList(v, d.Store.BoughtNextbotSkins, path, problems);
                } else {
                    extra["Store"][member] = v;
                }
            }
        } else if (key != "Generation") {
            // "Generation" is left out because it belongs to the save being written: a kept copy
            // would put the old number into text written without one.
            extra["top"][key] = value;
        }
    }
    if (unknown) *unknown = std::move(extra);
    // The result is handed over in one step at the end, so earlier contents of `out` never mix
    // with the new ones.
    out = std::move(d);
}

}  // namespace game
