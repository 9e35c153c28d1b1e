/*
 * Chooses a weapon's attachments and walks through its magazines. Awake counts the model's
 * magazines and calls Choose; afterwards ChangeMagazine moves magazineIndex forward and
 * AddMagazine appends, so the list never shrinks here and spent magazines are told apart by their
 * Used flag.
 */
#include "game/player/weapons/WeaponAttachmentManager.h"

namespace game {
namespace {

template <typename T>
void Pick(WeaponAttachmentManager::Slot<T>& slot) {
    const int n = int(slot.candidates.size());
    // The min keeps the range from being empty: a firstRandomIndex of 5 with 3 candidates becomes
    // 2.
    if (slot.random && n > 0) slot.index = engine::Random::Range(std::min(slot.firstRandomIndex, n - 1), n);
    slot.chosen = (slot.index >= 0 && slot.index < n) ? slot.candidates[size_t(slot.index)] : engine::Ref<T>();
}

}  // namespace

void WeaponAttachmentManager::Awake() {
    // Taken before any pickup is appended, because AddedMagazines subtracts it from the list size.
    modelMagazines = int(magazineArray.size());
    Choose();
}

void WeaponAttachmentManager::Choose() {
    Pick(scope);
    Pick(muzzle);
    Pick(laser);
    Pick(grip);
    if (magazineRandom && !magazineArray.empty()) magazineIndex = engine::Random::Range(0, int(magazineArray.size()));
}

Magazine* WeaponAttachmentManager::EquippedMagazine() const {
    if (magazineIndex < 0 || magazineIndex >= int(magazineArray.size())) return nullptr;
    return magazineArray[size_t(magazineIndex)].Get();
}

MagazineBehaviour* WeaponAttachmentManager::GetEquippedMagazine() const { return EquippedMagazine(); }

void WeaponAttachmentManager::ChangeMagazine() {
    // Marked even when no next magazine exists, so the last one drops out of GetAllBulletCount
    // while staying equipped.
    if (Magazine* m = EquippedMagazine()) m->Used = true;
    if (CanChangeMagazine()) ++magazineIndex;
}

void WeaponAttachmentManager::AddMagazine(Magazine* magazine) {
    if (!magazine) return;
    magazineArray.emplace_back(magazine);
    if (onMagazineAdded) onMagazineAdded();
}

int WeaponAttachmentManager::GetAllBulletCount() const {
    int sum = 0;
    for (const auto& ref : magazineArray)
        if (const Magazine* m = ref.Get(); m && !m->Used) sum += std::max(0, m->_ammunitionTotal);
    return sum;
}

int WeaponAttachmentManager::GetBulletCountExceptCurrent() const {
    const Magazine* first = magazineArray.empty() ? nullptr : magazineArray.front().Get();
    // Once all magazines are used the sum is 0, and the floor turns 0 - 30 into 0.
    return std::max(0, GetAllBulletCount() - (first ? first->_ammunitionTotal : 0));
}

}  // namespace game
