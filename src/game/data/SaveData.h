#pragma once
/// The owned-items document stored in the file "data": field names, nesting and
/// integer enumerations are fixed so stored files stay readable.
///   {"Version":"v04292023_a","Store":{"BoughtWeapons":[{"Type":5,"Skins":[1]}],
///    "BoughtHumanSkins":{"Skins":[]},"BoughtNextbotSkins":{"Skins":[]}}}
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "game/data/Enums.h"

namespace game {

/// The tag a fresh document carries. Written, never compared.
inline constexpr const char* kSaveDataVersion = "v04292023_a";

struct StoreWeaponDataPreset {
    LootType Type = LootType::Weapon_5;
    std::vector<StoreWeaponSkinType> Skins;
};

struct PlayerSkinDataPreset {
    /// Owned skin ids in the order obtained (indices into the side's skin list).
    std::vector<int> Skins;
};

struct StoreDataPreset {
    std::vector<StoreWeaponDataPreset> BoughtWeapons;
    PlayerSkinDataPreset BoughtHumanSkins;
    PlayerSkinDataPreset BoughtNextbotSkins;
};

struct DataPreset {
    std::string Version = kSaveDataVersion;
    StoreDataPreset Store;
};

/// Compact JSON of the document.
std::string SaveDataToJson(const DataPreset& data);
/// Fills a fresh document from `doc`: members the file lacks keep their fresh
/// values. False with `why` on a wrong type or an out-of-range enumeration.
bool SaveDataFromJson(const nlohmann::json& doc, DataPreset& out, std::string& why);

}  // namespace game
