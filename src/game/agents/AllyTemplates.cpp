// The sandbox ally the content bundles' items name, "Prefabs/Allies/Ally"
// (params "storeId", "model").
//   Allies_{storeId}    Allies, NavMeshAgent, AudioSource (death sound)
//     Body              tag "Allies", kinematic capsule (a free capsule once it dies)
//       Model           MeshRenderer, Animator with AttackTrigger, ToiletBody (the pose)
//     AttackRoot        in front of the chest: where the blow lands
#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "game/agents/AgentTemplates.h"
#include "game/agents/Allies.h"
#include "game/agents/AttackTrigger.h"
#include "game/agents/Nextbot.h"
#include "game/agents/ToiletBody.h"

namespace game {

using namespace engine;

// Takes the mesh named by "model", or the fallback model when no name is given. A name that fails
// to load goes straight to a plain box of the given size, not to the fallback model.
MeshPtr LoadMeshOr(const nlohmann::json& params, const std::string& fallbackModel, const Vector3& box) {
    const std::string name = params.is_object() ? params.value("model", std::string()) : std::string();
    std::shared_ptr<const MeshData> data = Resources::LoadMesh(name.empty() ? fallbackModel : name);
    return data ? Mesh::Create(*data) : Mesh::Create(Primitives::Box(box));
}

/// The model's bounds (the box used for colliders), with a fallback.
void MeshBounds(const MeshPtr& mesh, const Vector3& fallback, Vector3& centre, Vector3& size) {
    // Both outputs are set before any early return, so callers get a usable box without a mesh.
    // The fallback stands on the origin: a height of 1.8 puts its centre at 0.9.
    centre = Vector3(0, fallback.y * 0.5f, 0);
    size = fallback;
    if (!mesh) return;
    const Vector3 extent = mesh->BoundsMax() - mesh->BoundsMin();
    // A mesh that is flat along even one axis keeps the whole fallback, since a collider needs
    // thickness.
    if (extent.x > 0.01f && extent.y > 0.01f && extent.z > 0.01f) {
        centre = (mesh->BoundsMax() + mesh->BoundsMin()) * 0.5f;
        size = extent;
    }
}

GameObject* BuildAllyObject(Transform* parent, const nlohmann::json& params) {
    Scene::BuildScope scope(*Scene::Current());
    const int storeId = params.is_object() ? params.value("storeId", 0) : 0;
    GameObject* root = GameObject::Create("Allies_" + std::to_string(storeId), parent);
    root->SetTag("Allies");
    auto* ally = root->AddComponent<Allies>();
    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->radius = 0.4f;
    agent->height = 1.8f;
    agent->acceleration = 20.0f;
    agent->angularSpeed = 360.0f;
    agent->stoppingDistance = Allies::StopDistance - 0.1f;
    auto* audio = root->AddComponent<AudioSource>();
    audio->playOnAwake = false;
    audio->spatialBlend = 1.0f;

    GameObject* body = GameObject::Create("Body", root->GetTransform());
    body->SetTag("Allies");
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    auto* capsule = body->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0, 0.9f, 0});

    GameObject* model = GameObject::Create("Model", body->GetTransform());
    auto* renderer = model->AddComponent<MeshRenderer>();
    auto* pose = model->AddComponent<ToiletBody>();
    pose->idleMesh = LoadMeshOr(params, "Models/Allies/Ally", {0.7f, 1.8f, 0.5f});
    renderer->mesh = pose->idleMesh;
    renderer->SetMaterial(Material::Create());
    AttackTrigger::Register();
    auto* animator = model->AddComponent<Animator>();
    animator->SetController(MeleeBodyController());

    GameObject* attack = GameObject::Create("AttackRoot", root->GetTransform());
    attack->GetTransform()->SetLocalPosition({0, 1.0f, 0.7f});
    Allies::TemplateData data;
    // The odd-numbered allies are not built like people: they keel over through their animation.
    data.isNotHumanoid = storeId % 2 == 1;
    data.attackRoot = attack->GetTransform();
    ally->SetTemplateData(data);
    return root;
}

}  // namespace game
