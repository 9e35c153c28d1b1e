#include "game/player/weapons/Projectile.h"

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/player/PlayerContent.h"

namespace game {

void Projectile::Start() { GetScene().Destroy(GetGameObject(), lifetime); }

void Projectile::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && FromPlayer.Get() && collision.gameObject->GetTransform()->Root() ==
                                                        FromPlayer->GetTransform()->Root())
        return;
    GetScene().Destroy(GetGameObject());
}

namespace {

engine::GameObject* BuildShot(engine::Transform* parent, const char* name, const engine::Vector3& size,
                              const engine::Color& color, float radius, bool projectile) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetLayer(engine::Physics::IgnoreRaycastLayer);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    static std::unordered_map<std::string, engine::MeshPtr> meshes;
    auto& mesh = meshes[name];
    if (!mesh) mesh = engine::Mesh::Create(engine::Primitives::Box(size));
    r->mesh = mesh;
    auto material = engine::Material::Create(color, nullptr, false);
    material->emission = color;
    r->SetMaterial(material);
    auto* c = go->AddComponent<engine::SphereCollider>();
    c->SetRadius(radius);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(!projectile);
    rb->SetMass(projectile ? 0.02f : 0.01f);
    if (projectile) {
        rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
        go->AddComponent<Projectile>();
    }
    return go;
}

}  // namespace

void RegisterProjectileTemplates() {
    content::RegisterTemplate("Prefabs/Projectiles/Bullet", [](engine::Transform* parent) {
        return BuildShot(parent, "Bullet", {0.03f, 0.03f, 0.4f}, engine::Color(1.0f, 0.85f, 0.4f), 0.03f, true);
    });
    content::RegisterTemplate("Prefabs/Projectiles/Rocket", [](engine::Transform* parent) {
        return BuildShot(parent, "Rocket", {0.12f, 0.12f, 0.5f}, engine::Color(0.9f, 0.3f, 0.2f), 0.1f, true);
    });
    content::RegisterTemplate("Prefabs/Projectiles/Grenade", [](engine::Transform* parent) {
        engine::GameObject* g = BuildShot(parent, "Grenade", {0.09f, 0.11f, 0.09f}, engine::Color(0.25f, 0.32f, 0.2f), 0.06f, false);
        g->GetScene().Destroy(g, 4.0f);  // its blast comes with the explosives work
        return g;
    });
    content::RegisterTemplate("Prefabs/Effects/Casing", [](engine::Transform* parent) {
        return BuildShot(parent, "Casing", {0.015f, 0.015f, 0.04f}, engine::Color(0.85f, 0.65f, 0.2f), 0.01f, false);
    });
}

}  // namespace game
