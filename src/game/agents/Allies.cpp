// Index: set-up and state; every frame; movement and melee routines; damage and death.
#include "game/agents/AgentsHost.h"
#include "game/agents/Allies.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "game/agents/Nextbot.h"
#include "game/data/Configuration.h"
#include "game/player/PlayerUi.h"
#include "game/tools/SceneObjectsTools.h"

namespace game {

using namespace engine;

namespace {

/// Removes the dead ally from the match's list and its object from the map (runs on the match's object).
Routine RemoveBody(Ref<GameObject> ally) {
    // The handle is read again after the wait because the object may be gone by then; an empty one
    // still lets the host drop its empty entries.
    co_await Seconds(Allies::RemoveDelay);
    if (AgentsHost* host = AgentsHost::Current()) host->AgentsRemoveAlly(ally.Get());
    if (GameObject* o = ally.Get()) Destroy(o);
}

}  // namespace

// ---- Set-up and state -------------------------------------------------------------------------

void Allies::SetTemplateData(const TemplateData& data) {
    _isNotHumanoid = data.isNotHumanoid;
    _attackRoot = data.attackRoot;
}

void Allies::OnCreate() {
    // The references are found once here and held as handles, so later code checks each one before
    // use. The searches below the root pass true to include inactive children.
    _myAI = GetComponent<NavMeshAgent>();
    _myAnimator = GetComponentInChildren<Animator>(true);
    _myAudioSource = GetComponent<AudioSource>();
    _bodyParts.clear();
    for (Rigidbody* body : GetComponentsInChildren<Rigidbody>(true)) _bodyParts.emplace_back(body);
    _health = StartHealth;
    _playerType = game::PlayerType::Human;
}

void Allies::OnFirstFrame() {
    // An ally placed while the fight is on joins it at once.
    if (AgentsHost* host = AgentsHost::Current())
        for (const Ref<Nextbot>& n : host->AgentsNextbots())
            if (Nextbot* bot = n.Get(); bot && bot->SandboxCanMove) SandboxCanMove = true;
    // Movement and Melee run side by side from here on. They meet through the target, which
    // Movement picks, and the agent's stopped flag, which Melee sets.
    StartMoving();
    StartRoutine(Melee());
}

// Each call starts another Movement loop, so call it only while none is running.
void Allies::StartMoving() {
    _moveSpeed = Configuration::Data().HumanDefaultSpeed();
    if (NavMeshAgent* agent = _myAI.Get()) agent->speed = _moveSpeed;
    if (Animator* a = _myAnimator.Get()) a->SetFloat("Move", 0.0f);
    ActiveBodyPhysics(false);
    StartRoutine(Movement());
}

// The raw pointer is handed out only while the handle beside it still finds the object, so a
// destroyed nextbot reads as no target.
IPlayer* Allies::Target() const { return _targetObject.Get() ? _targetNextbot : nullptr; }

void Allies::SetTarget(IPlayer* target) {
    _targetNextbot = target;
    // IPlayer is not itself a component, so the cast finds the object whose lifetime the handle
    // follows. If it fails, the pointer is cleared too, which keeps both set or both empty.
    _targetObject.Reset(target ? dynamic_cast<Component*>(target) : nullptr);
    if (!_targetObject) _targetNextbot = nullptr;
}

bool Allies::TargetAlive() const {
    IPlayer* t = Target();
    return t && !t->IsDead();
}

float Allies::TargetDistance() const {
    IPlayer* t = Target();
    // With no target the distance is huge, so comparisons with the reach limits fail.
    return t ? Vec3::Distance(GetTransform()->Position(), t->RootObject()->Position()) : 1e9f;
}

void Allies::SetTrigger(const char* name) {
    // Controllers may lack some triggers; a missing one is skipped.
    if (Animator* a = _myAnimator.Get(); a && a->Controller() && a->HasParameter(Animator::StringToHash(name)))
        a->SetTrigger(name);
}

void Allies::ResetTrigger(const char* name) {
    if (Animator* a = _myAnimator.Get(); a && a->Controller() && a->HasParameter(Animator::StringToHash(name)))
        a->ResetTrigger(name);
}

void Allies::LookAtTarget(const Vector3& to) {
    Vector3 d = to - GetTransform()->Position();
    d.y = 0.0f;
    // Almost straight above or below, no horizontal direction is left to normalise.
    if (Vec3::Magnitude(d) < 1e-4f) return;
    const Quaternion want = Quat::LookRotation(Vec3::Normalized(d), Vector3(0, 1, 0));
    // The share of the turn made each frame grows with frame time: about a third at 60 frames a
    // second, all of it from 0.05 s up.
    GetTransform()->SetRotation(Quat::Slerp(GetTransform()->Rotation(), want, std::min(1.0f, 20.0f * Time::deltaTime)));
}

void Allies::ActiveBodyPhysics(bool active) {
    for (const Ref<Rigidbody>& r : _bodyParts)
        if (Rigidbody* body = r.Get()) {
            body->SetIsKinematic(!active);
            body->SetUseGravity(active);
        }
}

// GetDamage calls this after Death, which has by then released the parts of a humanoid body.
void Allies::PushMyBody(const Vector3& direction) {
    for (const Ref<Rigidbody>& r : _bodyParts)
        if (Rigidbody* body = r.Get()) body->AddForce(direction, ForceMode::Impulse);
}

// ---- Every frame ------------------------------------------------------------------------------

void Allies::OnEveryFrame() {
    const float step = Time::deltaTime;
    // The walk blend changes by 1 per second, so standing to full walk takes a second. The clamp
    // stops it at the target: 0.95 plus a step of 0.1 gives 1.0.
    if (_animatorCurrentMoveSpeed < _animatorTargetMoveSpeed)
        _animatorCurrentMoveSpeed = std::min(_animatorTargetMoveSpeed, _animatorCurrentMoveSpeed + step);
    else
        _animatorCurrentMoveSpeed = std::max(_animatorTargetMoveSpeed, _animatorCurrentMoveSpeed - step);
    if (Animator* a = _myAnimator.Get(); a && a->Controller()) a->SetFloat("Move", _animatorCurrentMoveSpeed);
    NavMeshAgent* agent = _myAI.Get();
    // A stopped agent no longer steers the body, so during a strike the ally is turned towards its
    // target here.
    if (IPlayer* t = Target(); t && agent && agent->isStopped()) LookAtTarget(t->RootObject()->Position());
}

// ---- Routines ---------------------------------------------------------------------------------

Routine Allies::Movement() {
    for (;;) {
        co_await Until([this] { return SandboxCanMove; });
        // A nextbot picked uniformly at random; a dead pick counts as none.
        SetTarget(nullptr);
        if (AgentsHost* host = AgentsHost::Current(); host && !host->AgentsNextbots().empty()) {
            const auto& list = host->AgentsNextbots();
            // The upper bound is exclusive: three nextbots give index 0, 1 or 2. The check for an
            // empty list above keeps the index valid.
            Nextbot* pick = list[size_t(Random::Range(0, int(list.size())))].Get();
            if (pick && !pick->IsDead()) SetTarget(pick);
        }
        _animatorTargetMoveSpeed = 0.0f;
        for (;;) {
            if (!TargetAlive() || IsDead()) {
                _animatorTargetMoveSpeed = 0.0f;
                // The short random pause paces the search while nobody is left to fight, then the
                // outer loop picks again.
                co_await Seconds(Random::Range(0.0f, 0.3f));
                break;
            }
            // Hold while the strike has the agent stopped or the target is in reach.
            co_await Until([this] {
                NavMeshAgent* agent = _myAI.Get();
                // Requiring a living target lets its death end the hold; otherwise a body lying in
                // reach would keep the ally waiting.
                const bool close = TargetAlive() && TargetDistance() <= StopDistance;
                if (close) _animatorTargetMoveSpeed = 0.0f;
                return !((agent && agent->isStopped()) || close);
            });
            // The wait may have lasted long enough for either side to die. Going round again
            // reaches the check at the top, which drops the target.
            if (!TargetAlive() || IsDead()) continue;
            _animatorTargetMoveSpeed = 1.0f;
            if (NavMeshAgent* agent = _myAI.Get(); agent && agent->isOnNavMesh())
                agent->SetDestination(Target()->RootObject()->Position());
            // The destination is renewed about every 0.3 s, so the ally follows a target that
            // moves.
            co_await Seconds(0.3f);
        }
    }
}

Routine Allies::Melee() {
    co_await Until([this] { return SandboxCanMove; });
    for (;;) {
        _attackActive = false;
        // AttackDistance is a little more than StopDistance, so an ally that has halted is already
        // in reach. At 1.15 m it may strike while still walking up.
        co_await Until([this] { return TargetAlive() && TargetDistance() <= AttackDistance; });
        _attackActive = true;
        SetTrigger("Attack");
        // Stopping the agent also holds Movement, which waits on the same flag, so no new
        // destination is set during the strike.
        if (NavMeshAgent* agent = _myAI.Get(); agent && agent->isOnNavMesh()) agent->SetIsStopped(true);
        // Only time passes here; the damage comes from AttackTrigger in the animation state. With
        // the pause below, strikes on a target in reach start about 1.1 to 1.8 s apart.
        co_await Seconds(1.0f);
        _attackActive = false;
        if (NavMeshAgent* agent = _myAI.Get(); agent && agent->isOnNavMesh()) agent->SetIsStopped(false);
        // A trigger the animator has not used yet would otherwise start a strike later, out of
        // step with this loop.
        ResetTrigger("Attack");
        co_await Seconds(Random::Range(0.1f, 0.8f));
    }
}

// ---- Damage and death -------------------------------------------------------------------------

void Allies::GetDamage(float size, IPlayer* from) {
    // Before the fight begins and after the round ends, hits are ignored completely, without even
    // the effect.
    if (IsDead() || CurrentGameStatus() == StatusOfGame::RoundEnd || !SandboxCanMove) return;
    _health -= size;
    const Vector3 at = GetTransform()->Position() + Vector3(0, 1, 0);
    if (GameObject* effect = SceneObjectsTools::SpawnEffect(Nextbot::DeathEffect, at, 3.0f))
        effect->GetTransform()->SetLocalScale(effect->GetTransform()->LocalScale() * 0.2f);
    if (!IsDead()) {
        SetTrigger("Hit");
        return;
    }
    // Where the blow came from, read before Death: the attacker is valid during the call only.
    const Vector3 source = from && from->RootObject() ? from->RootObject()->Position() : GetTransform()->Position();
    const bool pushed = from && from->RootObject();
    Death();
    if (pushed) {
        Vector3 d = GetTransform()->Position() - source;
        d.y = 0.0f;
        // The direction is normalised, so the push is 20 whether the attacker stood 0.5 m or 5 m
        // away. It is skipped when both stand on the same spot.
        if (Vec3::Magnitude(d) > 1e-4f) PushMyBody(Vec3::Normalized(d) * 20.0f);
    }
    // No score for the killer.
}

void Allies::Death() {
    // Death disables the component at its end, so a second call returns here and the death is
    // counted once.
    if (!Enabled()) return;
    // Death can be called directly with health left: 250 becomes 0, while -20 from a heavy hit
    // stays.
    _health = std::min(_health, 0.0f);
    _stats.deaths += 1;
    SetTarget(nullptr);
    if (NavMeshAgent* agent = _myAI.Get()) {
        if (agent->isOnNavMesh()) agent->SetIsStopped(true);
        // A disabled agent no longer moves the body, which must be free to fall.
        agent->SetEnabled(false);
    }
    SceneObjectsTools::SpawnEffect(Nextbot::DeathEffect, GetTransform()->Position() + Vector3(0, 1, 0), 3.0f);
    if (AgentsHost* host = AgentsHost::Current()) {
        host->AgentsHumanDeathSound(_myAudioSource.Get());
        // The removal runs on the host because StopAllRoutines below ends the ally's own routines.
        host->AgentsStartRoutine(RemoveBody(Ref<GameObject>(GetGameObject())));
    }
    // A flinch or a strike still pending would take the body out of its fall.
    ResetTrigger("Hit");
    ResetTrigger("Attack");
    if (_isNotHumanoid) SetTrigger("Death");
    else ActiveBodyPhysics(true);
    StopAllRoutines();
    // Melee may have been cut off in the middle of a strike, leaving this set.
    _attackActive = false;
    SetEnabled(false);
    if (PlayerHud* hud = HudWindow()) hud->DrawDeathmathScore();
}

}  // namespace game
