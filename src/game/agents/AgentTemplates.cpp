// The computer humans' template "Prefabs/Players/Human" (the nextbots' are in NextbotTemplates.cpp).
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

namespace {
constexpr int HumanBodyModels = 10;
}  // namespace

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
