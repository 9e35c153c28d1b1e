// The computer humans' template "Prefabs/Players/Human" (the nextbots' are in NextbotTemplates.cpp).
//   Human               tag "Human", layer 12, Human, CharacterController, AudioSource
//     Body              Animator (agents/Human.json), HumanPose, Outline (off)
//       torso head armLeft armRight legLeft legRight
//                       a body part each: mesh, kinematic Rigidbody, BoxCollider (off);
//                       all but the torso joined to it by a CharacterJoint (the ragdoll)
//         torso/Jetpack           the jetpack (hidden), two flame particle systems
//         armRight/Hand/Weapon_1..Weapon_4
//                       SimpleWeapon, model, ShootPoint with a Muzzle flash (hidden)
//     Nickname          world-space label in the player's colour
//   "Prefabs/Effects/NextbotDeathEffect": a puff of smoke
#include "game/agents/AgentTemplates.h"

#include <array>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "game/agents/AnimationRandomizer.h"
#include "game/agents/AttackTrigger.h"
#include "game/agents/Human.h"
#include "game/agents/HumanPose.h"
#include "game/agents/SimpleWeapon.h"
#include "game/agents/Nextbot.h"
#include "game/player/weapons/Scope.h"
#include "game/player/weapons/WeaponTunables.h"

