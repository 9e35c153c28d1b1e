/*
 * Creates a map's static box colliders, sorted under one tagged object per surface, and the
 * trigger boxes used for its volumes.
 */
#include "game/maps/MapColliders.h"

#include "engine/physics/Physics.h"
#include "game/maps/MapGeometry.h"

namespace game {

void AddMapColliders(const MapLayout& layout, engine::GameObject* group) {
    // Slots are indexed by the Surface value, so a value of 4 or more needs a larger array. A
    // group is made on first use; surfaces without solid boxes get none.
    engine::GameObject* bySurface[4] = {};
    for (const MapBox& b : layout.boxes) {
        if (!b.collider) continue;
        const int s = int(b.surface);
        if (!bySurface[s]) {
            bySurface[s] = engine::GameObject::Create(SurfaceTag(b.surface), group->GetTransform());
            bySurface[s]->SetTag(SurfaceTag(b.surface));
        }
        engine::GameObject* o = engine::GameObject::Create("Box", bySurface[s]->GetTransform());
        o->SetTag(SurfaceTag(b.surface));
        o->GetTransform()->SetPositionAndRotation(b.center, BoxRotation(b));
        o->AddComponent<engine::BoxCollider>()->SetSize(b.size);
    }
}

void AddTriggerBox(engine::GameObject& object, const engine::Vector3& size) {
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
}

}  // namespace game
