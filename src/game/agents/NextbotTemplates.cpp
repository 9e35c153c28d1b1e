// The nextbots' templates: "Prefabs/Players/Nextbot", the helicopter
// "Prefabs/Players/HelicopterNextbot" and the toilets "Prefabs/Toilets/ToiletNextbot"
// (what the toilets bundle's items name).
//   Nextbot             Nextbot, NavMeshAgent, AudioSource (the kind's looping chase sound)
//     Body              tag "Nextbot", layer 19, kinematic capsule (what touches humans)
//     Preview           turns to the camera; the hop lifts it; touch spheres centre on it
//       Face            the kind's picture (its -Z side looks along Preview's +Z)
//     AttackRoot        where strikes and rockets start
//     HealthBar         hidden world-space bar (missions show it)
//   Toilets add a Model child (MeshRenderer, Animator with AttackTrigger, ToiletBody);
//   the helicopter flies its Model, Preview and Body 3 m up and fires from under its nose.
#include <map>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "game/agents/AgentTemplates.h"
#include "game/agents/AttackTrigger.h"
#include "game/agents/HealthBar.h"
#include "game/agents/Nextbot.h"
#include "game/agents/ToiletBody.h"
#include "game/player/PlayerContent.h"

namespace game {

using namespace engine;

namespace {
/// Height of a nextbot's face card, metres.
constexpr float NextbotFaceSize = 2.6f;
/// How far the chase sound carries, metres: full within ChaseSoundMin, then a steady
/// fall of ChaseSoundFadeDb decibels out to ChaseSoundMax, silent beyond.
constexpr float ChaseSoundMin = 3.0f, ChaseSoundMax = 45.0f, ChaseSoundFadeDb = 24.0f;
/// At most this many chase sounds play at once (the nearest); the rest wait their turn.
constexpr int ChaseSoundGroup = 1, ChaseSoundVoices = 3;
/// The helicopter's flying height, metres.
constexpr float HelicopterHeight = 3.0f;

/// The model `name` merged into one mesh without its "face" part: the face card is the
/// kind's own picture, which turns to the camera on its own. Nullptr when missing.
MeshPtr FacelessMesh(const std::string& name) { return Resources::LoadGpuMeshWithout(name, "face"); }

struct Kind {
    bool toilet = false;
    bool helicopter = false;
};

AudioSource* AddChaseSound(GameObject* root, const std::string& clip) {
    auto* audio = root->AddComponent<AudioSource>();
    audio->playOnAwake = false;
    audio->loop = true;
    audio->spatialBlend = 1.0f;
    audio->rolloffMode = AudioRolloffMode::Steady;
    audio->minDistance = ChaseSoundMin;
    audio->maxDistance = ChaseSoundMax;
    audio->fadeDecibels = ChaseSoundFadeDb;
    audio->voiceGroup = ChaseSoundGroup;
    audio->voiceGroupLimit = ChaseSoundVoices;
    audio->volume = 1.0f;
    if (!clip.empty()) audio->clip = engine::Resources::LoadClip(clip);
    return audio;
}

GameObject* AddBody(GameObject* root, float radius, float height, float bottom) {
    GameObject* body = GameObject::Create("Body", root->GetTransform());
    body->SetTag("Nextbot");
    body->SetLayer(NextbotBodyLayer);
    // A kinematic body so triggers (the player's touch volume) see it move.
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* capsule = body->AddComponent<CapsuleCollider>();
    capsule->SetRadius(radius);
    capsule->SetHeight(height);
    capsule->SetCenter({0, bottom + height * 0.5f, 0});
    return body;
}

SpriteRenderer* AddFace(Transform* previewRoot, float size, const Vector3& offset) {
    GameObject* face = GameObject::Create("Face", previewRoot);
    face->GetTransform()->SetLocalPosition(offset);
    // The quad faces its -Z; turned half round it looks where Preview looks (the camera).
    face->GetTransform()->SetLocalEulerAngles({0, 180, 0});
    auto* sprite = face->AddComponent<SpriteRenderer>();
    sprite->size = {size, size};
    return sprite;
}

HealthBar* AddHealthBar(GameObject* root, float height) {
    GameObject* barObject = GameObject::Create("HealthBar", root->GetTransform());
    barObject->GetTransform()->SetLocalPosition({0, height, 0});
    auto* bar = barObject->AddComponent<HealthBar>();
    auto strip = [&](const char* name, const Color& color, float z) {
        GameObject* o = GameObject::Create(name, barObject->GetTransform());
        o->GetTransform()->SetLocalPosition({0, 0, z});
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sprite.texture = Texture::White();
        s->color = color;
        s->size = {1.6f, 0.18f};
        s->billboard = BillboardMode::Full;
        s->mode = RenderMode::Opaque;
        return s;
    };
    strip("Back", Color(0.1f, 0.1f, 0.1f, 1), 0.02f);
    bar->deltaImage = strip("Delta", Color(1, 0.85f, 0.2f, 1), 0.01f);
    bar->healthImage = strip("Health", Color(0.9f, 0.15f, 0.15f, 1), 0.0f);
    barObject->SetActive(false);
    return bar;
}

GameObject* BuildNextbotKind(Transform* parent, Kind kind, const nlohmann::json& params) {
    Scene::BuildScope scope(*Scene::Current());
    const char* name = kind.toilet ? "ToiletNextbot" : kind.helicopter ? "HelicopterNextbot" : "Nextbot";
    GameObject* root = GameObject::Create(name, parent);
    root->SetTag("Nextbot");
    auto* bot = root->AddComponent<Nextbot>();
    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->radius = kind.toilet ? 0.5f : 0.6f;
    agent->height = kind.toilet ? 1.4f : NextbotFaceSize;
    agent->acceleration = 20.0f;
    agent->angularSpeed = 360.0f;
    const float lift = kind.helicopter ? HelicopterHeight : 0.0f;

    Nextbot::TemplateData data;
    data.isToilet = kind.toilet;
    data.isHelicopter = kind.helicopter;
    AddChaseSound(root, kind.toilet ? "Sounds/Nextbots/Toilet" : kind.helicopter ? "Sounds/Nextbots/Helicopter" : "");

    if (kind.toilet) {
        AddBody(root, 0.5f, 1.4f, 0.0f);
        GameObject* model = GameObject::Create("Model", root->GetTransform());
        auto* renderer = model->AddComponent<MeshRenderer>();
        auto* pose = model->AddComponent<ToiletBody>();
        pose->idleMesh = FacelessMesh(params.value("model", std::string("Models/Toilets/Toilet")));
        pose->attackMesh = FacelessMesh(params.value("attackModel", std::string("Models/Toilets/Toilet_Attack")));
        renderer->mesh = pose->idleMesh ? pose->idleMesh : Mesh::Create(Primitives::Box({0.8f, 1.3f, 0.9f}));
        renderer->SetMaterial(Material::Create());
        AttackTrigger::Register();
        auto* animator = model->AddComponent<Animator>();
        animator->SetController(MeleeBodyController());
        // A toilet stops 1.4 m short of its target and strikes from 1.6 m: its blow comes
        // through the attack animation before its body ever touches the target.
        agent->stoppingDistance = 1.4f;
        data.startFightDistance = 1.6f;
    } else if (kind.helicopter) {
        AddBody(root, 1.0f, 1.6f, lift + 0.3f);
        GameObject* model = GameObject::Create("Model", root->GetTransform());
        model->GetTransform()->SetLocalPosition({0, lift, 0});
        auto* renderer = model->AddComponent<MeshRenderer>();
        renderer->mesh = FacelessMesh("Models/Nextbots/Helicopter");
        if (!renderer->mesh) renderer->mesh = Mesh::Create(Primitives::Box({1.4f, 1.2f, 2.4f}));
        renderer->SetMaterial(Material::Create());
        data.startFightDistance = 1.0f;
    } else {
        AddBody(root, 0.6f, NextbotFaceSize, 0.0f);
        // The picture is 2.6 m wide: it strikes once its edge reaches a body, also one
        // standing where the navigation mesh stops short of a wall.
        data.startFightDistance = 1.5f;
    }

    GameObject* preview = GameObject::Create("Preview", root->GetTransform());
    if (kind.toilet) {
        // At the top of the neck, in front of its end so the neck stays behind the picture.
        preview->GetTransform()->SetLocalPosition({0, 1.12f, 0.28f});
        data.preview = AddFace(preview->GetTransform(), 0.95f, Vector3(0));
        if (ToiletBody* pose = root->GetComponentInChildren<ToiletBody>(true))
            pose->face = data.preview->GetTransform();
    } else if (kind.helicopter) {
        // In the cockpit window, at the nose.
        preview->GetTransform()->SetLocalPosition({0, lift + 1.05f, 1.3f});
        data.preview = AddFace(preview->GetTransform(), 1.1f, Vector3(0));
    } else {
        preview->GetTransform()->SetLocalPosition({0, NextbotFaceSize * 0.5f, 0});
        data.preview = AddFace(preview->GetTransform(), NextbotFaceSize, Vector3(0));
    }
    data.previewRoot = preview->GetTransform();
    if (!params.is_null() && params.contains("face")) data.preview->sprite.texture = engine::Resources::LoadGpuTexture(params.value("face", ""));

    GameObject* attack = GameObject::Create("AttackRoot", root->GetTransform());
    attack->GetTransform()->SetLocalPosition(kind.helicopter ? Vector3(0, lift + 0.3f, 1.4f)
                                             : kind.toilet   ? Vector3(0, 1.0f, 0.7f)
                                                             : Vector3(0, NextbotFaceSize * 0.5f, 0));
    data.iosAttackRoot = attack->GetTransform();
    data.healthBar = AddHealthBar(root, kind.toilet ? 1.9f : lift + NextbotFaceSize + 0.3f);
    bot->SetTemplateData(data);
    return root;
}

}  // namespace

GameObject* BuildNextbotObject(Transform* parent) { return BuildNextbotKind(parent, {}, nullptr); }

GameObject* BuildHelicopterNextbotObject(Transform* parent) {
    return BuildNextbotKind(parent, {false, true}, nullptr);
}

GameObject* BuildToiletNextbotObject(Transform* parent, const nlohmann::json& params) {
    return BuildNextbotKind(parent, {true, false}, params);
}

}  // namespace game
