// The local player's templates "Prefabs/Players/Player_<Side>":
//   Player_<Side>           tag "Player", layer 9: Player, Character, Movement, CharacterController
//     TouchTrigger          trigger sphere around the body (touch kills), relayed to Player
//     CameraRoot            head: pitched by the look
//       MainCamera          world camera (and its fall on death)
//         WeaponCamera      human: draws the hands layer over the world
//         Hands             human: first-person hands (hands layer)
//       ThirdPersonViewRoot nextbot: camera place behind and above the face
//       SuperTitanCameraPoint / CameraFetchPoint   super titan: elevated camera and its pull point
//     Face                  nextbot: the chosen skin's picture (billboard)
//     Wings                 nextbot: shown while wings time lasts
//     Body                  super titan: the giant's body model
#include "game/player/PlayerTemplates.h"

#include <map>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "game/agents/Nextbot.h"
#include "game/player/Character.h"
#include "game/player/ConstructTool.h"
#include "game/player/rig/CharacterRig.h"
#include "game/player/rig/TitanBodyPose.h"
#include "game/player/rig/WingsPose.h"
#include "game/player/weapons/WeaponTunables.h"
#include "game/player/Movement.h"
#include "game/player/Player.h"
#include "game/player/PlayerContent.h"
#include "game/tools/Footsteps.h"

