/*
 * Builds a player's first-person view out of game objects: cameras, hands, inventory weapons and
 * the motions that move them, plus a stand-alone weapon model for display. BuildCharacterRig makes
 * the capsule, cameras and character, then hands over to BuildFirstPersonRig, which can also be
 * called alone for a character that already exists. That in turn calls BuildWeapon once per
 * inventory slot. Weapon data comes from two places: the tunables table, indexed by slot, and the
 * weapon's JSON sidecar, which gives part names, positions and skins. BuildWeapon and
 * BuildWeaponShowcase share BuildModel for the meshes and DressWeapon for the default skin.
 */
#include "game/player/rig/CharacterRig.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "game/player/rig/CharacterAnimationEvents.h"
#include "game/player/Character.h"
#include "game/player/rig/FirstPersonPose.h"
#include "game/player/rig/PlaySoundCharacterBehaviour.h"
#include "game/player/rig/LowerWeapon.h"
#include "game/player/rig/Motions.h"
#include "game/player/Movement.h"
#include "game/player/PlayerContent.h"
#include "game/player/weapons/PlayerWeapon.h"
#include "game/player/weapons/ProjectileTemplates.h"
#include "game/player/weapons/WeaponTunables.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

std::shared_ptr<const engine::AnimatorController> Controller(const std::string& relative) {
    return engine::Resources::LoadAnimatorController(WeaponTunables::GeneratedFile(relative));
}

// Made on the first call and shared by all the model parts built here, so a change to this
// material shows on all of them. A part that should look different needs its own material in its
// renderer's slot.
engine::MaterialPtr VertexColourMaterial() {
    static engine::MaterialPtr m = [] {
        auto mat = engine::Material::Create(engine::Color::White());
        mat->fog = false;
        return mat;
    }();
    return m;
}

/// One object per model part, placed at its pivot; returns the objects by part index.
std::vector<GameObject*> BuildModel(const std::string& name, Transform* parent, int layer) {
    std::vector<GameObject*> objects;
    const auto model = engine::Resources::LoadModel(name);
    if (!model) return objects;
    for (const engine::ModelPart& p : model->parts) {
        // Parents must come before their children in the model, because a part can only hang under
        // an object already made. With two objects built, parent 0 resolves to objects[0], while
        // parent 5 or -1 places the part directly under `parent`.
        Transform* under = p.parent >= 0 && p.parent < int(objects.size()) ? objects[size_t(p.parent)]->GetTransform() : parent;
        GameObject* go = GameObject::Create(p.name, under);
        go->GetTransform()->SetLocalPosition(p.pivot);
        go->SetLayer(layer);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Create(p.mesh);
        // One slot per submesh: a paintable weapon part has its paint, accent and details.
        r->materials.assign(std::max<size_t>(1, p.mesh.submeshes.size()), VertexColourMaterial());
        objects.push_back(go);
    }
    return objects;
}

// Reads a vector only from an array of exactly three numbers. Anything else, such as [0, 0.1] or
// [0, "a", 1], gives the whole fallback, never a mix of read and default components.
Vector3 Vec(const nlohmann::json& j, Vector3 fallback) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}


