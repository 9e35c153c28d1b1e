// The sandbox props:
//   {type}              tag "Construct", dynamic body that settles (kinematic once at rest),
//                       MeshRenderer, InteractableGravyObject (breakable)
//     Box               tag "ConstructBreakable": the box collider; its DynamicObstacle child
//                       carves the navigation mesh
//     Piece_{i}         inactive chunks that fly off when the piece is smashed
//   Door                Door, trigger box (the door button's zone)
//     Frame             two posts and a lintel (static boxes)
//     Hinge             the leaf's pivot on the left post
//       Leaf            static box, MeshRenderer
#include "game/props/PropTemplates.h"

#include <nlohmann/json.hpp>

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/agents/AgentTemplates.h"
#include "game/props/Door.h"
#include "game/props/InteractableGravyObject.h"

namespace game {

using namespace engine;

namespace {

GameObject* Solid(const char* name, Transform* parent, const Vector3& at, const Vector3& size, Color color) {
    GameObject* o = GameObject::Create(name, parent);
    o->GetTransform()->SetLocalPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Create(Primitives::Box(size));
    MaterialPtr m = Material::Create();
    m->color = color;
    r->SetMaterial(m);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

}  // namespace

GameObject* BuildConstructObject(Transform* parent, const nlohmann::json& params) {
    Scene::BuildScope scope(*Scene::Current());
    const std::string type = params.is_object() ? params.value("type", std::string("Crate")) : std::string("Crate");
    GameObject* root = GameObject::Create(type, parent);
    root->SetTag("Construct");
    auto* renderer = root->AddComponent<MeshRenderer>();
    renderer->mesh = LoadMeshOr(params, "Models/Constructs/" + type, {2, 2, 2});
    renderer->SetMaterial(Material::Create());
    Vector3 centre, size;
    MeshBounds(renderer->mesh, {2, 2, 2}, centre, size);
    GameObject* boxObject = GameObject::Create("Box", root->GetTransform());
    boxObject->SetTag(ConstructBreakableTag);
    auto* box = boxObject->AddComponent<BoxCollider>();
    box->SetCenter(centre);
    box->SetSize(size);
    auto* rb = root->AddComponent<Rigidbody>();
    // Heavy enough not to be shoved about by walkers, light enough to carry.
    rb->SetMass(std::clamp(size.x * size.y * size.z * 40.0f, 50.0f, 4000.0f));
    rb->SetAngularDrag(0.5f);
    auto* piece = root->AddComponent<InteractableGravyObject>();
    piece->rb.Reset(rb);
    piece->breakable = true;
    piece->setRbKinematicOnContact = true;
    // Chunks of the piece's colour that burst out when it is smashed.
    const Vector3 chunk = glm::max(size * 0.3f, Vector3(0.2f));
    for (int i = 0; i < 6; ++i) {
        const Vector3 at = centre + Vector3((i % 2 ? 0.25f : -0.25f) * size.x, ((i / 2) - 1) * 0.25f * size.y,
                                            (i % 3 - 1) * 0.25f * size.z);
        GameObject* part = Solid(("Piece_" + std::to_string(i)).c_str(), root->GetTransform(), at, chunk,
                                 Color::Bytes(150, 130, 110));
        part->SetActive(false);
        piece->brokenParts.emplace_back(part);
    }
    return root;
}

GameObject* BuildDoorObject(Transform* parent) {
    Scene::BuildScope scope(*Scene::Current());
    GameObject* root = GameObject::Create("Door", parent);
    GameObject* frame = GameObject::Create("Frame", root->GetTransform());
    const Color wood = Color::Bytes(120, 84, 52), leafColor = Color::Bytes(186, 140, 92);
    Solid("PostLeft", frame->GetTransform(), {-0.7f, 1.2f, 0}, {0.2f, 2.4f, 0.3f}, wood);
    Solid("PostRight", frame->GetTransform(), {0.7f, 1.2f, 0}, {0.2f, 2.4f, 0.3f}, wood);
    Solid("Lintel", frame->GetTransform(), {0, 2.5f, 0}, {1.6f, 0.2f, 0.3f}, wood);
    GameObject* hinge = GameObject::Create("Hinge", root->GetTransform());
    hinge->GetTransform()->SetLocalPosition({-0.6f, 0, 0});
    Solid("Leaf", hinge->GetTransform(), {0.6f, 1.1f, 0}, {1.2f, 2.2f, 0.08f}, leafColor);
    auto* zone = root->AddComponent<BoxCollider>();
    zone->SetIsTrigger(true);
    zone->SetCenter({0, 1.1f, 0});
    zone->SetSize({2.4f, 2.2f, 4.0f});
    auto* door = root->AddComponent<Door>();
    door->leaf.Reset(hinge->GetTransform());
    return root;
}

}  // namespace game
