#pragma once
// The weapon skins: a design per weapon and skin number (its paint pattern and
// two colours), shared by the models (paint submeshes), the pictures (pattern
// tiles, store icons) and the skin materials, so all three agree.
#include <string>

#include "engine/core/Math.h"

namespace content {

/// One skin: the paint's pattern tile ("" for plain paint) and its colours.
struct WeaponSkinDesign {
    std::string pattern;
    engine::Color main, accent;
};

/// Skins made for every weapon.
constexpr int kWeaponSkins = 3;

/// The design of skin `k` (0..kWeaponSkins-1) of the weapon named `weapon` ("Weapon_17").
WeaponSkinDesign WeaponSkin(const std::string& weapon, int k);
/// The skin a weapon wears by default: its own variant skin for the weapons made on
/// another's model, else skin 0.
int DefaultWeaponSkin(const std::string& weapon, bool madeOnAnotherModel);

/// Material resource names of skin `k`: the paint, the accent and the fixed details.
std::string WeaponSkinMaterial(const std::string& weapon, int k, const char* slot);
/// The one material of the parts no skin changes (sights, bolts): vertex colours as they are.
inline const char* kWeaponDetailMaterial = "Materials/Weapons/Detail";

}  // namespace content
