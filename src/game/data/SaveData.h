#pragma once
/// The owned-items document stored in the file "data": field names, nesting and
/// integer enumerations are fixed so stored files stay readable.
///   {"Version":"v04292023_a","Store":{"BoughtWeapons":[{"Type":5,"Skins":[1]}],
///    "BoughtHumanSkins":{"Skins":[]},"BoughtNextbotSkins":{"Skins":[]}}}
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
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

/// Compact JSON of the document. `unknown` (from SaveDataFromJson) puts back what a
/// newer build stored; a `generation` >= 0 is written as "Generation" (see SaveFiles.h).
std::string SaveDataToJson(const DataPreset& data, const nlohmann::json* unknown = nullptr, int64_t generation = -1);
/// Fills a fresh document from `doc`, keeping every good entry: members the file
/// lacks keep their fresh values; a wrong-typed or out-of-range value is dropped
/// (or defaulted) with one line in `problems` naming it. Members this build does
/// not know and weapons of kinds it does not know go to `unknown` (an object) when
/// given, to be written back unchanged.
void SaveDataFromJson(const nlohmann::json& doc, DataPreset& out, std::vector<std::string>& problems,
                      nlohmann::json* unknown = nullptr);

}  // namespace game
