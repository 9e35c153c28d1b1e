/*
 * Builds in code the objects behind the projectile, effect and prop resource paths.
 * RegisterProjectileTemplates only stores the builders; each runs when its path is instantiated,
 * creates the object with its children, and wires the component refs between them. Numbers come
 * through T and B from a tunables file that is read once, each with a fallback at the place of
 * use. Meshes are shared through a cache by key, while materials are made for each object.
 */
#include "game/player/weapons/ProjectileTemplates.h"

#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/json/Json.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "game/player/PlayerContent.h"
#include "game/player/weapons/ControlledRocketCamera.h"
#include "game/player/weapons/ExplosiveBarrel.h"
#include "game/player/weapons/GasTank.h"
#include "game/player/weapons/HelicopterRocket.h"
#include "game/player/weapons/Laser.h"
#include "game/player/weapons/Projectile.h"
#include "game/player/weapons/ProjectileScript.h"
#include "game/player/weapons/ShootingTarget.h"
#include "game/player/weapons/WeaponTunables.h"

namespace game {

using namespace engine;

namespace {

/// Camera layer of the first-person hands (the rocket's view leaves it out).
constexpr int HandsLayer = 8;

}  // namespace

// Fills `out` with two levels, group then key. It is made an empty object first, so after a failed
// read lookups still work and find nothing, which gives the fallbacks.
void ReadProjectileTunables(const std::string& path, nlohmann::json& out) {
    out = nlohmann::json::object();
    std::string text, why;
    nlohmann::json doc;
    // The order matters: the text is parsed only after a good read, and the type is tested only
    // after a good parse. Valid JSON of another type leaves `why` empty, which the log line below
    // relies on.
    if (ReadFileCapped(path, JsonLimits{}.maxBytes, text, why) != FileReadStatus::Ok ||
        !ParseJsonText(text, doc, why) || !doc.is_object()) {
        Log::Errorf("Projectiles: {0} is damaged ({1}); built-in values are used", path,
                    why.empty() ? "not an object" : why);
        return;
    }
    for (const auto& [group, members] : doc.items()) {
        if (!members.is_object()) {
            Log::Errorf("Projectiles: {0}: {1} is not an object; built-in values are used", path, group);
            // Only this group is lost; the others are still read.
            continue;
        }
        for (const auto& [key, v] : members.items()) {
            float number = 0.0f;
            bool on = false;
            // A number is tried first, then a switch, and a member that is neither is left out.
            // The result therefore holds only floats and booleans, and a group appears only once
            // one of its members was accepted. Both lookups below count on this.
            if (ReadFloat(v, -1e9, 1e9, number, why)) out[group][key] = number;
            else if (ReadBool(v, on, why)) out[group][key] = on;
            else Log::Errorf("Projectiles: {0}: {1} is not a number; its built-in value is used", path, JsonPath(group, key));
        }
    }
}

namespace {

const nlohmann::json& Tunables() {
    // Read on the first lookup and kept until the program ends, so a later change to the file
    // shows only after a restart.
    static const nlohmann::json doc = [] {
        nlohmann::json j;
        ReadProjectileTunables(WeaponTunables::GeneratedFile("weapons/projectiles.json"), j);
        return j;
    }();
    return doc;
}

}  // namespace

// A missing group, a missing key and a value stored as true or false all give `fallback`. Calling
// `find` on the group is possible because ReadProjectileTunables stores groups only as objects.
float ProjectileTunable(const char* group, const char* key, float fallback) {
    const nlohmann::json& doc = Tunables();
    auto g = doc.find(group);
    if (g == doc.end()) return fallback;
    auto v = g->find(key);
    return v != g->end() && v->is_number() ? v->get<float>() : fallback;
}

namespace {

float T(const char* group, const char* key, float fallback) { return ProjectileTunable(group, key, fallback); }

/// A switch of the tunables (true / false, or a number: non-zero is on), or `fallback`.
bool B(const char* group, const char* key, bool fallback) {
    const nlohmann::json& doc = Tunables();
    auto g = doc.find(group);
    if (g == doc.end()) return fallback;
    auto v = g->find(key);
    if (v == g->end()) return fallback;
    // The conversion to float is sound because a stored value that is not a boolean is a number.
    // For example 0 reads as off, and 1 or 0.5 as on.
    return v->is_boolean() ? v->get<bool>() : v->get<float>() != 0.0f;
}

TexturePtr EffectTexture(const std::string& name) { return Resources::LoadGpuTexture(name); }

// The key alone identifies a mesh: `make` runs on the first request, and later requests get that
// same mesh even if their `make` describes another shape. Each shape therefore needs its own key.
// The static map also keeps the meshes alive after the last object using them is gone.
MeshPtr SharedMesh(const std::string& key, const std::function<MeshData()>& make) {
    static std::unordered_map<std::string, MeshPtr> meshes;
    auto& m = meshes[key];
    if (!m) m = Mesh::Create(make());
    return m;
}

// Shares the mesh but takes the material as given, so a caller may change the material of the
// returned renderer without touching other objects.
MeshRenderer* AddMesh(GameObject* o, const std::string& key, const std::function<MeshData()>& make, MaterialPtr material) {
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = SharedMesh(key, make);
    r->SetMaterial(std::move(material));
    return r;
}

// The colour is used as emission too, so the part keeps its brightness in the dark.
MaterialPtr Glow(Color c) {
    auto m = Material::Create(c, nullptr, false);
    m->emission = c;
    return m;
}

MaterialPtr Decal(const std::string& texture) {
    auto m = Material::Create(Color::White(), EffectTexture(texture), true);
    m->mode = RenderMode::Transparent;
    return m;
}

/// A flat mark lying on the surface an effect faces away from (the effect's +Z is the normal).
void AddDecal(GameObject* root, const std::string& texture, float size) {
    GameObject* d = GameObject::Create("Decal", root->GetTransform());
    // Lifted 6 mm along the normal so the mark does not flicker against the surface it lies on.
    d->GetTransform()->SetLocalPositionAndRotation({0, 0, 0.006f}, Quat::Euler(0, 180, 0));
    AddMesh(d, "Decal", [] { return Primitives::Quad(1, 1); }, Decal(texture));
    // The shared quad measures 1 × 1, so the scale is the size in metres. One mesh thus serves
    // both the 0.1 m bullet hole and the 2.6 m scorch mark.
    d->GetTransform()->SetLocalScale(Vector3(size, size, 1));
}

// Emits `count` particles at time 0 and nothing afterwards, as the rate is zero and looping is
// off. Callers that want another shape, radius or blend mode overwrite it on the returned system.
ParticleSystem* AddBurst(GameObject* o, int count, Color start, Color end, FloatRange speed, FloatRange size,
                         FloatRange life, float gravity, float angle, const std::string& texture = "") {
    auto* p = o->AddComponent<ParticleSystem>();
    p->loop = false;
    p->duration = 0.3f;
    p->rateOverTime = 0.0f;
    p->bursts = {ParticleBurst{0.0f, count}};
    p->startSpeed = speed;
    p->startSize = size;
    p->startLifetime = life;
    p->startColor = start;
    p->colorOverLifetimeStart = Color::White();
    // The lifetime colour multiplies the start colour, so the wanted end colour is divided by it.
    // Fire going from green 0.75 to 0.1 gets a factor of 0.133. The floor of 0.01 avoids a
    // division by zero for a black channel. Alpha ends at 0 whatever `end` holds, so every burst
    // fades out.
    p->colorOverLifetimeEnd = Color(end.r / std::max(start.r, 0.01f), end.g / std::max(start.g, 0.01f),
                                    end.b / std::max(start.b, 0.01f), 0.0f);
    p->gravityModifier = gravity;
    p->simulationSpace = SimulationSpace::World;
    p->shape = ParticleShape::Cone;
    p->angle = angle;
    p->radius = 0.02f;
    // Keeps room for one particle even when `count` is zero.
    p->maxParticles = std::max(count, 1);
    if (!texture.empty()) p->texture = EffectTexture(texture);
    return p;
}

// The sound is tied to the object: it starts with it, is heard from its position and goes when it
// is removed.
void AddSound(GameObject* o, const std::string& clip, float volume, float maxDistance) {
    auto* a = o->AddComponent<AudioSource>();
    a->clip = Resources::LoadClip(clip);
    a->volume = volume;
    a->spatialBlend = 1.0f;
    a->maxDistance = maxDistance;
    a->playOnAwake = true;
}

// What sets one surface's impact apart. `tag` has to match a tag tested in Projectile::OnImpact,
// since it also forms the template path the bullet asks for.
struct SurfaceLook {
    const char* tag;
    Color debris;
    const char* sound;
    bool decal;
};
// A new row gets its template registered by the loop in RegisterProjectileTemplates, but a bullet
// uses it only when BuildBullet and Projectile::OnImpact know the tag too.
constexpr SurfaceLook Surfaces[] = {
    {"Concrete", Color(0.72f, 0.7f, 0.66f, 1), "Sounds/Impacts/Concrete", true},
    {"Metal", Color(1.0f, 0.85f, 0.45f, 1), "Sounds/Impacts/Metal", true},
    {"Dirt", Color(0.45f, 0.35f, 0.22f, 1), "Sounds/Impacts/Dirt", true},
    {"Blood", Color(0.6f, 0.05f, 0.05f, 1), "Sounds/Impacts/Flesh", false},
};

GameObject* BuildImpact(Transform* parent, const SurfaceLook& s) {
    GameObject* root = GameObject::Create(std::string("Impact_") + s.tag, parent);
    const bool metal = std::string_view(s.tag) == "Metal";
    const bool blood = std::string_view(s.tag) == "Blood";
    // Blood throws more and slower drops than the hard surfaces, 18 at up to 3.5 m/s against 12 at
    // up to 5, and they fall more gently. An end colour of 0.6 times the start darkens every
    // channel alike: concrete's red goes from 0.72 to 0.432.
    AddBurst(root, blood ? 18 : 12, s.debris, s.debris * 0.6f, {1.5f, blood ? 3.5f : 5.0f},
             {metal ? 0.03f : 0.04f, metal ? 0.05f : 0.08f}, {0.3f, 0.7f}, blood ? 0.6f : 1.0f, 35.0f,
             metal ? "Textures/Particles/Spark" : (blood ? "Textures/Particles/Blood" : ""));
    if (!blood) {
        GameObject* dust = GameObject::Create("Dust", root->GetTransform());
        // Start and end share the same colour, so the dust only fades. The slightly negative
        // gravity lets it drift upward.
        AddBurst(dust, 5, Color(s.debris.r, s.debris.g, s.debris.b, 0.6f), Color(s.debris.r, s.debris.g, s.debris.b, 0.0f),
                 {0.3f, 0.9f}, {0.15f, 0.3f}, {0.6f, 1.0f}, -0.05f, 25.0f, "Textures/Particles/Smoke");
    }
    if (s.decal) AddDecal(root, "Textures/Effects/BulletHole", T("impact", "decalSize", 0.1f));
    AddSound(root, s.sound, 0.6f, 60.0f);
    // The effect schedules its own removal. Its particles live at most 1 s, so the rest of the
    // default 8 s is for the decal; Projectile's limit on live impacts can end it sooner.
    root->GetScene().Destroy(root, T("impact", "lifetime", 8.0f));
    return root;
}

// Three bursts on separate children, because each needs its own particle settings: additive fire,
// slower and longer smoke, and fast sparks that fall. The scorch mark and the sound sit with them
// under one root, so one removal clears everything.
GameObject* BuildExplosion(Transform* parent) {
    GameObject* root = GameObject::Create("ExplosionEffect", parent);
    GameObject* fire = GameObject::Create("Fire", root->GetTransform());
    ParticleSystem* f = AddBurst(fire, 40, Color(1.0f, 0.75f, 0.3f, 1), Color(0.6f, 0.1f, 0.02f, 1), {3.0f, 9.0f},
                                 {0.8f, 1.8f}, {0.35f, 0.8f}, -0.1f, 80.0f, "Textures/Particles/Smoke");
    // Replaces the cone set by AddBurst, so the fire spreads in all directions from a ball half a
    // metre in radius.
    f->shape = ParticleShape::Sphere;
    f->radius = 0.5f;
    f->mode = RenderMode::Additive;
    f->sizeOverLifetimeEnd = 1.8f;
    GameObject* smoke = GameObject::Create("Smoke", root->GetTransform());
    ParticleSystem* sm = AddBurst(smoke, 28, Color(0.35f, 0.33f, 0.31f, 0.85f), Color(0.2f, 0.2f, 0.2f, 0.0f),
                                  {1.0f, 3.5f}, {1.5f, 3.0f}, {1.5f, 3.0f}, -0.15f, 70.0f, "Textures/Particles/Smoke");
    sm->shape = ParticleShape::Sphere;
    sm->radius = 1.0f;
    sm->sizeOverLifetimeEnd = 2.5f;
    GameObject* sparks = GameObject::Create("Sparks", root->GetTransform());
    AddBurst(sparks, 30, Color(1.0f, 0.9f, 0.5f, 1), Color(1.0f, 0.4f, 0.1f, 1), {8.0f, 18.0f}, {0.08f, 0.15f},
             {0.4f, 1.0f}, 1.2f, 75.0f, "Textures/Particles/Spark")
        ->mode = RenderMode::Additive;
    AddDecal(root, "Textures/Effects/Scorch", T("explosion", "scorchSize", 2.6f));
    AddSound(root, "Sounds/Effects/Explosion", 1.0f, 250.0f);
    // The smoke lives up to 3 s, so a lifetime tuned below that cuts it off in the air.
    root->GetScene().Destroy(root, T("explosion", "lifetime", 4.0f));
    return root;
}

// The common base of the flying objects. Continuous detection suits fast bodies; a builder of slow
// ones sets it back, as BuildLoose does.
GameObject* Body(Transform* parent, const char* name, float mass, bool gravity) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(gravity);
    rb->SetMass(mass);
    rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    return go;
}

// Without gravity the bullet flies straight along the velocity it is given. This builder sets
// neither that velocity nor FromPlayer; both are left to whoever creates the bullet.
GameObject* BuildBullet(Transform* parent) {
    GameObject* go = Body(parent, "Bullet", 0.02f, false);
    AddMesh(go, "Bullet", [] { return Primitives::Box({0.03f, 0.03f, 0.4f}); }, Glow(Color(1.0f, 0.85f, 0.4f)));
    // Much smaller than the 0.4 m streak that is seen. Projectile's sweep reads this radius, so a
    // change here also changes how far it looks ahead.
    go->AddComponent<SphereCollider>()->SetRadius(0.03f);
    auto* p = go->AddComponent<Projectile>();
    p->destroyAfter = T("bullet", "destroyAfter", 3.0f);
    p->destroyOnImpact = B("bullet", "destroyOnImpact", false);
    // These fallbacks replace the component's own defaults: without a tunables file the delay is
    // 0.02 to 0.1 s, not 0.05 to 0.2 s.
    p->minDestroyTime = T("bullet", "minDestroyTime", 0.02f);
    p->maxDestroyTime = T("bullet", "maxDestroyTime", 0.1f);
    p->DamageMult = T("bullet", "damageMult", 1.0f);
    p->bloodImpactTemplates = {ImpactTemplatePath("Blood")};
    p->metalImpactTemplates = {ImpactTemplatePath("Metal")};
    p->dirtImpactTemplates = {ImpactTemplatePath("Dirt")};
    p->concreteImpactTemplates = {ImpactTemplatePath("Concrete")};
    // SweepAhead skips this layer, so shots in flight do not strike one another in the sweep.
    go->SetLayerRecursively(Physics::IgnoreRaycastLayer);
    return go;
}

ParticleSystem* Trail(GameObject* parent, const char* name, Color color, float size, float rate, float life,
                      SimulationSpace space, RenderMode mode) {
    GameObject* o = GameObject::Create(name, parent->GetTransform());
    // Placed 0.3 m behind the parent's centre and turned round, so the particles stream away from
    // the direction of flight.
    o->GetTransform()->SetLocalPositionAndRotation({0, 0, -0.3f}, Quat::Euler(0, 180, 0));
    auto* p = o->AddComponent<ParticleSystem>();
    p->loop = true;
    p->rateOverTime = rate;
    p->startSpeed = {0.2f, 0.8f};
    // Sizes vary from 70 to 100 percent of `size` and lifetimes from 60 to 100 percent of `life`:
    // a size of 0.35 gives 0.245 to 0.35.
    p->startSize = {size * 0.7f, size};
    p->startLifetime = {life * 0.6f, life};
    p->startColor = color;
    p->colorOverLifetimeEnd = Color(1, 1, 1, 0);
    p->sizeOverLifetimeEnd = 2.0f;
    p->simulationSpace = space;
    p->angle = 10.0f;
    p->mode = mode;
    p->texture = EffectTexture("Textures/Particles/Smoke");
    // Far above what the callers need. At 60 a second and a life of 1.2 s the rocket's smoke has
    // about 72 particles at once.
    p->maxParticles = 400;
    return p;
}

// Builds both kinds from one body. `group` picks the tunables, so the two can be tuned apart,
// except for the mass, which both take from "rocket".
GameObject* BuildRocket(Transform* parent, bool steered) {
    const char* group = steered ? "controlledRocket" : "rocket";
    GameObject* go = Body(parent, steered ? "ControlledRocket" : "Rocket", T("rocket", "mass", 4.0f), false);
    go->AddComponent<BoxCollider>()->SetSize({0.14f, 0.14f, 0.55f});
    GameObject* model = GameObject::Create("Model", go->GetTransform());
    AddMesh(model, "RocketBody", [] { return Primitives::Box({0.12f, 0.12f, 0.5f}); },
            Material::Create(Color(0.35f, 0.4f, 0.3f)));
    GameObject* nose = GameObject::Create("Nose", model->GetTransform());
    nose->GetTransform()->SetLocalPosition({0, 0, 0.3f});
    AddMesh(nose, "RocketNose", [] { return Primitives::Box({0.09f, 0.09f, 0.12f}); }, Glow(Color(0.9f, 0.3f, 0.2f)));
    auto* r = go->AddComponent<ProjectileScript>();
    r->justFlyForward = steered;
    r->constantForceSpeed = T(group, "speed", 22.0f);
    // The steered kind has its velocity set on every physics step and needs no launch push; the
    // plain one gets its speed from this single push.
    r->force = steered ? 0.0f : T(group, "force", 5000.0f);
    // Armed from the launch: a rocket that hits something bursts, however close the target.
    r->canExplodeOnStart = B(group, "armedOnStart", true);
    r->despawnTime = T(group, "despawnTime", 30.0f);
    // The fallback of 6 m is what applies without a tunables file, not the 50 m default of the
    // component.
    r->radius = T(group, "radius", 6.0f);
    r->power = T(group, "power", 250.0f);
    r->blastDamageMult = T(group, "blastDamageMult", 5.0f);
    r->destroyDelay = T(group, "destroyDelay", 2.0f);
    r->usesParticles = true;
    // The steered rocket's view follows it through its own trail: a thin, short one.
    r->smokeParticles.Reset(Trail(go, "Smoke", Color(0.8f, 0.8f, 0.8f, steered ? 0.25f : 0.6f), steered ? 0.15f : 0.35f,
                                  steered ? 30.0f : 60.0f, steered ? 0.35f : 1.2f, SimulationSpace::World,
                                  RenderMode::Transparent));
    r->flameParticles.Reset(Trail(go, "Flame", Color(1.0f, 0.6f, 0.2f, 1.0f), 0.2f, 80.0f, 0.12f,
                                  SimulationSpace::World, RenderMode::Additive));
    // Names the body's renderer directly, so the one that is hidden on impact does not depend on a
    // search through the children.
    r->mesh.Reset(model->GetComponent<MeshRenderer>());
    // Comes after the model and both trails are attached, so that they get the layer too.
    go->SetLayerRecursively(Physics::IgnoreRaycastLayer);
    if (steered) {
        GameObject* cam = GameObject::Create("RocketCamera", go->GetTransform());
        // Above and behind the rocket, looking along its flight. As a child it also goes when the
        // rocket is removed.
        cam->GetTransform()->SetLocalPosition({0, 0.25f, -1.2f});
        auto* c = cam->AddComponent<Camera>();
        c->depth = 5.0f;
        c->fieldOfView = 70.0f;
        c->nearClipPlane = 0.05f;
        c->farClipPlane = 600.0f;
        // All bits set but bit 8, so every layer is drawn except the hands.
        c->cullingMask = ~(1u << HandsLayer);
        auto* follow = cam->AddComponent<ControlledRocketCamera>();
        follow->rigidbody.Reset(go->GetComponent<Rigidbody>());
    }
    return go;
}

GameObject* BuildHelicopterRocket(Transform* parent) {
    GameObject* go = Body(parent, "HelicopterRocket", 2.0f, false);
    auto* trigger = go->AddComponent<SphereCollider>();
    trigger->SetRadius(0.3f);
    // A trigger reports overlaps without pushing, so the rocket is not deflected by what it
    // touches.
    trigger->SetIsTrigger(true);
    AddMesh(go, "HeliRocket", [] { return Primitives::Box({0.16f, 0.16f, 0.6f}); }, Material::Create(Color(0.25f, 0.25f, 0.28f)));
    auto* rocket = go->AddComponent<HelicopterRocket>();
    // The ref holds the trail's whole object, not its particle system, hence the GetGameObject at
    // the end.
    rocket->trail.Reset(Trail(go, "Trail", Color(0.85f, 0.85f, 0.85f, 0.6f), 0.3f, 50.0f, 1.5f, SimulationSpace::World,
                              RenderMode::Transparent)
                            ->GetGameObject());
    go->SetLayerRecursively(Physics::IgnoreRaycastLayer);
    // Counted from the moment it is built, as a limit for a rocket that meets nothing.
    go->GetScene().Destroy(go, T("helicopterRocket", "lifetime", 12.0f));
    return go;
}

// Sets only the look of the line. Its end points are not given here; the Laser component receives
// the line through `lr`.
GameObject* BuildLaser(Transform* parent) {
    GameObject* go = GameObject::Create("Laser", parent);
    auto* line = go->AddComponent<LineRenderer>();
    line->width = 0.02f;
    line->color = Color(1.0f, 0.15f, 0.1f, 0.9f);
    line->mode = RenderMode::Additive;
    go->AddComponent<Laser>()->lr.Reset(line);
    return go;
}

/// A prop's visible part: a textured mesh lifted by `lift`, tagged like its root.
void PropModel(GameObject* root, const char* key, const std::function<MeshData()>& make, const std::string& texture,
               Color tint, float lift) {
    GameObject* m = GameObject::Create("Model", root->GetTransform());
    // Projectiles act by the tag of the object they strike, so the visible part has to answer like
    // its root.
    m->SetTag(root->Tag());
    // The callers pass half the height, 0.45 for the 0.9 m barrel, so that the prop stands on its
    // root's origin.
    m->GetTransform()->SetLocalPosition({0, lift, 0});
    AddMesh(m, key, make, Material::Create(tint, EffectTexture(texture)));
}

GameObject* BuildTarget(Transform* parent) {
    GameObject* root = GameObject::Create("Target", parent);
    root->SetTag("Target");
    // Kinematic, so a shot does not knock the target about; its reaction is left to
    // ShootingTarget.
    root->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* post = GameObject::Create("Post", root->GetTransform());
    post->SetTag("Target");
    post->GetTransform()->SetLocalPosition({0, 0.5f, 0.03f});
    AddMesh(post, "TargetPost", [] { return Primitives::Box({0.08f, 1.0f, 0.08f}); }, Material::Create(Color(0.45f, 0.32f, 0.2f)));
    GameObject* board = GameObject::Create("Board", root->GetTransform());
    board->SetTag("Target");
    board->GetTransform()->SetLocalPositionAndRotation({0, 1.35f, 0}, Quat::Euler(0, 180, 0));
    AddMesh(board, "TargetBoard", [] { return Primitives::Quad(0.9f, 0.9f); },
            Material::Create(Color::White(), EffectTexture("Textures/Props/Target")))
        ->GetMaterial()->doubleSided = true;
    auto* box = root->AddComponent<BoxCollider>();
    box->SetCenter({0, 0.9f, 0});
    // Centred at 0.9 and 1.8 high, the box runs from the ground to the top edge of the board (1.35
    // + 0.45). One collider thus covers both post and board.
    box->SetSize({0.9f, 1.8f, 0.12f});
    root->AddComponent<ShootingTarget>()->standUpAfter = T("target", "standUpAfter", 8.0f);
    return root;
}

GameObject* BuildBarrel(Transform* parent) {
    GameObject* root = GameObject::Create("ExplosiveBarrel", parent);
    root->SetTag("ExplosiveBarrel");
    // Not kinematic, unlike the target, so pushes can move the barrel, and a larger mass makes it
    // move less.
    root->AddComponent<Rigidbody>()->SetMass(T("barrel", "mass", 30.0f));
    auto* box = root->AddComponent<BoxCollider>();
    box->SetCenter({0, 0.45f, 0});
    // A box around the cylinder: 0.6 is twice its radius of 0.3, so the corners reach slightly
    // past the visible round side.
    box->SetSize({0.6f, 0.9f, 0.6f});
    PropModel(root, "Barrel", [] { return Primitives::Cylinder(0.3f, 0.9f, 16); }, "Textures/Props/Barrel",
              Color::White(), 0.45f);
    auto* b = root->AddComponent<ExplosiveBarrel>();
    b->radius = T("barrel", "radius", 6.0f);
    b->power = T("barrel", "power", 250.0f);
    b->nextbotDamage = T("barrel", "nextbotDamage", 60.0f);
    return root;
}

GameObject* BuildGasTank(Transform* parent) {
    GameObject* root = GameObject::Create("GasTank", parent);
    root->SetTag("GasTank");
    root->AddComponent<Rigidbody>()->SetMass(T("gasTank", "mass", 15.0f));
    auto* box = root->AddComponent<BoxCollider>();
    box->SetCenter({0, 0.6f, 0});
    box->SetSize({0.36f, 1.2f, 0.36f});
    PropModel(root, "GasTank", [] { return Primitives::Cylinder(0.18f, 1.2f, 14); }, "Textures/Props/GasTank",
              Color::White(), 0.6f);
    GameObject* jet = GameObject::Create("Leak", root->GetTransform());
    // Near the top of the 1.2 m tank and just inside its front face, tilted by 20 degrees.
    jet->GetTransform()->SetLocalPositionAndRotation({0, 1.0f, 0.15f}, Quat::Euler(-20, 0, 0));
    auto* p = jet->AddComponent<ParticleSystem>();
    p->rateOverTime = 70.0f;
    p->startSpeed = {3.0f, 5.0f};
    p->startSize = {0.08f, 0.18f};
    p->startLifetime = {0.3f, 0.6f};
    p->startColor = Color(0.9f, 0.95f, 1.0f, 0.6f);
    p->colorOverLifetimeEnd = Color(1, 1, 1, 0);
    p->sizeOverLifetimeEnd = 3.0f;
    p->angle = 8.0f;
    p->mode = RenderMode::Transparent;
    p->simulationSpace = SimulationSpace::World;
    p->texture = EffectTexture("Textures/Particles/Smoke");
    // Starts inactive, so an untouched tank shows no jet. GasTank gets the object through `leak`,
    // set just below.
    jet->SetActive(false);
    auto* g = root->AddComponent<GasTank>();
    g->leak.Reset(jet);
    g->radius = T("gasTank", "radius", 4.0f);
    g->power = T("gasTank", "power", 180.0f);
    g->nextbotDamage = T("gasTank", "nextbotDamage", 40.0f);
    g->fuseSeconds = T("gasTank", "fuseSeconds", 1.2f);
    return root;
}

GameObject* BuildLoose(Transform* parent, const char* name, const Vector3& size, Color color, float radius, float lifetime) {
    GameObject* go = Body(parent, name, 0.01f, true);
    // Undoes the continuous detection set by Body, which costs more than these small loose things
    // need.
    go->GetComponent<Rigidbody>()->SetCollisionDetectionMode(CollisionDetectionMode::Discrete);
    // `name` doubles as the key of the shared mesh, so two kinds of different size must not have
    // the same name.
    AddMesh(go, name, [size] { return Primitives::Box(size); }, Glow(color));
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    go->SetLayerRecursively(Physics::IgnoreRaycastLayer);
    // Zero means that no removal is scheduled here: the grenade passes 4 s, the casing 0.
    if (lifetime > 0.0f) go->GetScene().Destroy(go, lifetime);
    return go;
}

}  // namespace

