/*
 * Dresses a weapon model in a skin in two passes: SetSkin first compares the preset with the
 * renderers and their slots, and once it all fits, builds the materials through WeaponSkinMaterial
 * and swaps them in. A refused skin therefore leaves no renderer half changed. Materials are made
 * anew for each slot, so two slots naming the same resource do not share one.
 */
#include "game/player/weapons/PlayerWeapon.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "game/player/PlayerContent.h"

namespace game {

bool PlayerWeapon::SetSkin(const std::vector<WeaponSkin::SkinMaterialsPreset>& parts) {
    if (parts.size() < _skinRenderers.size())
        return engine::Log::Fail(false, "Weapon skin: {0} parts for {1} renderers of {2}", parts.size(),
                                 _skinRenderers.size(), GetGameObject()->Name());
    // Nothing is written in this loop. A renderer with 2 slots refuses a part with 1 material but
    // accepts one with 3.
    for (size_t i = 0; i < _skinRenderers.size(); ++i) {
        const engine::MeshRenderer* r = _skinRenderers[i].Get();
        if (r && parts[i].Materials.size() < r->materials.size())
            return engine::Log::Fail(false, "Weapon skin: part {0} of {1} has {2} materials for {3} slots", i,
                                     GetGameObject()->Name(), parts[i].Materials.size(), r->materials.size());
    }
    for (size_t i = 0; i < _skinRenderers.size(); ++i) {
        engine::MeshRenderer* r = _skinRenderers[i].Get();
        if (!r) continue;
        // Sized by the slots the renderer has now, so surplus materials in the part are ignored.
        std::vector<engine::MaterialPtr> list(r->materials.size());
        for (size_t j = 0; j < list.size(); ++j) list[j] = WeaponSkinMaterial(parts[i].Materials[j]);
        r->materials = std::move(list);
    }
    return true;
}

engine::MaterialPtr WeaponSkinMaterial(const std::string& name) {
    auto m = engine::Material::Create(engine::Color::White());
    m->name = name;
    m->fog = false;  // the first-person weapon is never in the distance
    const nlohmann::json j = content::LoadJson(name);
    // `value` throws on JSON that is not an object, hence the test before it.
    const nlohmann::json color = j.is_object() ? j.value("color", nlohmann::json()) : nlohmann::json();
    if (!j.is_object()) {
        engine::Log::Errorf("Weapon skin: no material {0}", name);
    } else if (color.is_array() && color.size() >= 3 && color[0].is_number() && color[1].is_number() && color[2].is_number()) {
        // Alpha is fixed at 1; a fourth number is not read.
        m->color = engine::Color(color[0].get<float>(), color[1].get<float>(), color[2].get<float>(), 1.0f);
    }
    if (j.is_object() && j.contains("texture") && j["texture"].is_string()) {
        engine::TextureOptions options;
        options.wrap = engine::WrapMode::Repeat;
        m->texture = engine::Resources::LoadGpuTexture(j["texture"].get<std::string>(), options);
        if (!m->texture) engine::Log::Errorf("Weapon skin: no pattern {0} for {1}", j["texture"].get<std::string>(), name);
    }
    return m;
}

}  // namespace game