namespace game {

using namespace engine;

namespace {

/// The human's own layer: the line-of-fire rays of humans never see each other's capsules.
constexpr int HumanLayer = 12;
/// The local player's body layer (see the player's templates).
constexpr int PlayerBodyLayer = 9;
/// What a human's line-of-fire ray sees: walls (layer 0) block it, nextbots and the player end it.
constexpr int ShootMask = (1 << 0) | (1 << NextbotBodyLayer) | (1 << PlayerBodyLayer);

// Ragdoll figures for one body part. BuildHumanObject reads the mass for every part, but the joint
// limits only from the head onwards, because the torso is the body the others are joined to.
struct PartPhysics {
    float mass;
    float swing1, swing2, twist;  // joint limits, degrees (unused for the torso)
};
// Rows follow the order of HumanPose's part indices, the same index that picks the part's name,
// fallback box and pivot, so reordering one table alone would give a leg's weight to an arm. The
// masses add up to 30.
constexpr std::array<PartPhysics, HumanPose::PartCount> PartSettings = {{
    {10.0f, 0, 0, 0},       // torso
    {4.0f, 35, 35, 30},     // head
    {3.0f, 80, 60, 30},     // arm
    {3.0f, 80, 60, 30},
    {5.0f, 70, 25, 15},     // leg
    {5.0f, 70, 25, 15},
}};

/// Fallback boxes when the body model is missing: (centre, size) of each part around its joint.
constexpr std::array<std::pair<Vector3, Vector3>, HumanPose::PartCount> FallbackBoxes = {{
    {{0, 0.3f, 0}, {0.5f, 0.6f, 0.28f}},
    {{0, 0.17f, 0}, {0.34f, 0.34f, 0.34f}},
    {{0, -0.28f, 0}, {0.16f, 0.6f, 0.16f}},
    {{0, -0.28f, 0}, {0.16f, 0.6f, 0.16f}},
    {{0, -0.47f, 0}, {0.2f, 0.95f, 0.22f}},
    {{0, -0.47f, 0}, {0.2f, 0.95f, 0.22f}},
}};
constexpr std::array<Vector3, HumanPose::PartCount> FallbackPivots = {{
    {0, 0.95f, 0}, {0, 0.62f, 0}, {0.33f, 0.55f, 0}, {-0.33f, 0.55f, 0}, {0.13f, 0, 0}, {-0.13f, 0, 0}}};

}  // namespace

std::shared_ptr<const AnimatorController> MeleeBodyController() {
    AttackTrigger::Register();  // before the file names its behaviour
    const std::filesystem::path config(Configuration::Path());
    return Resources::LoadAnimatorController((config.parent_path() / "agents/MeleeBody.json").string());
}

namespace {

// Swaps the configuration's file name for agents/Human.json, so the agents folder has to lie next
// to the configuration file.
std::shared_ptr<const AnimatorController> HumanController() {
    AnimationRandomizer::Register();  // before the file names its behaviour
    const std::filesystem::path config(Configuration::Path());
    return Resources::LoadAnimatorController((config.parent_path() / "agents/Human.json").string());
}

// Gives the material the same colour as base and as emission. Each call creates its own material,
// so the flashes of different weapons do not share one.
MaterialPtr Glow(const Color& color) {
    MaterialPtr m = Material::Create(color, nullptr, false);
    m->emission = color;
    return m;
}

/// Weapon_1 pistol, Weapon_2 launcher, Weapon_3 SMG, Weapon_4 rifle grenade launcher: the
/// figures used when the table's entry cannot be read.
const std::array<HumanWeaponTuning, 4> BuiltInHumanWeapons = {{
    {"Prefabs/Projectiles/Bullet", 70.0f, {0.3f, 0.6f}},
    {"Prefabs/Projectiles/Rocket", 30.0f, {1.0f, 1.8f}},
    {"Prefabs/Projectiles/Bullet", 80.0f, {0.12f, 0.3f}},
    {"Prefabs/Projectiles/Rocket", 35.0f, {0.8f, 1.5f}},
}};

/// One entry of the table; false with the first bad member named in `why`.
bool ReadHumanWeapon(const nlohmann::json& entry, HumanWeaponTuning& out, std::string& why) {
    if (!entry.is_object()) {
        why = "not an object";
        return false;
    }
    // Values are gathered in a local and moved to `out` only after the last check. An entry that
    // fails halfway therefore leaves the caller's built-in figures whole instead of mixing the
    // two.
    HumanWeaponTuning t;
    // Returns a pointer into `entry`, valid only while the entry lives, or null with the reason
    // already written to `why`.
    auto member = [&](const char* key) -> const nlohmann::json* {
        auto it = entry.find(key);
        if (it == entry.end()) why = std::string(key) + ": missing";
        return it == entry.end() ? nullptr : &*it;
    };
    // The read call is an argument, so it has run and filled `why` before this body puts the
    // member's name in front of it.
    auto named = [&](const char* key, bool ok) {
        if (!ok) why = std::string(key) + ": " + why;
        return ok;
    };
    // Each test below assigns `v` and relies on the short circuit of ||: when the member is
    // missing, the right-hand side that dereferences `v` is not evaluated.
    const nlohmann::json* v = nullptr;
    if (!(v = member("projectile")) || !named("projectile", ReadString(*v, t.projectile, why))) return false;
    if (!(v = member("projectileImpulse")) || !named("projectileImpulse", ReadFloat(*v, 0.0, 1e4, t.impulse, why)))
        return false;
    if (!(v = member("shootDelayFrom")) || !named("shootDelayFrom", ReadFloat(*v, 0.0, 60.0, t.delay.From, why)))
        return false;
    if (!(v = member("shootDelayTo")) || !named("shootDelayTo", ReadFloat(*v, 0.0, 60.0, t.delay.To, why)))
        return false;
    // Equal delays are accepted and give a fixed pause; 0.6 to 0.3 is refused. This check has to
    // follow both reads, since it compares their results.
    if (t.projectile.empty() || t.delay.To < t.delay.From) {
        why = t.projectile.empty() ? "projectile: empty" : "shootDelayTo is below shootDelayFrom";
        return false;
    }
    out = std::move(t);
    return true;
}

// Builds one gun under the hand and leaves it inactive. `index` must be 0 to 3: it picks the row
// of the four-entry tuning table, and index + 1 gives both the object's name and the loot type, so
// index 0 is Weapon_1 with LootType 1.
void BuildHumanWeapon(int index, Transform* hand) {
    const std::string name = "Weapon_" + std::to_string(index + 1);
    GameObject* weapon = GameObject::Create(name, hand);
    auto* renderer = weapon->AddComponent<MeshRenderer>();
    renderer->mesh = Resources::LoadGpuMesh("Models/HumanWeapons/" + name);
    if (!renderer->mesh) renderer->mesh = Mesh::Create(Primitives::Box({0.06f, 0.12f, 0.5f}));
    renderer->SetMaterial(Material::Create());
    // Default muzzle place, matching the fallback box only roughly: that box is 0.5 long and
    // centred, so it ends at 0.25. The sidecar replaces it only when "muzzle" is an array of
    // exactly three numbers; anything else keeps the default without a log line.
    Vector3 muzzle{0, 0.02f, 0.5f};
    if (auto sidecar = Resources::LoadJson("Data/Weapons/" + name); sidecar && sidecar->is_object())
        if (auto m = sidecar->find("muzzle"); m != sidecar->end() && m->is_array() && m->size() == 3 &&
                                             (*m)[0].is_number() && (*m)[1].is_number() && (*m)[2].is_number())
            muzzle = {(*m)[0].get<float>(), (*m)[1].get<float>(), (*m)[2].get<float>()};
    GameObject* point = GameObject::Create("ShootPoint", weapon->GetTransform());
    point->GetTransform()->SetLocalPosition(muzzle);
    auto* flashEffect = point->AddComponent<Muzzle>();
    GameObject* flash = GameObject::Create("Flash", point->GetTransform());
    flash->GetTransform()->SetLocalPosition({0, 0, 0.08f});
    auto* flashRenderer = flash->AddComponent<MeshRenderer>();
    // Created on the first call and shared by the flashes of every weapon; their different sizes
    // come from the transform's scale, so the mesh itself must not be altered for one gun.
    static MeshPtr flashMesh = Mesh::Create(Primitives::Sphere(0.5f, 8, 6));
    flashRenderer->mesh = flashMesh;
    flashRenderer->SetMaterial(Glow(Color(1.0f, 0.8f, 0.3f)));
    // Odd indices are Weapon_2 and Weapon_4, the two that fire rockets in the built-in table, and
    // they get the larger flash. The choice goes by index, so changing a projectile in the file
    // does not change the flash.
    flash->GetTransform()->SetLocalScale(index % 2 == 1 ? Vector3(0.3f, 0.3f, 0.45f) : Vector3(0.16f, 0.16f, 0.3f));
    flash->SetActive(false);
    flashEffect->flash = flash;
    flashEffect->flashDuration = 0.08f;

    // The file is read once, when the first weapon is built, and kept for the rest of the run.
    // Later edits to it have no effect until a restart, and a damaged file is logged once rather
    // than for each human.
    static const std::array<HumanWeaponTuning, 4> tunings =
        ReadHumanWeaponTunings(WeaponTunables::GeneratedFile("weapons/computerHumans.json"));
    const HumanWeaponTuning& tuning = tunings[size_t(index)];
    SimpleWeapon::TemplateData data;
    data.weaponType = LootType(index + 1);
    data.shootPoint = point->GetTransform();
    data.projectile = tuning.projectile;
    data.projectileImpulse = tuning.impulse;
    data.shootDelay = tuning.delay;
    data.checkCanShootMask = ShootMask;
    weapon->AddComponent<SimpleWeapon>()->SetTemplateData(data);
    weapon->SetActive(false);
}

// Returns the jetpack inactive, with both flames as children, so activating this one object brings
// back the whole set. The caller hands it to Human.
GameObject* BuildJetpack(Transform* torso) {
    GameObject* jetpack = GameObject::Create("Jetpack", torso);
    // Modelled facing -Z: turned round so its nozzles sit on the back.
    jetpack->GetTransform()->SetLocalPositionAndRotation({0, 0.32f, -0.22f}, Quat::Euler(0, 180, 0));
    auto* renderer = jetpack->AddComponent<MeshRenderer>();
    if (auto model = Resources::LoadModel("Models/Gear/Jetpack"); model && model->FindPart("body") >= 0)
        renderer->mesh = Mesh::Create(model->parts[size_t(model->FindPart("body"))].mesh);
    if (!renderer->mesh) renderer->mesh = Mesh::Create(Primitives::Box({0.4f, 0.45f, 0.15f}));
    renderer->SetMaterial(Material::Create());
    // The side is also the sign of the offset, placing the nozzles at x = -0.13 and x = 0.13.
    for (int side : {-1, 1}) {
        GameObject* flame = GameObject::Create(side < 0 ? "FlameLeft" : "FlameRight", jetpack->GetTransform());
        flame->GetTransform()->SetLocalPositionAndRotation({side * 0.13f, -0.4f, 0.12f}, Quat::Euler(90, 0, 0));
        auto* p = flame->AddComponent<ParticleSystem>();
        p->playOnAwake = false;
        p->loop = true;
        p->duration = 1.0f;
        // At 70 particles a second living at most 0.35 s, about 25 are alive per flame.
        p->rateOverTime = 70.0f;
        p->startLifetime = {0.2f, 0.35f};
        p->startSpeed = {4.0f, 6.0f};
        p->startSize = {0.16f, 0.24f};
        p->angle = 8.0f;
        p->radius = 0.04f;
        // Particles already emitted stay where they are in the world, so the flame trails behind a
        // moving human.
        p->simulationSpace = SimulationSpace::World;
        p->sizeOverLifetimeStart = 1.0f;
        p->sizeOverLifetimeEnd = 0.2f;
        p->colorOverLifetimeStart = Color(1.0f, 0.85f, 0.3f, 1.0f);
        p->colorOverLifetimeEnd = Color(0.9f, 0.2f, 0.05f, 0.0f);
        p->mode = RenderMode::Additive;
    }
    jetpack->SetActive(false);
    return jetpack;
}

}  // namespace

std::array<HumanWeaponTuning, 4> ReadHumanWeaponTunings(const std::string& path) {
    std::array<HumanWeaponTuning, 4> out = BuiltInHumanWeapons;
    std::string text, why;
    nlohmann::json doc;
    // The order matters: the text is parsed only if the read succeeded. A document that parses but
    // is not an object may leave `why` empty, which is why the log line supplies its own reason.
    if (ReadFileCapped(path, JsonLimits{}.maxBytes, text, why) != FileReadStatus::Ok ||
        !ParseJsonText(text, doc, why) || !doc.is_object()) {
        Log::Errorf("Computer humans' weapons: {0} is damaged ({1}); built-in values are used", path,
                    why.empty() ? "not an object" : why);
        return out;
    }
    // Entries are judged one by one: if only Weapon_3 is bad, the other three still take the
    // file's figures and Weapon_3 keeps 80 and 0.12 to 0.3.
    for (size_t i = 0; i < out.size(); ++i) {
        const std::string name = "Weapon_" + std::to_string(i + 1);
        auto it = doc.find(name);
        // A missing entry never reaches ReadHumanWeapon, so its reason is set here; the test below
        // also keeps the end iterator from being dereferenced.
        if (it == doc.end()) why = "missing";
        if (it == doc.end() || !ReadHumanWeapon(*it, out[i], why))
            Log::Errorf("Computer humans' weapons: {0}: {1}: {2}; its built-in values are used", path, name, why);
    }
    return out;
}

// Builds the tree from the root down, since later steps need earlier ones: the parts must exist
// before the joints, the hand and the jetpack can attach to them, and Human receives its
// references last. A current scene is required, because it is dereferenced at once.
GameObject* BuildHumanObject(Transform* parent) {
    Scene::BuildScope scope(*Scene::Current());
    GameObject* root = GameObject::Create("Human", parent);
    root->SetTag("Human");
    root->SetLayer(HumanLayer);
    auto* human = root->AddComponent<Human>();
    auto* controller = root->AddComponent<CharacterController>();
    // With the centre at 0.9, a height of 1.8 spans y = 0 to 1.8, so the root's origin is at the
    // feet.
    controller->SetHeight(1.8f);
    controller->SetRadius(0.35f);
    controller->SetCenter({0, 0.9f, 0});
    controller->SetStepOffset(0.45f);
    auto* voice = root->AddComponent<AudioSource>();
    voice->playOnAwake = false;
    voice->spatialBlend = 1.0f;

    GameObject* body = GameObject::Create("Body", root->GetTransform());
    auto* animator = body->AddComponent<Animator>();
    animator->SetController(HumanController());
    auto* pose = body->AddComponent<HumanPose>();
    auto* outline = body->AddComponent<Outline>();
    outline->color = Color(0.3f, 0.9f, 1.0f, 1.0f);
    outline->SetEnabled(false);

    // Six flat parts, each a ragdoll bone; the pose writes their places while the animator runs.
    const std::string model = "Models/Humans/Human_0";
    std::shared_ptr<const ModelData> data = Resources::LoadModel(model);
    std::array<Rigidbody*, HumanPose::PartCount> bodies{};
    std::array<Transform*, HumanPose::PartCount> parts{};
    for (int i = 0; i < HumanPose::PartCount; ++i) {
        const auto id = HumanPose::PartId(i);
        // -1 covers both a missing model and a model without this part, so a partly usable model
        // mixes its own parts with fallback ones.
        const int index = data ? data->FindPart(HumanPose::PartNames[size_t(i)]) : -1;
        Vector3 pivot = FallbackPivots[size_t(i)];
        Vector3 boxCentre = FallbackBoxes[size_t(i)].first, boxSize = FallbackBoxes[size_t(i)].second;
        if (index >= 0) {
            const ModelPart& part = data->parts[size_t(index)];
            pivot = part.pivot;
            Vector3 lo, hi;
            part.mesh.Bounds(lo, hi);
            boxCentre = (lo + hi) * 0.5f;
            // A paper-thin mesh would give a box with no depth; each side is kept to at least
            // 0.05.
            boxSize = glm::max(hi - lo, Vector3(0.05f));
        }
        GameObject* o = GameObject::Create(HumanPose::PartNames[size_t(i)], body->GetTransform());
        o->SetLayer(Physics::IgnoreRaycastLayer);
        auto* renderer = o->AddComponent<MeshRenderer>();
        renderer->mesh = index >= 0 ? HumanPartMesh(model, id) : nullptr;
        if (!renderer->mesh) renderer->mesh = Mesh::Create(Primitives::Box(boxSize));
        renderer->SetMaterial(Material::Create());
        auto* rb = o->AddComponent<Rigidbody>();
        // Kinematic, with the collider off below, so physics does not pull the parts away while
        // the pose places them.
        rb->SetIsKinematic(true);
        rb->SetMass(PartSettings[size_t(i)].mass);
        rb->SetDrag(0.1f);
        rb->SetAngularDrag(0.5f);
        auto* box = o->AddComponent<BoxCollider>();
        // A little smaller than the part so neighbours do not start inside each other.
        box->SetCenter(boxCentre);
        box->SetSize(boxSize * 0.9f);
        box->SetEnabled(false);
        pose->SetPart(id, o->GetTransform(), pivot);
        bodies[size_t(i)] = rb;
        parts[size_t(i)] = o->GetTransform();
    }
    // Follows the loop so that every part has been handed to the pose first.
    pose->ResetPose();
    // A second loop, because each joint needs the torso's body. It relies on the torso coming
    // before the head in the part order, and joins head and limbs straight to the torso, not to
    // one another.
    for (int i = HumanPose::Head; i < HumanPose::PartCount; ++i) {
        auto* joint = parts[size_t(i)]->GetGameObject()->AddComponent<CharacterJoint>();
        joint->SetConnectedBody(bodies[HumanPose::Torso]);
        // The part's own origin, which is its joint: the part boxes are given around that point.
        joint->SetAnchor(Vector3(0.0f));
        const PartPhysics& s = PartSettings[size_t(i)];
        joint->SetAxis(i == HumanPose::Head ? Vector3(0, 1, 0) : Vector3(0, -1, 0));
        joint->SetSwingAxis({1, 0, 0});
        joint->SetSwingLimits(s.swing1, s.swing2);
        // The limit is applied both ways: a leg's 15 lets it twist from -15 to 15 degrees.
        joint->SetTwistLimits(-s.twist, s.twist);
    }

    // The four weapons ride in the right hand, turned so their muzzles point along the arm.
    GameObject* hand = GameObject::Create("Hand", parts[HumanPose::ArmRight]);
    // Close to the lower end of the arm: the fallback arm box ends at -0.28 - 0.3 = -0.58.
    hand->GetTransform()->SetLocalPositionAndRotation({0, -0.56f, 0.04f}, Quat::Euler(90, 0, 0));
    for (int i = 0; i < 4; ++i) BuildHumanWeapon(i, hand->GetTransform());
    GameObject* jetpack = BuildJetpack(parts[HumanPose::Torso]);

    // A child of the root, not of the body, so the label does not swing with the animated parts.
    // At 2.2 it floats 0.4 above the top of the capsule.
    GameObject* label = GameObject::Create("Nickname", root->GetTransform());
    label->GetTransform()->SetLocalPosition({0, 2.2f, 0});
    auto* text = label->AddComponent<ui::WorldText>();

    Human::TemplateData templateData;
    templateData.jetpackObject = jetpack;
    templateData.nicknameLabel = text;
    human->SetTemplateData(templateData);
    return root;
}

// A single puff: no steady emission, just 40 particles at time 0. The longest-lived last 1.1 s, so
// nothing is left to see after that.
GameObject* BuildDeathEffectObject(Transform* parent) {
    Scene::BuildScope scope(*Scene::Current());
    GameObject* root = GameObject::Create("NextbotDeathEffect", parent);
    auto* p = root->AddComponent<ParticleSystem>();
    p->loop = false;
    p->duration = 0.5f;
    p->rateOverTime = 0.0f;
    p->bursts = {{0.0f, 40}};
    p->shape = ParticleShape::Sphere;
    p->radius = 0.4f;
    p->startLifetime = {0.5f, 1.1f};
    p->startSpeed = {1.5f, 4.0f};
    p->startSize = {0.25f, 0.5f};
    // Negative, so the smoke drifts upwards instead of falling.
    p->gravityModifier = -0.1f;
    p->simulationSpace = SimulationSpace::World;
    p->sizeOverLifetimeStart = 1.0f;
    // Particles swell as they fade: the largest go from 0.5 to 0.5 * 1.8 = 0.9.
    p->sizeOverLifetimeEnd = 1.8f;
    p->colorOverLifetimeStart = Color(0.95f, 0.95f, 0.95f, 0.9f);
    p->colorOverLifetimeEnd = Color(0.4f, 0.4f, 0.45f, 0.0f);
    return root;
}

}  // namespace game
