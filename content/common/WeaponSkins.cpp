/*
 * Fixed lookup tables for weapon skins: design, default number and material name, all computed
 * from the arguments alone.
 */
#include "WeaponSkins.h"

#include "Canvas.h"

namespace content {

WeaponSkinDesign WeaponSkin(const std::string& weapon, int k) {
    if (k == 1) {
        if (weapon == "Weapon_17") return {"Gold", Hex("#D4AF37"), Hex("#2B2D33")};
        if (weapon == "Weapon_18") return {"Neon", Hex("#4B1D8F"), Hex("#39FF88")};
        if (weapon == "Weapon_19") return {"Candy", Hex("#FF7EB6"), Hex("#FFF4FA")};
        // Weapons without a design of their own share this one.
        return {"Desert", Hex("#C8A46E"), Hex("#5A4632")};
    }
    if (k == 2) return {"Woodland", Hex("#5E8C31"), Hex("#D9D9D9")};
    // Skin 0 and any number other than 1 or 2 end here, with an empty pattern.
    return {"", Hex("#3B3F46"), Hex("#6B4F3A")};
}

int DefaultWeaponSkin(const std::string&, bool madeOnAnotherModel) { return madeOnAnotherModel ? 1 : 0; }

std::string WeaponSkinMaterial(const std::string& weapon, int k, const char* slot) {
    return "Materials/Weapons/" + weapon + "_Skin_" + std::to_string(k) + "_" + slot;
}

}  // namespace content
