// The computer participants' templates: "Prefabs/Players/Nextbot" and "Prefabs/Players/Human".
//   Nextbot             Nextbot, NavMeshAgent
//     Body              tag "Nextbot", layer 19, capsule (what touches humans)
//     Face              upright billboard of the kind's picture
//   Human               tag "Human", Human, CharacterController
//     Body              blocky body model
//     Nickname          world-space label in the player's colour
#include "game/agents/AgentTemplates.h"

#include "engine/core/Core.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UI.h"
#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"

namespace game {

using namespace engine;

/// Body height of a nextbot's face card, metres.
namespace {
constexpr float NextbotFaceSize = 2.6f;
constexpr int HumanBodyModels = 10;
}  // namespace

GameObject* BuildNextbotObject(Transform* parent) {
    Scene::BuildScope scope(*Scene::Current());
    GameObject* root = GameObject::Create("Nextbot", parent);
    root->SetTag("Nextbot");
    root->AddComponent<Nextbot>();
    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->speed = 6.0f;
    agent->radius = 0.6f;
    agent->height = NextbotFaceSize;

    GameObject* body = GameObject::Create("Body", root->GetTransform());
    body->SetTag("Nextbot");
    body->SetLayer(NextbotBodyLayer);
    // A kinematic body so triggers (the player's touch volume) see it move.
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* capsule = body->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.6f);
    capsule->SetHeight(NextbotFaceSize);
    capsule->SetCenter({0, NextbotFaceSize * 0.5f, 0});

    GameObject* face = GameObject::Create("Face", root->GetTransform());
    face->GetTransform()->SetLocalPosition({0, NextbotFaceSize * 0.5f, 0});
    auto* sprite = face->AddComponent<SpriteRenderer>();
    sprite->size = {NextbotFaceSize, NextbotFaceSize};
    sprite->billboard = BillboardMode::YAxis;
    return root;
}

GameObject* BuildHumanObject(Transform* parent) {
    Scene::BuildScope scope(*Scene::Current());
    GameObject* root = GameObject::Create("Human", parent);
    root->SetTag("Human");
    root->AddComponent<Human>();
    auto* controller = root->AddComponent<CharacterController>();
    controller->SetHeight(1.8f);
    controller->SetRadius(0.35f);
    controller->SetCenter({0, 0.9f, 0});

    GameObject* body = GameObject::Create("Body", root->GetTransform());
    auto* renderer = body->AddComponent<MeshRenderer>();
    renderer->mesh = engine::Resources::LoadGpuMesh(Format("Models/Humans/Human_{0}", Random::Range(0, HumanBodyModels)));
    if (!renderer->mesh) renderer->mesh = Mesh::Create(Primitives::Capsule(0.35f, 1.8f));
    renderer->SetMaterial(Material::Create());
    if (!engine::Resources::LoadGpuMesh("Models/Humans/Human_0")) body->GetTransform()->SetLocalPosition({0, 0.9f, 0});

    GameObject* label = GameObject::Create("Nickname", root->GetTransform());
    label->GetTransform()->SetLocalPosition({0, 2.2f, 0});
    label->AddComponent<ui::WorldText>();
    return root;
}

}  // namespace game
