/*
 * Swaps one material on the scope's renderer while aiming and times the muzzle flash. OnAim keeps
 * the replaced material so that OnAimStop can put it back, while Effect starts a countdown that
 * Update runs down by the frame time.
 */
#include "game/player/weapons/Scope.h"

#include "engine/render/Render.h"

namespace game {

void Scope::OnAim() {
    auto* r = dynamic_cast<engine::MeshRenderer*>(renderer.Get());
    if (!r || !materialHidden || materialIndex < 0 || size_t(materialIndex) >= r->materials.size()) return;
    _materialDefault = r->materials[size_t(materialIndex)];
    r->materials[size_t(materialIndex)] = materialHidden;
}

void Scope::OnAimStop() {
    auto* r = dynamic_cast<engine::MeshRenderer*>(renderer.Get());
    if (!r || !_materialDefault || materialIndex < 0 || size_t(materialIndex) >= r->materials.size()) return;
    r->materials[size_t(materialIndex)] = _materialDefault;
}

void Muzzle::Effect() {
    // A shot during a running flash restarts the full time instead of adding to it.
    _flashLeft = flashDuration;
    if (auto* f = flash.Get()) f->SetActive(true);
}

void Muzzle::Update() {
    if (_flashLeft <= 0.0f) return;
    _flashLeft -= engine::Time::deltaTime;
    if (_flashLeft <= 0.0f)
        if (auto* f = flash.Get()) f->SetActive(false);
}

}  // namespace game
