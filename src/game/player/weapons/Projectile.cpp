/*
 * Flies a bullet and settles its single impact. Contacts arrive by two roads, the sweep in
 * FixedUpdate and the physics callback OnCollisionEnter, and both end in OnImpact. The first one
 * handled calls Stop, whose `_stopped` flag turns later ones away. OnImpact chooses effect, prop
 * reaction or damage by the tag of the struck object and also decides when the bullet is removed.
 */
#include "game/player/weapons/Projectile.h"

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/agents/IPlayer.h"
#include "game/data/Configuration.h"
#include "game/player/Character.h"
#include "game/player/PlayerContent.h"
#include "game/player/ServiceLocator.h"
#include "game/player/weapons/ExplosiveBarrel.h"
#include "game/player/weapons/GasTank.h"
#include "game/player/weapons/ProjectileDamage.h"
#include "game/player/weapons/ShootingTarget.h"

namespace game {

using namespace engine;

namespace {

// Extra reach for the sweep. A null collider or another shape gives 0, so only the distance of the
// step is tested.
float RadiusOf(const Collider* c) {
    if (auto* s = dynamic_cast<const SphereCollider*>(c)) return s->Radius();
    return 0.0f;
}

void IgnoreBodyOf(Collider& own, GameObject* body) {
    if (!body) return;
    if (auto* controller = body->GetComponent<CharacterController>()) Physics::IgnoreCollision(own, *controller);
}

}  // namespace

void Projectile::Start() {
    // The shot starts inside the shooter's capsule: the shooter's own body may not stop it,
    // nor the local player's character, unless the player plays a nextbot: then it is a target.
    if (Collider* own = GetComponent<Collider>()) {
        // NextbotPlayerStruck also returns null for the player's own shot, so a player nextbot
        // passes its own bullets but stays solid to others'. This is decided once, so FromPlayer
        // has to be set before Start.
        if (Character* c = ServiceLocator::Current().GameMode().GetPlayerCharacter())
            if (!NextbotPlayerStruck(c->GetGameObject(), FromPlayer.Get())) IgnoreBodyOf(*own, c->GetGameObject());
        IgnoreBodyOf(*own, FromPlayer.Get());
    }
    GetScene().Destroy(GetGameObject(), destroyAfter);
}

void Projectile::FixedUpdate() {
    if (_stopped) return;
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb || rb->IsKinematic()) return;
    const Collider* own = GetComponent<Collider>();
    ProjectileContact contact;
    // At 400 m/s and a 0.02 s step this looks 8 m ahead, plus the bullet's radius.
    if (SweepAhead(GetTransform()->Position(), rb->Velocity(), Time::fixedDeltaTime, RadiusOf(own), own,
                   FromPlayer.Get(), contact))
        OnImpact(contact);
}

void Projectile::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || collision.gameObject->GetComponent<Projectile>()) return;  // another bullet
    if (IsPartOf(collision.gameObject, FromPlayer.Get())) return;
    ProjectileContact contact;
    contact.collider = collision.collider;
    contact.gameObject = collision.gameObject;
    // A collision without contact points uses the bullet's position and keeps the struct's default
    // upward normal.
    contact.point = collision.contacts.empty() ? GetTransform()->Position() : collision.contacts[0].point;
    if (!collision.contacts.empty()) contact.normal = collision.contacts[0].normal;
    OnImpact(contact);
}

void Projectile::OnImpact(const ProjectileContact& contact) {
    if (_stopped || !contact.gameObject) return;
    ++_impacts;
    Scene& scene = GetScene();
    if (destroyOnImpact) scene.Destroy(GetGameObject());
    else scene.Destroy(GetGameObject(), Random::Range(minDestroyTime, maxDestroyTime));

    GameObject* hit = contact.gameObject;
    const std::string& tag = hit->Tag();
    bool remove = true;
    if (tag == "Blood") SpawnImpact(bloodImpactTemplates, contact);
    else if (tag == "Metal") SpawnImpact(metalImpactTemplates, contact);
    else if (tag == "Dirt") SpawnImpact(dirtImpactTemplates, contact);
    else if (tag == "Concrete") SpawnImpact(concreteImpactTemplates, contact);
    else if (tag == "Target") {
        if (auto* target = hit->GetComponentInParent<ShootingTarget>()) target->Hit();
    } else if (tag == "ExplosiveBarrel") {
        if (auto* barrel = hit->GetComponentInParent<ExplosiveBarrel>()) barrel->Explode(FromPlayer.Get());
    } else if (tag == "GasTank") {
        if (auto* tank = hit->GetComponentInParent<GasTank>()) tank->Hit(FromPlayer.Get());
    } else if (tag == "Nextbot") {
        SpawnImpact(bloodImpactTemplates, contact);
        // With a BulletDamageSize of 20 and a DamageMult of 1.5 the victim is dealt 30.
        if (IPlayer* victim = FindParticipant(hit))
            DealDamage(*victim, Configuration::Data().BulletDamageSize() * DamageMult, FromPlayer.Get());
    } else if (IPlayer* player = tag == "Player" ? NextbotPlayerStruck(hit, FromPlayer.Get()) : nullptr) {
        // Reached when NextbotPlayerStruck accepts the body. A human-side player falls to the last
        // branch: no blood, no damage, yet the bullet stops there.
        SpawnImpact(bloodImpactTemplates, contact);
        DealDamage(*player, Configuration::Data().BulletDamageSize() * DamageMult, FromPlayer.Get());
    } else {
        remove = false;  // left to the scheduled removal
    }
    if (remove) scene.Destroy(GetGameObject());
    Stop(contact.point);
}

void Projectile::SpawnImpact(const std::vector<std::string>& templates, const ProjectileContact& contact) {
    if (templates.empty()) return;
    const std::string& path = templates[size_t(Random::Range(0, int(templates.size())))];
    // LookRotation needs a real direction. A normal that is not finite, or is at most 0.001 long
    // (squared 1e-6), is replaced by the way back along the flight.
    const Vector3 normal = Vec3::IsFinite(contact.normal) && Vec3::SqrMagnitude(contact.normal) > 1e-6f
                               ? contact.normal
                               : -GetTransform()->Forward();
    GameObject* effect = content::Instantiate(path, nullptr, contact.point, Quat::LookRotation(normal));
    if (!effect) return;
    // Static, so the limit counts the effects of all bullets together, not of one.
    static std::vector<Ref<GameObject>> live;  // oldest first
    // Effects that ran out by themselves leave empty refs. They go first, so the count is true and
    // the front entry still exists.
    std::erase_if(live, [](const Ref<GameObject>& r) { return !r.Get(); });
    if (live.size() >= MaxLiveImpacts) {
        GetScene().Destroy(live.front().Get());
        live.erase(live.begin());
    }
    live.emplace_back(effect);
}

void Projectile::Stop(const Vector3& at) {
    // A spent bullet rests where it struck, unseen, until it is removed.
    _stopped = true;
    if (Rigidbody* rb = GetComponent<Rigidbody>()) {
        rb->SetVelocity(Vector3(0));
        rb->SetIsKinematic(true);
    }
    // Without a collider the resting bullet blocks nothing and reports no further contacts.
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(false);
    if (auto* r = GetComponent<MeshRenderer>()) r->SetEnabled(false);
    GetTransform()->SetPosition(at);
}

}  // namespace game