namespace game {

using namespace engine;

namespace {

/// Physics and camera layers of the local player's objects.
constexpr int PlayerLayer = 9;
constexpr int HandsLayer = 8;

/// Relays the touch trigger's messages to the Player on the parent.
class TouchRelay : public Component {
public:
    void OnTriggerEnter(Collider& other) override {
        if (Player* p = GetComponentInParent<Player>()) p->OnTriggerEnter(other);
    }
};

GameObject* Child(const char* name, Transform* parent, Vector3 position = Vector3(0.0f)) {
    GameObject* o = GameObject::Create(name, parent);
    o->GetTransform()->SetLocalPosition(position);
    return o;
}

MeshRenderer* AddModel(GameObject* o, const std::string& model, const MeshData& fallback, Color tint = Color::White()) {
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = engine::Resources::LoadGpuMesh(model);
    if (!r->mesh) r->mesh = Mesh::Create(fallback);
    r->SetMaterial(Material::Create(tint));
    return r;
}

/// A controller of the player's gear under assets/ (cached by the resources).
std::shared_ptr<const AnimatorController> PlayerAnimator(const std::string& relative) {
    return Resources::LoadAnimatorController(WeaponTunables::AssetFile(relative));
}

}  // namespace

PlayerBody PlayerBodyOf(PlayerType side) {
    if (side == PlayerType::SuperTitan) return {9.0f, 1.6f};
    if (side == PlayerType::Nextbot) return {2.2f, 0.4f};
    return {1.8f, 0.4f};
}

namespace {

/// What the build steps hand on to each other.
struct PlayerParts {
    PlayerType side = PlayerType::Human;
    bool titan = false;
    float height = 0, radius = 0;
    GameObject* root = nullptr;
    CharacterController* controller = nullptr;
    Character* character = nullptr;
    Movement* movement = nullptr;
    GameObject* head = nullptr;
    GameObject* camObject = nullptr;
    Camera* camera = nullptr;
    Player::TemplateData data;
};

/// The body that walks: the capsule controller, the character and its movement, the player.
Player* AddBody(PlayerParts& p) {
    GameObject* root = p.root;
    root->SetTag("Player");
    p.controller = root->AddComponent<CharacterController>();
    p.controller->SetHeight(p.height);
    p.controller->SetRadius(p.radius);
    p.controller->SetCenter({0, p.height * 0.5f, 0});
    p.controller->SetStepOffset(p.titan ? 1.2f : 0.4f);
    p.character = root->AddComponent<Character>();
    p.movement = root->AddComponent<Movement>();
    if (p.side != PlayerType::Human) {
        p.movement->speedWalking = p.titan ? 6.0f : 5.5f;
        p.movement->speedRunning = p.titan ? 9.0f : 8.0f;
    }
    auto* player = root->AddComponent<Player>();
    p.data.myType = p.side;
    return player;
}

/// The trigger a little wider than the body that notices touches.
void AddTouchTrigger(PlayerParts& p) {
    GameObject* touch = Child("TouchTrigger", p.root->GetTransform(), {0, p.height * 0.5f, 0});
    touch->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* sphere = touch->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(p.titan ? p.radius + 0.6f : p.radius + 0.45f);
    touch->AddComponent<TouchRelay>();
}

/// The head at eye height and the main camera in it, which also hears.
void AddEyes(PlayerParts& p) {
    const float eye = p.titan ? 7.5f : p.height - 0.2f;
    p.head = Child("CameraRoot", p.root->GetTransform(), {0, eye, 0});
    p.camObject = Child("MainCamera", p.head->GetTransform());
    p.camObject->SetTag("MainCamera");
    p.camera = p.camObject->AddComponent<Camera>();
    p.camera->fieldOfView = p.titan ? 65.0f : 70.0f;
    p.camera->nearClipPlane = 0.05f;
    p.camera->farClipPlane = 600.0f;
    p.camera->cullingMask = ~(1u << HandsLayer);
    p.data.mainCamera = p.camera;
    // 3D sounds (the nextbots' chase loops) are heard from the player's eyes.
    p.camObject->AddComponent<AudioListener>();
    p.character->Setup(p.camObject, p.head->GetTransform());
}

/// A human's hands and the camera that draws them over the world.
void AddHands(PlayerParts& p) {
    GameObject* weaponCam = Child("WeaponCamera", p.camObject->GetTransform());
    auto* wc = weaponCam->AddComponent<Camera>();
    wc->depth = 1.0f;
    wc->clearFlags = CameraClearFlags::Depth;
    wc->cullingMask = 1u << HandsLayer;
    wc->fieldOfView = 60.0f;
    wc->nearClipPlane = 0.02f;
    GameObject* hands = Child("Hands", p.camObject->GetTransform());
    BuildFirstPersonRig(p.character, p.camObject, hands->GetTransform());
    hands->SetLayerRecursively(HandsLayer);
    p.data.handsView.emplace_back(hands);
}

/// A nextbot's third-person view, its face, its wings and their loop.
void AddNextbotGear(PlayerParts& p) {
    Transform* rootT = p.root->GetTransform();
    // High enough that the face stays in the lower part of the picture and the middle,
    // where the hunted run, is clear; low enough to stay under the lowest ceilings (3.2 m).
    GameObject* third = Child("ThirdPersonViewRoot", p.head->GetTransform(), {0, 0.9f, -3.4f});
    third->GetTransform()->SetLocalRotation(Quat::Euler(2, 0, 0));
    p.data.thirdPersonViewRoot = third->GetTransform();
    // No first-person rig sets the view here: the character keeps it at the camera's own angle.
    p.character->fieldOfView = p.camera->fieldOfView;
    // As tall as the body it stands for.
    GameObject* face = Child("Face", rootT, {0, 1.1f, 0});
    auto* sprite = face->AddComponent<SpriteRenderer>();
    sprite->size = {2.2f, 2.2f};
    sprite->billboard = BillboardMode::YAxis;
    p.data.thirdPersonViewIcon = sprite;
    GameObject* wings = Child("Wings", rootT, {0, 1.4f, 0.3f});
    AddModel(wings, "Models/Gear/Wings", Primitives::Box({2.4f, 0.8f, 0.1f}));
    auto* wingsAnimator = wings->AddComponent<Animator>();
    wingsAnimator->SetController(PlayerAnimator("player/animators/Wings.json"));
    wings->AddComponent<WingsPose>()->animator.Reset(wingsAnimator);
    wings->SetActive(false);
    p.data.jumpObject = wings;
    // The wings' loop while the long jump lasts.
    GameObject* music = Child("JumpMusic", rootT, {0, 1.4f, 0});
    auto* loop = music->AddComponent<AudioSource>();
    loop->clip = Resources::LoadClip("Sounds/Player/WingsLoop");
    loop->loop = true;
    loop->playOnAwake = false;
    loop->spatialBlend = 0.0f;
    loop->volume = 0.6f;
    p.data.jumpMusic = loop;
}

/// The titan's giant body, its camera points and its invisible launcher.
void AddTitanGear(PlayerParts& p) {
    GameObject* body = Child("Body", p.root->GetTransform());
    body->GetTransform()->SetLocalScale(Vector3(4.6f));
    AddModel(body, "Models/Titan/Titan", Primitives::Capsule(0.35f, 1.8f));
    auto* bodyAnimator = body->AddComponent<Animator>();
    bodyAnimator->SetController(PlayerAnimator("player/animators/TitanBody.json"));
    body->AddComponent<TitanBodyPose>()->animator.Reset(bodyAnimator);
    p.movement->titanAnimator.Reset(bodyAnimator);
    p.data.bodyView = body;
    GameObject* fetch = Child("CameraFetchPoint", p.head->GetTransform());
    // High over the shoulder and looking down: the street and the humans on it lie at the
    // giant's feet, its head and shoulders stand in the lower half of the view.
    GameObject* point = Child("SuperTitanCameraPoint", p.head->GetTransform(), {0, 5.5f, -15.0f});
    point->GetTransform()->SetLocalRotation(Quat::Euler(20, 0, 0));
    p.data.cameraFetchPoitn = fetch->GetTransform();
    p.data.superTitanCameraPoint = point->GetTransform();
    p.data.cameraBorderMask = 1 << 0;
    // The titan's launcher is invisible: it lives under the camera, outside the hands.
    GameObject* gun = Child("TitanWeapon", p.camObject->GetTransform());
    BuildFirstPersonRig(p.character, p.camObject, gun->GetTransform(), true, false);
}

/// The first-person body's feet: the steps a walker hears under itself (a giant strides far).
void AddFootsteps(PlayerParts& p) {
    auto* feet = p.root->AddComponent<Footsteps>();
    feet->loadClip = [](const std::string& name) { return Resources::LoadClip(name); };
    feet->groundMask = ~((1 << PlayerLayer) | (1 << Physics::IgnoreRaycastLayer));
    Ref<CharacterController> body(p.controller);
    feet->grounded = [body] { return body && body->IsGrounded(); };
    if (p.titan) {
        feet->strideBase = 3.0f;
        feet->stridePerSpeed = 0.3f;
        feet->volume = 1.0f;
    }
}

/// The construct tool of the sandbox maps: its beam leaves from low right of the view.
void AddConstructTool(PlayerParts& p) {
    GameObject* lineStart = Child("ToolLineStart", p.camObject->GetTransform(), {0.3f, -0.3f, 0.6f});
    GameObject* laserObject = Child("ToolLaser", p.root->GetTransform());
    auto* laser = laserObject->AddComponent<LineRenderer>();
    laser->width = 0.05f;
    laser->color = Color::Bytes(120, 230, 255);
    laser->mode = RenderMode::Additive;
    auto* tool = p.root->AddComponent<ConstructTool>();
    tool->_toolLineStart.Reset(lineStart->GetTransform());
    tool->_toolLaser.Reset(laser);
    tool->_toolLayerMask = ~((1 << PlayerLayer) | (1 << HandsLayer) | (1 << Physics::IgnoreRaycastLayer) |
                             (1 << NextbotBodyLayer));
}

/// Where computer humans look for nextbots: a trigger the size of the body, on the
/// nextbots' layer, so a nextbot player is seen (and fled from) like any other.
void AddSeenBody(PlayerParts& p) {
    GameObject* seen = Child("NextbotBody", p.root->GetTransform(), {0, p.height * 0.5f, 0});
    seen->SetTag("Nextbot");
    seen->SetLayer(NextbotBodyLayer);
    seen->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* capsule = seen->AddComponent<CapsuleCollider>();
    capsule->SetIsTrigger(true);
    capsule->SetRadius(p.radius);
    capsule->SetHeight(p.height);
}

}  // namespace

GameObject* BuildPlayerObject(PlayerType side, Transform* parent) {
    Scene::BuildScope scope(*Scene::Current());
    PlayerParts p;
    p.side = side;
    p.titan = side == PlayerType::SuperTitan;
    p.height = PlayerBodyOf(side).height;
    p.radius = PlayerBodyOf(side).radius;
    p.root = GameObject::Create("Player_" + EnumName(side), parent);

    Player* player = AddBody(p);
    AddTouchTrigger(p);
    AddEyes(p);
    if (side == PlayerType::Human) AddHands(p);
    if (side == PlayerType::Nextbot) AddNextbotGear(p);
    if (p.titan) AddTitanGear(p);
    if (side != PlayerType::Nextbot) AddFootsteps(p);
    AddConstructTool(p);
    p.root->SetLayerRecursively(PlayerLayer);
    for (const Ref<GameObject>& h : p.data.handsView)
        if (GameObject* o = h.Get()) o->SetLayerRecursively(HandsLayer);
    if (side != PlayerType::Human) AddSeenBody(p);
    player->SetTemplateData(p.data);
    return p.root;
}

}  // namespace game