/// The weapon's skin renderers (the body, then the loaded magazine) and the skin it wears
/// by default, named by its sidecar.
void DressWeapon(GameObject* weapon, const std::vector<GameObject*>& parts, GameObject* magazine,
                 const nlohmann::json& sidecar) {
    // The renderer order matters: the first part that isn't the magazine, then the magazine,
    // because the presets passed to SetSkin below are matched to this list by count. A magazine
    // object without a mesh adds no renderer, so the list then holds the body alone.
    auto* dress = weapon->AddComponent<PlayerWeapon>();
    for (GameObject* p : parts)
        if (p != magazine)
            if (auto* r = p->GetComponent<engine::MeshRenderer>()) {
                dress->_skinRenderers.emplace_back(r);
                break;
            }
    if (auto* r = magazine ? magazine->GetComponent<engine::MeshRenderer>() : nullptr) dress->_skinRenderers.emplace_back(r);
    // Without a usable list of skins, or with a default index outside it, SetSkin isn't called and
    // the parts keep the material BuildModel gave them. With three skins, indices 0 to 2 pass.
    if (!sidecar.is_object() || !sidecar.contains("skins") || !sidecar["skins"].is_array()) return;
    const int k = sidecar.value("defaultSkin", 0);
    if (k < 0 || k >= int(sidecar["skins"].size()) || !sidecar["skins"][size_t(k)].is_object()) return;
    // value() returns a new json object here; binding it to a const reference keeps it alive until
    // the function ends.
    const nlohmann::json& materials = sidecar["skins"][size_t(k)].value("materials", nlohmann::json());
    WeaponSkin::SkinMaterialsPreset part;
    if (materials.is_array())
        for (const auto& m : materials)
            if (m.is_string()) part.Materials.push_back(m.get<std::string>());
    // The same material list is copied once per renderer, so body and magazine wear the same skin.
    // With both present, the vector holds two equal presets.
    dress->SetSkin(std::vector<WeaponSkin::SkinMaterialsPreset>(dress->_skinRenderers.size(), part));
}

}  // namespace

