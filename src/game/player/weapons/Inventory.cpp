/*
 * Builds the weapon list from child objects and switches between them by deactivating the previous
 * one and activating the next.
 */
#include "game/player/weapons/Inventory.h"

#include "engine/render/Render.h"

namespace game {

void Inventory::Init(int equippedAtStart) {
    weapons.clear();
    for (engine::GameObject* child : GetGameObject()->Children())
        if (Weapon* w = child->GetComponent<Weapon>()) weapons.emplace_back(w);
    for (auto& w : weapons)
        if (Weapon* weapon = w.Get()) weapon->GetGameObject()->SetActive(false);
    equipped.Reset(nullptr);
    // Matters when Init runs again: Equip refuses the index already equipped, which would leave
    // every weapon inactive.
    equippedIndex = -1;
    Equip(equippedAtStart, true);
}

WeaponBehaviour* Inventory::Equip(int index, bool activeView) {
    if (weapons.empty() || index < 0 || index >= int(weapons.size()) || index == equippedIndex) return equipped.Get();
    if (Weapon* current = equipped.Get()) current->GetGameObject()->SetActive(false);
    equippedIndex = index;
    equipped = weapons[size_t(index)];
    if (Weapon* w = equipped.Get()) {
        w->GetGameObject()->SetActive(true);
        // Set on every change of weapon, so one that was hidden shows again when next equipped
        // with activeView true.
        for (auto* r : w->GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetEnabled(activeView);
    }
    return equipped.Get();
}

}  // namespace game
