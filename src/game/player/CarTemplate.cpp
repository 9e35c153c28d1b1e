// The sandbox car:
//   Car_{name}          tag "Car": MeshRenderer, 900 kg Rigidbody (centre of mass low), the
//                       chassis box above the wheels, Vehicle (four wheels, rear drive), Car
//     EnterZone         trigger round the car: the get-in button's zone
//     DriverSeat        trigger tagged "CarDriver": where nextbots and rockets reach a driver
//     DriverPoint       where the driver rides (active while driven)
//     CarCamera         chase camera and listener (active while driven)
#include "game/player/CarTemplate.h"

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/agents/AgentTemplates.h"
#include "game/player/Car.h"

namespace game {

using namespace engine;

GameObject* BuildSandboxCarObject(Transform* parent, const nlohmann::json& params) {
    Scene::BuildScope scope(*Scene::Current());
    const std::string name = params.is_object() ? params.value("name", std::string("Car")) : std::string("Car");
    GameObject* root = GameObject::Create("Car_" + name, parent);
    root->SetTag("Car");
    auto* renderer = root->AddComponent<MeshRenderer>();
    renderer->mesh = LoadMeshOr(params, "Models/Cars/Car", {1.8f, 1.4f, 4.0f});
    renderer->SetMaterial(Material::Create());
    Vector3 centre, size;
    MeshBounds(renderer->mesh, {1.8f, 1.4f, 4.0f}, centre, size);
    // The wheels hang under the chassis box: its bottom clears them.
    constexpr float wheelRadius = 0.4f, mountHeight = 0.5f;
    const float top = std::max(centre.y + size.y * 0.5f, mountHeight + 0.5f);
    auto* box = root->AddComponent<BoxCollider>();
    box->SetCenter({centre.x, (mountHeight - 0.05f + top) * 0.5f, centre.z});
    box->SetSize({std::min(size.x, 1.9f), top - mountHeight + 0.05f, size.z});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetMass(900.0f);
    rb->SetCenterOfMass({0, mountHeight, 0});  // low, so hard turns do not tip it
    rb->SetAngularDrag(0.3f);
    auto* vehicle = root->AddComponent<Vehicle>();
    const float halfTrack = std::min(size.x * 0.5f, 0.95f), axle = std::min(size.z * 0.5f - 0.6f, 1.4f);
    for (int i = 0; i < 4; ++i) {
        WheelSettings w;
        w.mount = {i % 2 ? halfTrack : -halfTrack, mountHeight, i < 2 ? axle : -axle};
        w.radius = wheelRadius;
        w.suspensionRestLength = 0.16f;
        w.steered = i < 2;
        w.driven = i >= 2;
        vehicle->AddWheel(w);
    }
    SuspensionSettings suspension;
    suspension.stiffness = 40.0f;
    suspension.compressionDamping = 3.8f;
    suspension.relaxationDamping = 5.0f;
    suspension.frictionSlip = 2.6f;
    suspension.rollInfluence = 0.08f;
    vehicle->SetSuspension(suspension);
    vehicle->maxEngineForce = 2600.0f;
    vehicle->maxBrakeForce = 110.0f;
    vehicle->maxSteerDegrees = 32.0f;

    GameObject* zone = GameObject::Create("EnterZone", root->GetTransform());
    auto* zoneBox = zone->AddComponent<BoxCollider>();
    zoneBox->SetIsTrigger(true);
    zoneBox->SetCenter({0, 1.0f, 0});
    zoneBox->SetSize({size.x + 2.4f, 2.4f, size.z + 1.6f});

    GameObject* seat = GameObject::Create("DriverSeat", root->GetTransform());
    seat->SetTag("CarDriver");
    seat->GetTransform()->SetLocalPosition({-0.4f, 1.2f, 0.1f});
    auto* seatSphere = seat->AddComponent<SphereCollider>();
    seatSphere->SetIsTrigger(true);
    seatSphere->SetRadius(0.6f);

    GameObject* point = GameObject::Create("DriverPoint", root->GetTransform());
    point->GetTransform()->SetLocalPosition({-0.4f, 0.6f, 0.1f});

    GameObject* cam = GameObject::Create("CarCamera", root->GetTransform());
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 65.0f;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 600.0f;
    cam->AddComponent<AudioListener>();

    auto* car = root->AddComponent<Car>();
    Car::TemplateData data;
    data.camera.Reset(cam);
    data.driverPoint.Reset(point->GetTransform());
    car->SetTemplateData(data);
    return root;
}

}  // namespace game