GameObject* BuildWeaponShowcase(Transform* parent, int slot) {
    const auto& table = WeaponTunables::All();
    // Slot 0 is the empty hands and has no model to show. With 19 table entries, slots 1 to 18
    // pass.
    if (slot <= 0 || slot >= int(table.size())) return nullptr;
    const WeaponTunable& t = table[size_t(slot)];
    GameObject* root = GameObject::Create(t.name, parent);
    // Two levels on purpose: the centring offset goes on Model, which leaves the root's own
    // position and rotation free for the caller.
    GameObject* body = GameObject::Create("Model", root->GetTransform());
    const std::vector<GameObject*> parts = BuildModel(t.model, body->GetTransform(), 0);
    if (parts.empty()) {
        // Switched off before it is destroyed, so the empty object is inactive whenever the
        // destruction takes effect. The caller gets nullptr instead of a root with nothing under
        // it.
        root->SetActive(false);
        engine::Destroy(root);
        return nullptr;
    }
    // The parts' bounds in the body's space (parts only carry offsets), so the body can be
    // moved to put the middle of the weapon on the root: it then turns in place.
    Vector3 lo(1e9f), hi(-1e9f);
    for (GameObject* p : parts) {
        auto* r = p->GetComponent<engine::MeshRenderer>();
        if (!r || !r->mesh) continue;
        Vector3 offset(0.0f);
        // Adds up the local positions from the part to the body. This is enough because BuildModel
        // sets no rotation or scale: a part at (0, 0, 0.2) under one at (0, 0.1, 0) gets the
        // offset (0, 0.1, 0.2). Rotated parts would need a full transform here.
        for (Transform* at = p->GetTransform(); at && at != body->GetTransform(); at = at->Parent())
            offset = offset + at->LocalPosition();
        const Vector3 a = r->mesh->BoundsMin() + offset, b = r->mesh->BoundsMax() + offset;
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
        hi = {std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
    }
    // The bounds start inside out (1e9 and -1e9), so lo.x stays above hi.x if no part had a mesh,
    // and the body is left where it is. Otherwise it moves by minus the centre: z from -0.2 to 0.6
    // gives a shift of -0.2, and the weapon then spans -0.4 to 0.4.
    if (lo.x <= hi.x) body->GetTransform()->SetLocalPosition((lo + hi) * -0.5f);
    const nlohmann::json sidecar = content::LoadJson(t.sidecar);
    // The sidecar may name the magazine part itself; otherwise "magazine" is looked for. If
    // several parts share the name, the last one is taken.
    const std::string magName = sidecar.is_object() ? sidecar.value("magazinePart", "magazine") : "magazine";
    GameObject* magazine = nullptr;
    for (GameObject* p : parts)
        if (p->Name() == magName) magazine = p;
    DressWeapon(root, parts, magazine, sidecar);
    return root;
}

// Slot 0, or a slot past the table, gives the empty hands: an object with the same Weapon,
// attachment manager and item data components as a real weapon, but no model, sounds, magazine or
// muzzle. Code that walks the inventory can thus expect these three components on it too.
GameObject* BuildWeapon(Transform* inventory, int slot, Transform* camera, GameObject* player) {
    const auto& table = WeaponTunables::All();
    GameObject* go = GameObject::Create(slot < int(table.size()) ? table[size_t(slot)].name : "Hands", inventory);
    go->SetLayer(FirstPersonLayer);
    auto* am = go->AddComponent<WeaponAttachmentManager>();
    auto* item = go->AddComponent<ItemAnimationData>();
    auto* w = go->AddComponent<Weapon>();
    w->attachmentManager.Reset(am);
    w->playerCamera.Reset(camera);
    w->_fromPlayer.Reset(player);
    // The empty hands keep this controller; a real weapon replaces it further down with the one
    // from its table row.
    w->controller = Controller("weapons/animators/FP_Weapon_1.json");
    if (slot <= 0 || slot >= int(table.size())) {
        item->hasLowerData = false;
        return go;  // empty hands: nothing to fire
    }
    const WeaponTunable& t = table[size_t(slot)];
    w->Configure(t);
    w->controller = Controller(t.controller);
    w->spriteBody = "Textures/HUD/Weapon_" + t.name;
    // The family's sounds; the animation states play them (PlaySoundCharacterBehaviour).
    auto clip = [&t](const char* name) { return engine::Resources::LoadClip(t.soundSet + "/" + name); };
    // Fire clips that fail to load are left out, so the list may hold fewer than three. The single
    // clips below are stored just as the loader returns them.
    for (const char* fire : {"Fire_0", "Fire_1", "Fire_2"})
        if (auto c = clip(fire)) w->audioClipsFire.push_back(c);
    w->audioClipReload = clip("Reload");
    w->audioClipReloadEmpty = clip("ReloadEmpty");
    w->audioClipReloadOpen = clip("ReloadOpen");
    w->audioClipReloadInsert = clip("ReloadInsert");
    w->audioClipReloadClose = clip("ReloadClose");
    w->audioClipFireEmpty = clip("FireEmpty");
    w->audioClipHolster = clip("Holster");
    w->audioClipUnholster = clip("Unholster");
    w->audioClipBoltAction = clip("BoltAction");
    // A round-by-round reload starts by opening the loading gate, not with a magazine change.
    if (t.cycledReload) w->audioClipReload = w->audioClipReloadEmpty = w->audioClipReloadOpen;
    // The casing prefab is chosen only when the name doesn't contain "Launcher" and the reload
    // isn't round by round. The && is evaluated before the ?:, so both conditions must hold.
    w->casingTemplate = t.name.find("Launcher") == std::string::npos && !t.cycledReload ? "Prefabs/Effects/Casing" : "";
    // This animator belongs to the weapon object, and its controller is the same file for all
    // weapons. It is separate from w->controller, which comes from the weapon's table row.
    auto* anim = go->AddComponent<engine::Animator>();
    anim->SetController(Controller("weapons/animators/WeaponModel.json"));
    w->animator.Reset(anim);

    const nlohmann::json sidecar = content::LoadJson(t.sidecar);
    std::vector<GameObject*> parts = BuildModel(t.model, go->GetTransform(), FirstPersonLayer);
    GameObject* magazineObject = nullptr;
    const std::string magName = sidecar.is_object() ? sidecar.value("magazinePart", "magazine") : "magazine";
    for (GameObject* p : parts)
        if (p->Name() == magName) magazineObject = p;
    // A model without a magazine part, or one that failed to load, still needs an object to carry
    // the first Magazine. An empty one is placed at the sidecar's pivot; without a sidecar object
    // it goes to (0, -0.07, 0.15).
    if (!magazineObject) {
        magazineObject = GameObject::Create(magName, go->GetTransform());
        magazineObject->GetTransform()->SetLocalPosition(Vec(sidecar.is_object() ? sidecar["magazinePivot"] : nlohmann::json(), {0, -0.07f, 0.15f}));
    }
    DressWeapon(go, parts, magazineObject, sidecar);
    for (int i = 0; i < t.magazines; ++i) {
        // Entry 0 is the magazine of the model itself; the others are inactive, meshless siblings
        // at the same place that carry only their Magazine data. With three magazines, one is
        // active and two are hidden, each with its own round count.
        GameObject* m = i == 0 ? magazineObject : GameObject::Create(magName, magazineObject->GetTransform()->Parent());
        if (i > 0) {
            m->GetTransform()->SetLocalPosition(magazineObject->GetTransform()->LocalPosition());
            m->SetActive(false);
        }
        auto* mag = m->AddComponent<Magazine>();
        mag->_ammunitionTotal = t.magazineRounds;
        mag->sprite = "Textures/HUD/Magazine";
        am->magazineArray.emplace_back(mag);
    }
    // Muzzle with its flash.
    GameObject* muzzle = GameObject::Create("Muzzle", go->GetTransform());
    muzzle->GetTransform()->SetLocalPosition(Vec(sidecar.is_object() ? sidecar["muzzle"] : nlohmann::json(), {0, 0.03f, 0.6f}));
    auto* mz = muzzle->AddComponent<Muzzle>();
    GameObject* flash = GameObject::Create("Flash", muzzle->GetTransform());
    flash->SetLayer(FirstPersonLayer);
    flash->GetTransform()->SetLocalPosition({0, 0, 0.05f});
    flash->GetTransform()->SetLocalEulerAngles({0, 0, 45});
    auto* fr = flash->AddComponent<engine::MeshRenderer>();
    // The mesh is shared by the flashes of all weapons, while the material below is created anew
    // for each, so one flash can be changed without touching the others. The flash starts
    // inactive.
    static engine::MeshPtr flashMesh = engine::Mesh::Create(engine::Primitives::Box({0.09f, 0.09f, 0.16f}));
    fr->mesh = flashMesh;
    auto fm = engine::Material::Create(engine::Color(1.0f, 0.8f, 0.3f), nullptr, false);
    fm->mode = engine::RenderMode::Additive;
    fr->SetMaterial(fm);
    flash->SetActive(false);
    mz->flash.Reset(flash);
    am->muzzle.candidates.emplace_back(mz);
    GameObject* eject = GameObject::Create("Ejection", go->GetTransform());
    eject->GetTransform()->SetLocalPosition({0.04f, 0.04f, 0.2f});
    w->socketEjection.Reset(eject->GetTransform());
    // The sight line: rear and front points, the pose lines them up with the view when aiming.
    if (sidecar.is_object() && sidecar.contains("sightRear") && sidecar.contains("sightFront")) {
        // Needs both sight points; with just one, the weapon counts as having no sights.
        // sightLocation and the Sight object hold the same rear point, so change them together.
        item->hasSight = true;
        item->sightLocation = Vec(sidecar["sightRear"], Vector3(0));
        GameObject::Create("Sight", go->GetTransform())->GetTransform()->SetLocalPosition(item->sightLocation);
        GameObject::Create("SightFront", go->GetTransform())->GetTransform()->SetLocalPosition(Vec(sidecar["sightFront"], Vector3(0)));
    }
    GameObject* scopeObject = GameObject::Create("Scope", go->GetTransform());
    auto* scope = scopeObject->AddComponent<Scope>();
    scope->multiplierSpread = t.scopeSpreadMultiplier;
    // A strong zoom damps the sway more: an aim multiplier of 0.4 gives 0.2, while 0.5 and above
    // give 0.5.
    scope->multiplierSway = t.fieldOfViewMultiplierAim < 0.5f ? 0.2f : 0.5f;
    const bool hasScope = sidecar.is_object() && sidecar.value("scope", false);
    // The sights themselves are lined up by the pose; the scope adds no offset of its own.
    (void)hasScope;
    scope->offsetAimingLocation = Vector3(0);
    am->scope.candidates.emplace_back(scope);

    // Motion data of this weapon.
    item->itemOffsets.runningLocation = {-0.02f, -0.02f, 0};
    item->itemOffsets.actionRotation = {0, 0, 4};
    item->lowerData.interpolation = {16, 140, 1, 1};
    item->lowerData.locationOffset = {-0.05f, -0.08f, -0.05f};
    item->lowerData.rotationOffset = {30, -30, 10};
    // Leaning into a strafe ("Leaning Input" is the sideways stick, -1..1): the weapon rolls and
    // slides toward the side walked to, less while aiming; the view tilts a touch.
    auto lean = [](ACurves& c, float roll, float slide) {
        c.valid = true;
        c.rotationMultiplier = roll;
        c.rotationCurves = {{}, {}, engine::AnimationCurve::Linear(-1, 1, 1, -1)};
        c.locationMultiplier = slide;
        c.locationCurves = {engine::AnimationCurve::Linear(-1, -1, 1, 1), {}, {}};
        c.rotationSpring = c.locationSpring = {14, 120, 1, 1};
    };
    lean(item->leaningData.itemStanding, 6.0f, 0.012f);
    lean(item->leaningData.itemAiming, 2.0f, 0.004f);
    lean(item->leaningData.cameraStanding, 1.5f, 0.0f);
    lean(item->leaningData.cameraAiming, 0.5f, 0.0f);
    // The name is tested before the shot count, so Weapon_2 gets 3 even if it fires several shots
    // at once. Renaming either weapon in the table would drop it to 2 or 1.
    const float kick = t.name == "Weapon_2" || t.name == "Weapon_ControlledRocket" ? 3.0f
                       : t.shotCount > 1                                            ? 2.0f
                                                                                    : 1.0f;
    // Fills four curve sets: camera and weapon, each standing and aiming. With a kick of 2 the
    // weapon gets a location multiplier of 0.008 and a rotation multiplier of 1.2, the camera 0
    // and 0.5, so the view turns but isn't pushed back. Standing and aiming curves are equal;
    // aimingStateMultiplier is what sets aiming apart.
    for (RecoilData* r : {&item->cameraRecoilData, &item->weaponRecoilData}) {
        const bool camera = r == &item->cameraRecoilData;
        for (ACurves* c : {&r->standingState, &r->aimingState}) {
            c->valid = true;
            c->locationMultiplier = camera ? 0.0f : 0.004f * kick;
            c->locationCurves = {engine::AnimationCurve::Constant(0, 1, 0), engine::AnimationCurve::Constant(0, 1, 0),
                                 engine::AnimationCurve::Linear(0, 0, 10, -10)};
            c->rotationMultiplier = (camera ? 0.25f : 0.6f) * kick;
            // The first axis climbs steadily to -10 at curve time 10, while the second swings to 1
            // at time 3, to -1 at 6 and back to 0.5 at 10.
            c->rotationCurves = {engine::AnimationCurve::Linear(0, 0, 10, -10),
                                 engine::AnimationCurve(std::vector<engine::Keyframe>{{0, 0, 0, 0}, {3, 1, 0, 0}, {6, -1, 0, 0}, {10, 0.5f, 0, 0}}),
                                 engine::AnimationCurve::Constant(0, 1, 0)};
            c->locationSpring = {20, 200, 1, 1};
            c->rotationSpring = {18, 180, 1, 1};
        }
        r->aimingStateMultiplier = 0.5f;
    }
    return go;
}

// Expects a player object without a Character, as one is added without a check. A capsule already
// on the player is kept with its own size. The default one is 1.8 high with its centre at 0.9, so
// it reaches from the body's origin at the feet up to 1.8.
Character* BuildCharacterRig(GameObject* player, const CharacterRigOptions& options) {
    engine::Scene::BuildScope scope(player->GetScene());
    auto* controller = player->GetComponent<engine::CharacterController>();
    if (!controller) {
        controller = player->AddComponent<engine::CharacterController>();
        controller->SetHeight(1.8f);
        controller->SetRadius(0.35f);
        controller->SetCenter({0, 0.9f, 0});
    }
    GameObject* pitch = GameObject::Create("CameraRoot", player->GetTransform());
    pitch->GetTransform()->SetLocalPosition({0, options.eyeHeight, 0});
    GameObject* camObject = GameObject::Create("MainCamera", pitch->GetTransform());
    camObject->SetTag("MainCamera");
    if (options.cameras) {
        auto* world = camObject->AddComponent<engine::Camera>();
        world->nearClipPlane = 0.05f;
        // The two masks complement each other: layer 8 is bit 256, which the world camera leaves
        // out and the weapon camera alone draws. An object moved to or from that layer changes
        // cameras, so first-person parts must be put on it.
        world->cullingMask = ~(1u << FirstPersonLayer);
        GameObject* wc = GameObject::Create("WeaponCamera", camObject->GetTransform());
        auto* depth = wc->AddComponent<engine::Camera>();
        depth->depth = 1;
        // Clearing depth but not colour keeps the world picture and draws the hands over it, so a
        // wall close to the eye doesn't cut into the weapon.
        depth->clearFlags = engine::CameraClearFlags::Depth;
        depth->nearClipPlane = 0.01f;
        depth->farClipPlane = 10.0f;
        depth->cullingMask = 1u << FirstPersonLayer;
    }
    auto* character = player->AddComponent<Character>();
    player->AddComponent<Movement>();
    character->Setup(camObject, pitch->GetTransform());
    GameObject* hands = GameObject::Create("Hands", camObject->GetTransform());
    BuildFirstPersonRig(character, camObject, hands->GetTransform(), options.weapons);
    return character;
}

// The player, its Character and `camObject` must exist already. Everything with a mesh is built
// under `handsParent` before the renderers there are switched off for a rig without camera
// motions; a mesh added after that step would stay visible.
void BuildFirstPersonRig(Character* character, GameObject* camObject, Transform* handsParent, bool weapons,
                         bool cameraMotions) {
    // Both registrations run for every rig built, so they have to bear repeated calls.
    RegisterProjectileTemplates();
    PlaySoundCharacterBehaviour::Register();
    GameObject* player = character->GetGameObject();
    engine::Scene::BuildScope scope(player->GetScene());
    if (auto* wc = camObject->GetComponentInChildren<engine::Camera>(true); wc && wc->GetGameObject() != camObject)
        character->cameraDepth.Reset(wc);
    auto* cameraApplier = cameraMotions ? camObject->AddComponent<MotionApplier>() : nullptr;
    auto* wall = camObject->AddComponent<WallAvoidance>();
    wall->playerCamera.Reset(camObject->GetTransform());

    // The nesting is handsParent, ItemMotion, Pose, then hands, inventory and knife. The sway and
    // recoil motions sit on ItemMotion and the coded poses work below it, so the two add up
    // through the hierarchy instead of overwriting one transform.
    GameObject* itemMotion = GameObject::Create("ItemMotion", handsParent);
    auto* itemApplier = itemMotion->AddComponent<MotionApplier>();
    GameObject* pose = GameObject::Create("Pose", itemMotion->GetTransform());
    pose->SetLayer(FirstPersonLayer);
    auto* animator = pose->AddComponent<engine::Animator>();
    // Sits on the same object as the animator whose events it receives. The character is set here,
    // so it needn't be searched for in the parents.
    auto* events = pose->AddComponent<CharacterAnimationEvents>();
    events->character.Reset(character);
    auto* fpPose = pose->AddComponent<FirstPersonPose>();
    fpPose->animator.Reset(animator);
    for (GameObject* part : BuildModel("Models/Hands/Hands", pose->GetTransform(), FirstPersonLayer)) {
        // The hand parts are found by these exact names. If the model is missing or its parts are
        // renamed, the reference stays empty.
        if (part->Name() == "handLeft") fpPose->handLeft.Reset(part->GetTransform());
        if (part->Name() == "handRight") fpPose->handRight.Reset(part->GetTransform());
    }
    GameObject* invObject = GameObject::Create("Inventory", pose->GetTransform());
    auto* inv = invObject->AddComponent<Inventory>();
    fpPose->weaponHolder.Reset(invObject->GetTransform());
    // Slot 0 is built even without weapons or with an empty table, so the inventory always has the
    // empty hands. Weapons are created in slot order, and each adds a single child to Inventory,
    // which keeps the children in the order of the table.
    const int slots = weapons ? int(WeaponTunables::All().size()) : 1;
    for (int s = 0; s < std::max(1, slots); ++s) BuildWeapon(invObject->GetTransform(), s, camObject->GetTransform(), player);
    GameObject* knife = GameObject::Create("Knife", pose->GetTransform());
    knife->SetLayer(FirstPersonLayer);
    knife->GetTransform()->SetLocalPosition({-0.15f, -0.15f, 0.45f});
    auto* kr = knife->AddComponent<engine::MeshRenderer>();
    kr->mesh = engine::Mesh::Create(engine::Primitives::Box({0.02f, 0.03f, 0.25f}));
    kr->SetMaterial(engine::Material::Create(engine::Color(0.75f, 0.78f, 0.8f)));

    character->inventory.Reset(inv);
    // Template data: a phone-friendly view (the camera's field of view is vertical).
    character->fieldOfView = 72.0f;
    character->fieldOfViewWeapon = 60.0f;
    character->characterAnimator.Reset(animator);
    character->knife.Reset(knife);
    character->grenadeTemplate = "Prefabs/Projectiles/Grenade";
    // A loaded clip replaces the whole list; if it fails to load, the character keeps the list it
    // had.
    if (auto c = engine::Resources::LoadClip("Sounds/Weapons/Melee")) character->audioClipsMelee = {c};
    if (auto c = engine::Resources::LoadClip("Sounds/Weapons/GrenadeThrow")) character->audioClipsGrenadeThrow = {c};
    fpPose->character.Reset(character);
    auto* lower = player->AddComponent<LowerWeapon>();
    lower->characterAnimator.Reset(animator);
    lower->wallAvoidance.Reset(wall);
    lower->inventoryBehaviour.Reset(inv);
    lower->characterBehaviour.Reset(character);
    character->lowerWeapon.Reset(lower);
    // Adjusts a camera look that is already on the player; none is added here.
    if (auto* look = player->GetComponent<CameraLook>()) look->sensitivity = {2.0f, 2.0f};

    // Takes any motion class that has these three fields, so a new motion can be wired with one
    // more line below.
    auto addMotion = [&](auto* m, MotionApplier* applier, MotionType type) {
        m->motionApplier.Reset(applier);
        m->motionType = type;
        m->character.Reset(character);
    };
    addMotion(itemMotion->AddComponent<SwayMotion>(), itemApplier, MotionType::Item);
    addMotion(itemMotion->AddComponent<OffsetMotion>(), itemApplier, MotionType::Item);
    addMotion(itemMotion->AddComponent<LoweredMotion>(), itemApplier, MotionType::Item);
    addMotion(itemMotion->AddComponent<LeaningMotion>(), itemApplier, MotionType::Item);
    addMotion(itemMotion->AddComponent<RecoilMotion>(), itemApplier, MotionType::Item);
    addMotion(itemMotion->AddComponent<JumpMotion>(), itemApplier, MotionType::Item);
    addMotion(itemMotion->AddComponent<LandMotion>(), itemApplier, MotionType::Item);
    // Without camera motions this is the titan's invisible gun: no hands or knife in view either.
    if (!cameraMotions)
        for (auto* r : handsParent->GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetEnabled(false);
    // Recoil, jump, land and leaning exist twice, on the item and on the camera, told apart by
    // their applier and motion type. Sway, offset and lowering move the item alone.
    if (cameraApplier) {
        addMotion(camObject->AddComponent<RecoilMotion>(), cameraApplier, MotionType::Camera);
        addMotion(camObject->AddComponent<JumpMotion>(), cameraApplier, MotionType::Camera);
        addMotion(camObject->AddComponent<LandMotion>(), cameraApplier, MotionType::Camera);
        addMotion(camObject->AddComponent<LeaningMotion>(), cameraApplier, MotionType::Camera);
    }
}

}  // namespace game
