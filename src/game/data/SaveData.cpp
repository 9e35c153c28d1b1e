#include "game/data/SaveData.h"

#include <nlohmann/json.hpp>

namespace game {

using nlohmann::json;

std::string SaveDataToJson(const DataPreset& data) {
    // Members in declaration order, as the document has always been written.
    using ojson = nlohmann::ordered_json;
    ojson weapons = ojson::array();
    for (const auto& w : data.Store.BoughtWeapons) {
        ojson skins = ojson::array();
        for (auto s : w.Skins) skins.push_back(static_cast<int>(s));
        weapons.push_back({{"Type", static_cast<int>(w.Type)}, {"Skins", skins}});
    }
    ojson doc = {{"Version", data.Version},
                {"Store",
                 {{"BoughtWeapons", weapons},
                  {"BoughtHumanSkins", {{"Skins", data.Store.BoughtHumanSkins.Skins}}},
                  {"BoughtNextbotSkins", {{"Skins", data.Store.BoughtNextbotSkins.Skins}}}}}};
    return doc.dump(-1, ' ', false, ojson::error_handler_t::replace);
}

namespace {

bool IntIn(const json& v, int64_t lo, int64_t hi) {
    return v.is_number_integer() && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}

bool ReadSkinList(const json& obj, PlayerSkinDataPreset& out, const std::string& path, std::string& why) {
    if (!obj.is_object()) {
        why = path + ": expected an object";
        return false;
    }
    auto it = obj.find("Skins");
    if (it == obj.end()) return true;
    if (!it->is_array()) {
        why = path + ".Skins: expected an array";
        return false;
    }
    for (const auto& v : *it) {
        if (!IntIn(v, INT32_MIN, INT32_MAX)) {
            why = path + ".Skins: expected integers";
            return false;
        }
        out.Skins.push_back(static_cast<int>(v.get<int64_t>()));
    }
    return true;
}

}  // namespace

bool SaveDataFromJson(const json& doc, DataPreset& out, std::string& why) {
    DataPreset d;
    if (!doc.is_object()) {
        why = "expected an object";
        return false;
    }
    if (auto it = doc.find("Version"); it != doc.end()) {
        if (!it->is_string()) {
            why = "Version: expected a string";
            return false;
        }
        d.Version = it->get<std::string>();
    }
    if (auto it = doc.find("Store"); it != doc.end()) {
        const json& store = *it;
        if (!store.is_object()) {
            why = "Store: expected an object";
            return false;
        }
        if (auto w = store.find("BoughtWeapons"); w != store.end()) {
            if (!w->is_array()) {
                why = "Store.BoughtWeapons: expected an array";
                return false;
            }
            for (const auto& e : *w) {
                if (!e.is_object()) {
                    why = "Store.BoughtWeapons: expected objects";
                    return false;
                }
                StoreWeaponDataPreset entry;
                if (auto t = e.find("Type"); t != e.end()) {
                    if (!IntIn(*t, 0, EnumCount<LootType>() - 1)) {
                        why = "Store.BoughtWeapons.Type: not a weapon";
                        return false;
                    }
                    entry.Type = static_cast<LootType>(t->get<int>());
                }
                if (auto s = e.find("Skins"); s != e.end()) {
                    if (!s->is_array()) {
                        why = "Store.BoughtWeapons.Skins: expected an array";
                        return false;
                    }
                    for (const auto& v : *s) {
                        if (!IntIn(v, 0, EnumCount<StoreWeaponSkinType>() - 1)) {
                            why = "Store.BoughtWeapons.Skins: not a skin";
                            return false;
                        }
                        entry.Skins.push_back(static_cast<StoreWeaponSkinType>(v.get<int>()));
                    }
                }
                d.Store.BoughtWeapons.push_back(std::move(entry));
            }
        }
        if (auto h = store.find("BoughtHumanSkins"); h != store.end())
            if (!ReadSkinList(*h, d.Store.BoughtHumanSkins, "Store.BoughtHumanSkins", why)) return false;
        if (auto n = store.find("BoughtNextbotSkins"); n != store.end())
            if (!ReadSkinList(*n, d.Store.BoughtNextbotSkins, "Store.BoughtNextbotSkins", why)) return false;
    }
    out = std::move(d);
    return true;
}

}  // namespace game