// The one place where this path is formed, so what BuildBullet asks for and what gets registered
// agree: "Metal" gives "Prefabs/Effects/Impacts/Metal".
std::string ImpactTemplatePath(const std::string& surfaceTag) { return "Prefabs/Effects/Impacts/" + surfaceTag; }

// Has to run before any of these paths is instantiated. It builds nothing itself, so the tunables
// file is not read yet at this point.
void RegisterProjectileTemplates() {
    content::RegisterTemplate("Prefabs/Projectiles/Bullet", [](Transform* parent) { return BuildBullet(parent); });
    content::RegisterTemplate("Prefabs/Projectiles/Rocket", [](Transform* parent) { return BuildRocket(parent, false); });
    content::RegisterTemplate("Prefabs/Projectiles/ControlledRocket", [](Transform* parent) { return BuildRocket(parent, true); });
    content::RegisterTemplate(HelicopterRocket::TemplatePath, [](Transform* parent) { return BuildHelicopterRocket(parent); });
    content::RegisterTemplate("Prefabs/Projectiles/Grenade", [](Transform* parent) {
        // Its blast comes with the explosives work.
        return BuildLoose(parent, "Grenade", {0.09f, 0.11f, 0.09f}, Color(0.25f, 0.32f, 0.2f), 0.06f, 4.0f);
    });
    content::RegisterTemplate("Prefabs/Effects/Casing", [](Transform* parent) {
        return BuildLoose(parent, "Casing", {0.015f, 0.015f, 0.04f}, Color(0.85f, 0.65f, 0.2f), 0.01f, 0.0f);
    });
    for (const SurfaceLook& s : Surfaces)
        content::RegisterTemplate(ImpactTemplatePath(s.tag), [&s](Transform* parent) { return BuildImpact(parent, s); });
    content::RegisterTemplate("Prefabs/Effects/ExplosionEffect", [](Transform* parent) { return BuildExplosion(parent); });
    content::RegisterTemplate("Prefabs/Effects/Laser", [](Transform* parent) { return BuildLaser(parent); });
    content::RegisterTemplate("Prefabs/Props/Target", [](Transform* parent) { return BuildTarget(parent); });
    content::RegisterTemplate("Prefabs/Props/ExplosiveBarrel", [](Transform* parent) { return BuildBarrel(parent); });
    content::RegisterTemplate("Prefabs/Props/GasTank", [](Transform* parent) { return BuildGasTank(parent); });
}

}  // namespace game
