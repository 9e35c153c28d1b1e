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

GameObject* BuildPlayerObject(PlayerType side, Transform* parent) {
    Scene::BuildScope scope(*Scene::Current());
    const bool titan = side == PlayerType::SuperTitan;
    const float height = PlayerBodyOf(side).height;
    const float radius = PlayerBodyOf(side).radius;
    const float eye = titan ? 7.5f : height - 0.2f;

    GameObject* root = GameObject::Create("Player_" + EnumName(side), parent);
    root->SetTag("Player");
    auto* controller = root->AddComponent<CharacterController>();
    controller->SetHeight(height);
    controller->SetRadius(radius);
    controller->SetCenter({0, height * 0.5f, 0});
    controller->SetStepOffset(titan ? 1.2f : 0.4f);
    auto* character = root->AddComponent<Character>();
    auto* movement = root->AddComponent<Movement>();
    if (side != PlayerType::Human) {
        movement->speedWalking = titan ? 6.0f : 5.5f;
        movement->speedRunning = titan ? 9.0f : 8.0f;
    }
    auto* player = root->AddComponent<Player>();
    Player::TemplateData data;
    data.myType = side;

    GameObject* touch = Child("TouchTrigger", root->GetTransform(), {0, height * 0.5f, 0});
    touch->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* sphere = touch->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(titan ? radius + 0.6f : radius + 0.45f);
    touch->AddComponent<TouchRelay>();

    GameObject* head = Child("CameraRoot", root->GetTransform(), {0, eye, 0});
    GameObject* camObject = Child("MainCamera", head->GetTransform());
    camObject->SetTag("MainCamera");
    auto* camera = camObject->AddComponent<Camera>();
    camera->fieldOfView = titan ? 65.0f : 70.0f;
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = 600.0f;
    camera->cullingMask = ~(1u << HandsLayer);
    data.mainCamera = camera;
    // 3D sounds (the nextbots' chase loops) are heard from the player's eyes.
    camObject->AddComponent<AudioListener>();
    character->Setup(camObject, head->GetTransform());

    if (side == PlayerType::Human) {
        GameObject* weaponCam = Child("WeaponCamera", camObject->GetTransform());
        auto* wc = weaponCam->AddComponent<Camera>();
        wc->depth = 1.0f;
        wc->clearFlags = CameraClearFlags::Depth;
        wc->cullingMask = 1u << HandsLayer;
        wc->fieldOfView = 60.0f;
        wc->nearClipPlane = 0.02f;
        GameObject* hands = Child("Hands", camObject->GetTransform());
        BuildFirstPersonRig(character, camObject, hands->GetTransform());
        hands->SetLayerRecursively(HandsLayer);
        data.handsView.emplace_back(hands);
    }
    if (side == PlayerType::Nextbot) {
        // Close and low enough to stay under the ceilings of indoor maps.
        GameObject* third = Child("ThirdPersonViewRoot", head->GetTransform(), {0, 0.35f, -3.2f});
        third->GetTransform()->SetLocalRotation(Quat::Euler(6, 0, 0));
        data.thirdPersonViewRoot = third->GetTransform();
        // No first-person rig sets the view here: the character keeps it at the camera's own angle.
        character->fieldOfView = camera->fieldOfView;
        GameObject* face = Child("Face", root->GetTransform(), {0, 1.3f, 0});
        auto* sprite = face->AddComponent<SpriteRenderer>();
        sprite->size = {2.6f, 2.6f};
        sprite->billboard = BillboardMode::YAxis;
        data.thirdPersonViewIcon = sprite;
        GameObject* wings = Child("Wings", root->GetTransform(), {0, 1.4f, 0.3f});
        AddModel(wings, "Models/Gear/Wings", Primitives::Box({2.4f, 0.8f, 0.1f}));
        auto* wingsAnimator = wings->AddComponent<Animator>();
        wingsAnimator->SetController(PlayerAnimator("player/animators/Wings.json"));
        wings->AddComponent<WingsPose>()->animator.Reset(wingsAnimator);
        wings->SetActive(false);
        data.jumpObject = wings;
        // The wings' loop while the long jump lasts.
        GameObject* music = Child("JumpMusic", root->GetTransform(), {0, 1.4f, 0});
        auto* loop = music->AddComponent<AudioSource>();
        loop->clip = Resources::LoadClip("Sounds/Player/WingsLoop");
        loop->loop = true;
        loop->playOnAwake = false;
        loop->spatialBlend = 0.0f;
        loop->volume = 0.6f;
        data.jumpMusic = loop;
    }
    if (titan) {
        GameObject* body = Child("Body", root->GetTransform());
        body->GetTransform()->SetLocalScale(Vector3(4.6f));
        AddModel(body, "Models/Titan/Titan", Primitives::Capsule(0.35f, 1.8f));
        auto* bodyAnimator = body->AddComponent<Animator>();
        bodyAnimator->SetController(PlayerAnimator("player/animators/TitanBody.json"));
        body->AddComponent<TitanBodyPose>()->animator.Reset(bodyAnimator);
        movement->titanAnimator.Reset(bodyAnimator);
        data.bodyView = body;
        GameObject* fetch = Child("CameraFetchPoint", head->GetTransform());
        // High over the shoulder and looking down: the street and the humans on it lie at the
        // giant's feet, its head and shoulders stand in the lower half of the view.
        GameObject* point = Child("SuperTitanCameraPoint", head->GetTransform(), {0, 5.5f, -15.0f});
        point->GetTransform()->SetLocalRotation(Quat::Euler(20, 0, 0));
        data.cameraFetchPoitn = fetch->GetTransform();
        data.superTitanCameraPoint = point->GetTransform();
        data.cameraBorderMask = 1 << 0;
        // The titan's launcher is invisible: it lives under the camera, outside the hands.
        GameObject* gun = Child("TitanWeapon", camObject->GetTransform());
        BuildFirstPersonRig(character, camObject, gun->GetTransform(), true, false);
    }
    if (side != PlayerType::Nextbot) {
        // The first-person body's feet: the steps a walker hears under itself (a giant strides far).
        auto* feet = root->AddComponent<Footsteps>();
        feet->loadClip = [](const std::string& name) { return Resources::LoadClip(name); };
        feet->groundMask = ~((1 << PlayerLayer) | (1 << Physics::IgnoreRaycastLayer));
        Ref<CharacterController> body(controller);
        feet->grounded = [body] { return body && body->IsGrounded(); };
        if (titan) {
            feet->strideBase = 3.0f;
            feet->stridePerSpeed = 0.3f;
            feet->volume = 1.0f;
        }
    }
    {
        // The construct tool of the sandbox maps: its beam leaves from low right of the view.
        GameObject* lineStart = Child("ToolLineStart", camObject->GetTransform(), {0.3f, -0.3f, 0.6f});
        GameObject* laserObject = Child("ToolLaser", root->GetTransform());
        auto* laser = laserObject->AddComponent<LineRenderer>();
        laser->width = 0.05f;
        laser->color = Color::Bytes(120, 230, 255);
        laser->mode = RenderMode::Additive;
        auto* tool = root->AddComponent<ConstructTool>();
        tool->_toolLineStart.Reset(lineStart->GetTransform());
        tool->_toolLaser.Reset(laser);
        tool->_toolLayerMask = ~((1 << PlayerLayer) | (1 << HandsLayer) | (1 << Physics::IgnoreRaycastLayer) |
                                 (1 << NextbotBodyLayer));
    }
    root->SetLayerRecursively(PlayerLayer);
    for (const Ref<GameObject>& h : data.handsView)
        if (GameObject* o = h.Get()) o->SetLayerRecursively(HandsLayer);
    if (side != PlayerType::Human) {
        // Where computer humans look for nextbots: a trigger the size of the body, on the
        // nextbots' layer, so a nextbot player is seen (and fled from) like any other.
        GameObject* seen = Child("NextbotBody", root->GetTransform(), {0, height * 0.5f, 0});
        seen->SetTag("Nextbot");
        seen->SetLayer(NextbotBodyLayer);
        seen->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* capsule = seen->AddComponent<CapsuleCollider>();
        capsule->SetIsTrigger(true);
        capsule->SetRadius(radius);
        capsule->SetHeight(height);
    }
    player->SetTemplateData(data);
    return root;
}

}  // namespace game
