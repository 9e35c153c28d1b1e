#pragma once
/// The skin side of a first-person weapon model: its renderers in the order the
/// store's skins dress them (the body, then the loaded magazine), and the skin it
/// wears. A skin stays on until another one is put on.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Render.h"
#include "game/data/Configuration.h"

namespace game {

class PlayerWeapon final : public engine::Component {
public:
    /// The weapon's renderers in the order the skins use.
    std::vector<engine::Ref<engine::MeshRenderer>> _skinRenderers;

    /// Renderer i takes material j from parts[i].Materials[j], as many as it has slots.
    /// A skin with fewer parts than renderers, or a part with fewer materials than its
    /// renderer's slots, is a data error: one log line, and the weapon keeps what it wore.
    bool SetSkin(const std::vector<WeaponSkin::SkinMaterialsPreset>& parts);
    /// The name the last skin put on was given (empty before the first).
    const std::string& SkinName() const { return _skinName; }
    void SetSkinName(std::string name) { _skinName = std::move(name); }

private:
    std::string _skinName;
};

/// The material a skin names ("Materials/Weapons/Weapon_3_Skin_1_Paint"): a JSON
/// resource with "color" and an optional tiled "texture" (both read through the
/// resource cache).
/// A missing or damaged one logs once and gives a plain white material (the
/// model's own colours).
engine::MaterialPtr WeaponSkinMaterial(const std::string& name);

}  // namespace game
