// Index: helpers; set-up (creation, Set, MissionSetup, StartMoving, ForceMoveToPoint);
// every frame (sound, toilet walk blend, faces, detection); patrol and chase routines;
// speed, hop and melee; helicopter rockets; buildings; damage and death.
#include "game/agents/Nextbot.h"

#include <algorithm>
#include <filesystem>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "game/agents/AgentTemplates.h"
#include "game/agents/AgentsHost.h"
#include "game/agents/Allies.h"
#include "game/agents/HealthBar.h"
#include "game/agents/Human.h"
#include "game/agents/IBreakable.h"
#include "game/data/Saves.h"
#include "game/player/Player.h"
#include "game/player/PlayerContent.h"
#include "game/player/PlayerUi.h"
#include "game/player/weapons/HelicopterRocket.h"
#include "game/tools/NavMeshTools.h"
#include "game/tools/SceneObjectsTools.h"
#include "game/data/Counters.h"

namespace game {

using namespace engine;

namespace {

GameType GameTypeNow() {
    AgentsHost* host = AgentsHost::Current();
    return host ? host->AgentsGameType() : GameType::Normal;
}

bool IsSandboxMap(MapType map) { return map == MapType::Sandbox || map == MapType::SandboxLonegrass; }

/// Maps where targets are chosen, not detected.
bool ChoosesTargets(MapType map) {
    // This one test decides three things that must agree: which movement routine StartMoving
    // picks, whether DetectBodies runs, and when ExpectedToMove holds.
    return IsSandboxMap(map) || map == MapType::Lloydminster_Mission || map == MapType::BigCity_Mission;
}

bool Tagged(const GameObject* o, std::initializer_list<const char*> tags) {
    for (const char* t : tags)
        if (o->CompareTag(t)) return true;
    return false;
}

/// Allies that are still there (the sandbox's helpers).
std::vector<IPlayer*> LivingAllies(AgentsHost* host) {
    std::vector<IPlayer*> out;
    if (!host) return out;
    for (const Ref<GameObject>& a : host->AgentsAllies())
        if (GameObject* o = a.Get())
            if (IPlayer* p = FindParticipant(o)) out.push_back(p);
    return out;
}

bool AnyAllyCanMove(AgentsHost* host) {
    if (!host) return false;
    for (const Ref<GameObject>& a : host->AgentsAllies())
        if (GameObject* o = a.Get())
            if (Allies* ally = o->GetComponent<Allies>(); ally && ally->SandboxCanMove) return true;
    return false;
}

}  // namespace

// ---- Set-up ---------------------------------------------------------------------------------

void Nextbot::SetTemplateData(const TemplateData& data) {
    // Has to be in place before OnCreate, which reads _isToilet to decide where the animator is
    // looked for and which default speed applies.
    _isToilet = data.isToilet;
    _isHelicopter = data.isHelicopter;
    _previewRoot = data.previewRoot;
    _preview = data.preview;
    _healthBar = data.healthBar;
    _iosAttackRoot = data.iosAttackRoot;
    _startFightDistance = data.startFightDistance;
}

void Nextbot::OnCreate() {
    // Once: a nextbot dressed (and given mission health) before its own Awake keeps it.
    if (_awake) return;
    _awake = true;
    _audioSource = GetComponent<AudioSource>();
    _myAI = GetComponent<NavMeshAgent>();
    _myAnimator = _isToilet ? GetComponentInChildren<Animator>(true) : GetComponent<Animator>();
    if (NavMeshAgent* agent = _myAI.Get()) {
        agent->speed = DefaultSpeed();
        _avoidanceRadius = agent->radius;
    }
    _health = _maxHealth = 100.0f;
    _playerType = game::PlayerType::Nextbot;
    if (!_playerInfo) _playerInfo = std::make_shared<GamePlayerInfo>();
}

void Nextbot::Set(const NextbotInfoPreset& infoPreset, const Vector3& spawnPoint, int id, bool playMusic) {
    // Set can run before Awake; without this the agent and audio lookups below would find nothing.
    // The _awake flag in OnCreate keeps a repeat call harmless.
    if (!_audioSource) OnCreate();
    _info = infoPreset;
    _id = id;
    if (SpriteRenderer* face = _preview.Get()) {
        face->sprite.texture = engine::Resources::LoadGpuTexture(infoPreset.Preview);
        // The full 0 to 1 range shows the whole picture, whatever region the template's sprite
        // used before.
        face->sprite.uvMin = {0, 0};
        face->sprite.uvMax = {1, 1};
    }
    if (AudioSource* audio = _audioSource.Get()) {
        // Toilets and helicopters keep their template's own loop (the toilets' tune, the
        // rotor) unless asked to play the kind's music.
        if (playMusic || (!_isToilet && !_isHelicopter))
            if (auto clip = engine::Resources::LoadClip(infoPreset.Sound)) audio->clip = clip;
        audio->Play();
    }
    if (infoPreset.IsGIF && _preview) {
        // The animated face: the frames generated for the kind's in-game animation.
        std::vector<Sprite> frames;
        // Frames are numbered from 0 and loading stops at the first missing number, with 32 as the
        // ceiling. If files 0 to 11 exist and 12 does not, the face gets 12 frames, which last 1.5
        // seconds at 8 per second. A file that exists but gives no texture is skipped without
        // ending the search.
        for (int k = 0; k < 32; ++k) {
            const std::string name = Format("Textures/Nextbots/{0}_{1}", infoPreset.IngameGif, k);
            std::string file;
            if (!Resources::ResolvePath(name, ".png", file) || !std::filesystem::exists(file)) break;
            if (TexturePtr t = engine::Resources::LoadGpuTexture(name)) frames.push_back(Sprite{t});
        }
        // With no frames at all, the still picture set above stays in place.
        if (!frames.empty()) {
            GameObject* faceObject = _preview->GetGameObject();
            // An existing animation component is reused, so dressing the same nextbot twice does
            // not stack two of them on the face.
            FrameAnimation* anim = faceObject->GetComponent<FrameAnimation>();
            if (!anim) anim = faceObject->AddComponent<FrameAnimation>();
            anim->frames = std::move(frames);
            anim->framesPerSecond = 8.0f;
        }
    }
    ForceMoveToPoint(spawnPoint);
}

void Nextbot::MissionSetup(float health, float size, bool showHealthBar, bool rewriteSpeed, float speed) {
    _isMission = true;
    SandboxCanMove = true;
    _health = _maxHealth = health;
    GetTransform()->SetLocalScale(GetTransform()->LocalScale() * size);
    // A bigger body stops as much further from its target as it reaches further.
    if (NavMeshAgent* agent = _myAI.Get()) agent->stoppingDistance *= size;
    _isSpeedRewrite = rewriteSpeed;
    _rewriteSpeed = speed;
    if (HealthBar* bar = _healthBar.Get(); bar && showHealthBar) bar->GetGameObject()->SetActive(true);
}

void Nextbot::OnFirstFrame() {
    AgentsHost* host = AgentsHost::Current();
    if (NavMeshAgent* agent = _myAI.Get(); agent && host) {
        const NavMeshBuildSettings settings =
            NavMesh::GetSettingsByIndex(AgentTypeIndex >= 0 ? AgentTypeIndex : host->AgentsNextbotsAgentType());
        if (agent->agentTypeID != settings.agentTypeID) agent->agentTypeID = settings.agentTypeID;
    }
    if (host && host->AgentsGameType() == GameType::Sandbox && AnyAllyCanMove(host)) SandboxCanMove = true;
    if (!_isMission) StartMoving();
}

void Nextbot::StartMoving() {
    // An inactive object cannot keep routines running, so the call does nothing and has to be made
    // again once the object is active.
    if (!GetGameObject()->ActiveInHierarchy()) return;
    // Fresh routines: a nextbot that stayed active (a toilet is not switched off when it
    // dies) must not run two of each.
    StopAllRoutines();
    // The routines that would have cleared these flags were just stopped, so they are reset by
    // hand; a leftover _jumping would block every later hop.
    _chasing = _jumping = false;
    _listenerKnown = true;
    _moving = true;
    // Opens a new life: Death counts again from here. Health is not restored by this method.
    _deathCounted = false;
    const MapType map = CurrentSelection().map;
    // The movement routine is chosen once, from the map at this moment. SandboxFollowPlayer picks
    // its own targets, while MoveBetweenPoints walks around until detection supplies one.
    StartRoutine(ChoosesTargets(map) ? SandboxFollowPlayer() : MoveBetweenPoints());
    StartRoutine(_isHelicopter ? HelicopterFighting() : Fighting());
    StartRoutine(MoveSpeedRandomize());
    if (GameTypeNow() == GameType::Sandbox) StartRoutine(AttackConstruct());
}

void Nextbot::ForceMoveToPoint(const Vector3& point) {
    NavMeshAgent* agent = _myAI.Get();
    if (!agent) return;
    // Both the agent and the transform are moved, so that the navigation position and the visible
    // one agree. Without an agent the nextbot is not moved at all.
    agent->Warp(point);
    GetTransform()->SetPosition(point);
}

void Nextbot::OnDisable() {
    // Routines stop with the object; a reactivated nextbot is restarted by StartMoving.
    _moving = false;
    _released = false;
    _chasing = false;
    _jumping = false;
    _lunging = false;
    if (NavMeshAgent* agent = _myAI.Get(); agent && _avoidanceRadius > 0.0f) agent->radius = _avoidanceRadius;
}

// ---- State ----------------------------------------------------------------------------------

IPlayer* Nextbot::Target() const { return _targetObject.Get() ? _targetPlayer : nullptr; }

// The target is held twice: as the interface pointer that is called, and as a Ref to the component
// behind it. Target() hands out the pointer only while the Ref still resolves, so a destroyed
// participant reads as no target instead of a dangling pointer. Always change the two together,
// through this method.
void Nextbot::SetTarget(IPlayer* target) {
    _targetPlayer = target;
    _targetObject.Reset(target ? dynamic_cast<Component*>(target) : nullptr);
    // Covers a null target and also an IPlayer that is not a Component: its lifetime could not be
    // followed, so it is not kept.
    if (!_targetObject) _targetPlayer = nullptr;
}

float Nextbot::BodyScale() const {
    const Vector3 s = glm::abs(GetTransform()->LossyScale());
    return std::max(s.x, std::max(s.y, s.z));
}

bool Nextbot::TargetValid() const {
    IPlayer* t = Target();
    return t && !t->IsDead() && !t->Untouchable() && !IsDead();
}

float Nextbot::DefaultSpeed() const {
    // The condition groups as (Deathmatch or toilet), so the bonus is 0.1 once, not 0.2 for a
    // toilet on the Deathmatch map.
    const float bonus = CurrentSelection().map == MapType::Deathmatch || _isToilet ? 0.1f : 0.0f;
    return Configuration::Data().NextbotDefaultSpeed() + bonus;
}

float Nextbot::FollowSpeed() const {
    if (_isSpeedRewrite) return _rewriteSpeed;
    const float bonus = CurrentSelection().map == MapType::Deathmatch || _isToilet ? 0.1f : 0.0f;
    return Configuration::Data().NextbotFollowSpeed(CurrentSelection().map) + bonus;
}

// Movement is blocked only while the HUD shows the start countdown; with no HUD window the nextbot
// is free to move.
bool Nextbot::CanMove() const {
    PlayerHud* hud = HudWindow();
    return !(hud && hud->StartTimerActive());
}

bool Nextbot::ExpectedToMove() const {
    // _moving says the routines were started, _released that the opening wait is over; both are
    // needed, or a nextbot waiting for the round would look stuck to TrackChase.
    if (!_moving || !_released || IsDead() || !CanMove() || CurrentGameStatus() != StatusOfGame::Game) return false;
    // Where targets are chosen (sandbox, missions) a nextbot with nothing alive to chase stands.
    if (ChoosesTargets(CurrentSelection().map)) return (SandboxCanMove || _isMission) && TargetValid();
    return true;
}

void Nextbot::SetAnimatorTrigger(const char* name) {
    // Controllers differ between kinds, so a trigger the controller does not have is skipped;
    // callers can ask for "Attack", "Hit" or "Death" without knowing the kind.
    if (Animator* a = _myAnimator.Get(); a && a->Controller() && a->HasParameter(Animator::StringToHash(name)))
        a->SetTrigger(name);
}

void Nextbot::SendAgent(const Vector3& to) {
    // Off the mesh the request is dropped. The movement routines repeat it regularly, so the order
    // gets through once the agent is back on the mesh.
    if (NavMeshAgent* agent = _myAI.Get(); agent && agent->isOnNavMesh()) agent->SetDestination(to);
}

// Sending the agent to where it already stands replaces the old destination, so it stops without
// the agent being disabled.
void Nextbot::HoldAgent() { SendAgent(GetTransform()->Position()); }

// ---- Every frame ------------------------------------------------------------------------------

void Nextbot::OnEveryFrame() {
    AudioSource* audio = _audioSource.Get();
    if (_listenerKnown && audio && audio->clip) {
        AudioListener* listener = AudioListener::Active();
        const Vector3 ear = listener ? listener->GetTransform()->Position() : Vector3(0);
        const bool inRange = Vec3::Distance(GetTransform()->Position(), ear) <= audio->maxDistance;
        if (inRange && !audio->isPlaying()) {
            if (audio->time() > 0.0f) audio->UnPause();
            else audio->Play();
        } else if (!inRange && audio->isPlaying()) {
            audio->Pause();
        }
    }
    if (_isToilet) {
        _animatorCurrentMoveSpeed = Mathf::MoveTowards(_animatorCurrentMoveSpeed, _animatorTargetMoveSpeed, Time::deltaTime);
        if (Animator* a = _myAnimator.Get(); a && a->Controller()) a->SetFloat("Move", _animatorCurrentMoveSpeed);
        NavMeshAgent* agent = _myAI.Get();
        if (IPlayer* t = Target(); t && agent && !IsDead() && agent->remainingDistance() <= agent->stoppingDistance)
            LookAtTarget(t->RootObject()->Position());
    }
    LookAtCamera();
    if (_moving && !ChoosesTargets(CurrentSelection().map)) DetectBodies();
    TrackChase();
    WatchStuck();
}

void Nextbot::WatchStuck() {
    const Vector3 at = GetTransform()->Position();
    NavMeshAgent* agent = _myAI.Get();
    if (!agent || !ExpectedToMove() || _jumping || _lunging || Vec3::Distance(at, _stuckAnchor) >= 1.0f) {
        _stuckAnchor = at;
        _stuckFor = 0.0f;
        return;
    }
    if ((_stuckFor += Time::deltaTime) < StuckNudgeSeconds) return;
    _stuckAnchor = at;
    _stuckFor = 0.0f;
    // Held on its mesh whatever way it is sent (where the mesh meets the steps of a flight,
    // or in a knot of others): a metre along its way, or any way, frees it.
    const NavMeshPath path = agent->path();
    Vector3 ahead = path.corners.size() >= 2 ? path.corners[1] - at : Random::InsideUnitSphere();
    ahead.y = 0.0f;
    if (Vec3::SqrMagnitude(ahead) < 1e-4f) return;
    NavMeshHit hit;
    if (NavMesh::SamplePosition(at + Vec3::Normalized(ahead), hit, 1.0f, NavMesh::AllAreas, agent->agentTypeID))
        ForceMoveToPoint(hit.position);
}

// Collects chase statistics and changes nothing in the movement: time, path length, best speed and
// longest standstill. A frame counts only if the previous one was also part of a chase, so the
// step into a chase is not measured.
void Nextbot::TrackChase() {
    const Vector3 at = GetTransform()->Position();
    const bool chasing = ExpectedToMove() && _chasing && Target();
    const float step = Vec3::Distance(at, _chaseLast);
    _chaseLast = at;
    // A jump of more than 5 m in one frame is a teleport or respawn, not running; it restarts the
    // measurement instead of inflating distance and top speed.
    if (!chasing || !_chaseTracking || step > 5.0f) {
        _chaseTracking = chasing;
        _chaseWindowStart = _chaseStillAnchor = at;
        _chaseWindow = _chaseStill = 0.0f;
        return;
    }
    const float dt = Time::deltaTime;
    _chase.seconds += dt;
    _chase.distance += step;
    // Speed is averaged over at least half a second and horizontally only, so one jerky frame or a
    // fall does not become the record. Covering 3 m in a 0.5 s window gives 6 m/s.
    if ((_chaseWindow += dt) >= 0.5f) {
        Vector3 d = at - _chaseWindowStart;
        d.y = 0;
        _chase.topSpeed = std::max(_chase.topSpeed, Vec3::Magnitude(d) / _chaseWindow);
        _chaseWindowStart = at;
        _chaseWindow = 0.0f;
    }
    // Standing still means staying within 1 m of the anchor, so jittering on the spot still counts
    // as still; moving 1 m away sets a new anchor and clears the timer.
    if (Vec3::Distance(at, _chaseStillAnchor) >= 1.0f) {
        _chaseStillAnchor = at;
        _chaseStill = 0.0f;
    } else {
        _chase.longestStill = std::max(_chase.longestStill, _chaseStill += dt);
    }
}

void Nextbot::LookAtTarget(const Vector3& to) {
    Vector3 dir = to - GetTransform()->Position();
    // Dropping the height keeps the nextbot upright when the target stands above or below it.
    dir.y = 0;
    if (Vec3::SqrMagnitude(dir) < 1e-6f) return;
    const Quaternion want = Quat::LookRotation(dir);
    // At 60 frames per second the factor is 20/60, a third of the remaining angle per frame. From
    // 0.05 s per frame upwards the clamp makes it 1 and the turn completes at once.
    GetTransform()->SetRotation(Quat::Slerp(GetTransform()->Rotation(), want, Mathf::Clamp01(20.0f * Time::deltaTime)));
}

void Nextbot::LookAtCamera() {
    Transform* root = _previewRoot.Get();
    Camera* camera = Camera::Main();
    if (!root || !camera) return;
    // Upright: the picture turns about the vertical to face the camera.
    Vector3 dir = camera->GetTransform()->Position() - root->Position();
    dir.y = 0;
    if (Vec3::SqrMagnitude(dir) < 1e-6f) return;
    root->SetRotation(Quat::LookRotation(dir));
}

// ---- Target by trigger ------------------------------------------------------------------------

void Nextbot::OnTriggerEnter(Collider& other) { OnBodyEntered(other.GetGameObject()); }

void Nextbot::OnBodyEntered(GameObject* body) {
    if (!body || GameTypeNow() == GameType::Sandbox) return;
    if (!Tagged(body, {"Player", "Human"})) return;
    IPlayer* p = FindParticipant(body);
    // The nextbot side's own player is one of them: never hunted.
    if (p && !p->IsDead() && !p->Untouchable() && p->PlayerType() != PlayerType::Nextbot) SetTarget(p);
}

float Nextbot::DetectionRadius() { return Configuration::Data().NextbotDetectionRadius(CurrentSelection().map); }

void Nextbot::DetectBodies() {
    // The detection sphere around the face: a body that was outside last frame and is
    // inside now has entered it.
    const Transform* centreT = _previewRoot.Get() ? _previewRoot.Get() : GetTransform();
    const Vector3 centre = centreT->Position();
    const float r2 = DetectionRadius() * DetectionRadius();
    std::vector<ObjectId> inside;
    auto look = [&](Component* c) {
        if (!c) return;
        // The body's middle: participants stand on their root. Most bodies are far: the
        // distance is the cheaper test, so it goes first.
        const Vector3 p = c->GetTransform()->Position() + Vector3(0, 0.9f, 0);
        if (Vec3::SqrMagnitude(p - centre) > r2 || !c->GetGameObject()->ActiveInHierarchy()) return;
        // A body in its spawn grace is not seen: it enters the sphere when the grace ends.
        if (const IPlayer* participant = dynamic_cast<const IPlayer*>(c); participant && participant->Untouchable())
            return;
        inside.push_back(c->Id());
        if (std::find(_inside.begin(), _inside.end(), c->Id()) == _inside.end()) OnBodyEntered(c->GetGameObject());
    };
    // On ordinary maps a local player of the nextbot side runs with the pack: only a human
    // player's body, or any player's on a mission map (where the nextbots are its
    // enemies), is seen.
    if (Player* player = Player::Instance();
        player && (player->PlayerType() == game::PlayerType::Human || IsMissionMap(CurrentSelection().map)))
        look(player);
    if (AgentsHost* host = AgentsHost::Current())
        for (const Ref<Human>& h : host->AgentsHumans()) look(h.Get());
    _inside.swap(inside);
}

// ---- Patrol and chase ---------------------------------------------------------------------------

Routine Nextbot::MoveBetweenPoints() {
    co_await Until([] { return CurrentGameStatus() == StatusOfGame::Game; });
    co_await Seconds(5.5f);
    _released = true;
    AgentsHost* host = AgentsHost::Current();
    const float tolerance = host && host->AgentsExperimentalHumanMoves() ? 2.5f : 1.0f;
    bool jammed = false;
    for (;;) {
        if (IsDead()) co_await While([this] { return IsDead(); });
        Vector3 point = NavMeshTools::RandomPoint(GetTransform()->Position(), 30.0f, "Loot");
        // After a walk or a chase that stalled (a jam of nextbots on a stairwell landing, where
        // the crowd's avoidance holds them all up; a flight it cannot climb), a point on its own
        // floor, off the stairs, if there is one.
        for (int k = 0; k < 10 && jammed && std::fabs(point.y - GetTransform()->Position().y) > 1.5f; ++k)
            point = NavMeshTools::RandomPoint(GetTransform()->Position(), 30.0f, "Loot");
        jammed = false;
        // The point lies on the humans' ground, which reaches closer to walls than a nextbot's:
        // one in a corner is never reached within the tolerance and would hold the walk
        // there until it stalls. The nearest point of its own ground is the one it walks to.
        if (NavMeshAgent* agent = _myAI.Get()) {
            NavMeshHit own;
            if (NavMesh::SamplePosition(point, own, 3.0f, NavMesh::AllAreas, agent->agentTypeID)) point = own.position;
        }
        // No "Loot" ground near (the search fell back to where it stands): a point of the
        // whole map keeps it walking instead of re-picking its own place every frame.
        if (Vec3::Distance(GetTransform()->Position(), point) <= tolerance) {
            if (host) point = host->AgentsRandomMapPoint(false);
            if (Vec3::Distance(GetTransform()->Position(), point) <= tolerance) {
                co_await Seconds(0.3f);
                continue;
            }
        }
        if (NavMeshAgent* agent = _myAI.Get()) agent->speed = DefaultSpeed();
        // A point the agent cannot get to (behind a gap, on a roof) or a walk that stalls
        // is given up after a few seconds for a fresh one.
        Vector3 lastPlace = GetTransform()->Position();
        float stalled = 0.0f;
        for (;;) {
            const bool arrived = Vec3::Distance(GetTransform()->Position(), point) <= tolerance;
            if (arrived || HasTarget()) {
                if (NavMeshAgent* agent = _myAI.Get()) agent->radius = _avoidanceRadius;
                if (HasTarget()) {
                    co_await FollowPlayer();
                    jammed = _chaseStalled;
                }
                break;
            }
            const bool go = CurrentGameStatus() != StatusOfGame::RoundEnd && CanMove();
            if (go) SendAgent(point);
            else HoldAgent();
            co_await Seconds(0.3f);
            if (!go) continue;
            const Vector3 now = GetTransform()->Position();
            if (Vec3::Distance(now, lastPlace) >= 1.0f) {
                lastPlace = now;
                stalled = 0.0f;
            } else {
                stalled += 0.3f;
            }
            NavMeshAgent* agent = _myAI.Get();
            // Held up (most often by others coming the other way on a stair or through a door,
            // where the crowd's avoidance stops them all): keep less room to squeeze past.
            if (agent) agent->radius = stalled >= 1.2f ? std::min(_avoidanceRadius, JamRadius) : _avoidanceRadius;
            const bool unreachable = agent && !agent->pathPending() &&
                                     agent->pathStatus() != NavMeshPathStatus::PathComplete;
            if (stalled >= PatrolGiveUpSeconds || (unreachable && stalled >= 0.9f)) {
                jammed = stalled >= PatrolGiveUpSeconds;
                break;
            }
        }
        if (NavMeshAgent* agent = _myAI.Get()) agent->radius = _avoidanceRadius;
    }
}

Routine Nextbot::FollowPlayer() {
    _chaseStalled = false;
    _chasing = true;  // cleared where the chase ends, and when the object is switched off
    if (NavMeshAgent* agent = _myAI.Get()) agent->speed = FollowSpeed();
    StartRoutine(CheckNeedJump());
    AgentsHost* host = AgentsHost::Current();
    const bool floors = host && host->AgentsExperimentalHumanMoves();
    bool first = true;
    // A chase that stalls short of striking distance (the target stands where the mesh
    // does not reach, pressed into a corner or behind a rail) is given up like a
    // partial path, instead of pushing against the wall forever.
    Vector3 anchor = GetTransform()->Position();
    float stalled = 0.0f;
    for (;;) {
        IPlayer* t = Target();
        if (!first && t) {
            const Vector3 me = GetTransform()->Position(), there = t->RootObject()->Position();
            NavMeshAgent* agent = _myAI.Get();
            // Standing within striking distance is no progress either: a strike that cannot land
            // (the target pressed into a corner past the lunge, or behind a thin wall) would hold
            // the chase there for good. A hop or a lunge under way pauses the count.
            if (Vec3::Distance(me, anchor) >= 1.0f || !CanMove() || CurrentGameStatus() == StatusOfGame::RoundEnd) {
                anchor = me;
                stalled = 0.0f;
            } else if (!_jumping && !_lunging) {
                stalled += Time::deltaTime;
            }
            const bool lost = Vec3::Distance(me, there) >= 13.0f || (floors && std::abs(there.y - me.y) > 5.0f) ||
                              (agent && !agent->pathPending() &&
                               agent->pathStatus() != NavMeshPathStatus::PathComplete) ||
                              stalled >= ChaseGiveUpSeconds;
            if (lost) {
                _chaseStalled = stalled >= ChaseGiveUpSeconds;
                SetTarget(nullptr);
                _chasing = false;
                co_return;
            }
        }
        if (!t || t->IsDead() || t->Untouchable() || IsDead()) {
            SetTarget(nullptr);
            _chasing = false;
            co_return;
        }
        if (CurrentGameStatus() != StatusOfGame::RoundEnd && CanMove()) SendAgent(t->RootObject()->Position());
        else HoldAgent();
        first = false;
        co_await NextFrame();
    }
}

Routine Nextbot::SandboxFollowPlayer() {
    _released = true;
    if (NavMeshAgent* agent = _myAI.Get()) agent->speed = FollowSpeed();
    StartRoutine(CheckNeedJump());
    _animatorTargetMoveSpeed = 0.0f;
    for (;;) {
        NavMeshAgent* agent = _myAI.Get();
        if (agent && agent->isOnNavMesh()) {
            const bool valid = TargetValid();
            const bool free = CurrentGameStatus() != StatusOfGame::RoundEnd && CanMove() && SandboxCanMove;
            _chasing = valid && (_isMission || free);
            if (_chasing) {
                // The speed randomiser runs while nothing is targeted (before the fight): a chase
                // always runs at the chase speed.
                agent->speed = FollowSpeed();
                const Vector3 there = Target()->RootObject()->Position();
                NavMeshHit hit;
                const Vector3 goal = NavMesh::SamplePosition(there, hit, 100.0f, NavMesh::AllAreas) ? hit.position : there;
                SendAgent(goal);
                _animatorTargetMoveSpeed = Vec3::Distance(GetTransform()->Position(), there) >= 1.0f ? 1.0f : 0.0f;
            } else {
                HoldAgent();
                _animatorTargetMoveSpeed = 0.0f;
            }
            AgentsHost* host = AgentsHost::Current();
            const std::vector<IPlayer*> allies = LivingAllies(host);
            if (!valid && SandboxCanMove && CanMove()) {
                if (allies.empty()) SetTarget(Player::Instance());
                else SetTarget(allies[size_t(Random::Range(0, int(allies.size())))]);
            }
            if (TargetValid() && Target() == static_cast<IPlayer*>(Player::Instance()) && SandboxCanMove && CanMove() &&
                !allies.empty())
                SetTarget(allies[size_t(Random::Range(0, int(allies.size())))]);
        }
        co_await NextFrame();
    }
}

// ---- Speed, hop and melee ---------------------------------------------------------------------

Routine Nextbot::MoveSpeedRandomize() {
    for (;;) {
        // The speed varies only while nobody is hunted, so each waking with a target present
        // leaves the agent's speed alone. The pause afterwards sets how long one pace lasts.
        co_await Until([this] { return Target() == nullptr; });
        if (NavMeshAgent* agent = _myAI.Get()) agent->speed = Random::Range(DefaultSpeed(), FollowSpeed() + 2.5f);
        co_await Seconds(Random::Range(2.0f, 4.99f));
    }
}

// Ends by itself when the target is gone or either side is dead, so a new chase starts its own.
// That is noticed only between the waits, 2 to 4 seconds apart.
Routine Nextbot::CheckNeedJump() {
    for (;;) {
        IPlayer* t = Target();
        if (!t || t->IsDead() || IsDead()) co_return;
        const Vector3 me = GetTransform()->Position(), there = t->RootObject()->Position();
        // A hop is tried only for a target more than 1 m higher and under 5 m away; on level
        // ground it would gain nothing.
        if (CurrentGameStatus() != StatusOfGame::RoundEnd && there.y - me.y > 1.0f && Vec3::Distance(me, there) < 5.0f)
            Jump();
        co_await Seconds(Random::Range(2.0f, 4.0f));
    }
}

void Nextbot::Jump() {
    Transform* root = _previewRoot.Get();
    if (!root || _jumping || _lunging) return;
    _jumping = true;
    const float startHeight = root->LocalPosition().y;
    auto progress = std::make_shared<float>(0.0f);
    auto struck = std::make_shared<bool>(false);
    Ref<Nextbot> self(this);
    Ref<Transform> rootRef(root);
    Tween::To(
        [progress] { return *progress; },
        [progress](const float& v) { *progress = v; }, 1.0f, 1.0f)
        .SetLink(GetGameObject())
        .OnUpdate([self, rootRef, progress, struck, startHeight] {
            Nextbot* bot = self.Get();
            Transform* t = rootRef.Get();
            if (!bot || !t) return;
            if (!*struck && *progress >= 0.5f) {
                *struck = true;
                bot->TryToTouchPlayer();
            }
            Vector3 p = t->LocalPosition();
            p.y = startHeight + 3.0f * Mathf::PingPong(*progress, 0.5f);
            t->SetLocalPosition(p);
        })
        .OnComplete([self, rootRef, startHeight] {
            if (Transform* t = rootRef.Get()) {
                Vector3 p = t->LocalPosition();
                p.y = startHeight;
                t->SetLocalPosition(p);
            }
            if (Nextbot* bot = self.Get()) bot->_jumping = false;
        });
}

bool Nextbot::Lunge() {
    Transform* root = _previewRoot.Get();
    IPlayer* t = Target();
    if (!root || !t || _isToilet || _isHelicopter || _jumping || _lunging || !root->Parent()) return false;
    // A movement like any other: not before the patrol is let go at the start of the match,
    // not in the start-of-round countdown, not once the round is over.
    if (!_released || !CanMove() || CurrentGameStatus() != StatusOfGame::Game) return false;
    // Towards the target's chest, across the ground, stopping short of its middle.
    const Vector3 from = root->Position();
    const Vector3 chest = t->RootObject()->Position() + Vector3(0, 1.0f, 0);
    Vector3 across = chest - from;
    across.y = 0.0f;
    const float distance = Vec3::Magnitude(across);
    const float length = std::min(LungeReach * BodyScale(), distance - 0.3f);
    if (length <= 0.05f) return false;
    // Never through a wall or the scenery (the default layer).
    if (Physics::Linecast(from, chest, 1 << 0)) return false;
    const Vector3 direction = across / distance;
    _lunging = true;
    const Vector3 startLocal = root->LocalPosition();
    auto progress = std::make_shared<float>(0.0f);
    auto struck = std::make_shared<bool>(false);
    Ref<Nextbot> self(this);
    Ref<Transform> rootRef(root);
    auto place = [rootRef, startLocal, direction, length](float reach) {
        Transform* face = rootRef.Get();
        if (!face || !face->Parent()) return;
        face->SetPosition(face->Parent()->TransformPoint(startLocal) + direction * (length * reach));
    };
    Tween::To(
        [progress] { return *progress; },
        [progress](const float& v) { *progress = v; }, 1.0f, LungeSeconds)
        .SetLink(GetGameObject())
        .OnUpdate([self, progress, struck, place] {
            Nextbot* bot = self.Get();
            if (!bot) return;
            place(2.0f * Mathf::PingPong(*progress, 0.5f));
            if (!*struck && *progress >= 0.5f) {
                *struck = true;
                bot->TryToTouchPlayer();
            }
        })
        .OnComplete([self, place] {
            place(0.0f);
            if (Nextbot* bot = self.Get()) bot->_lunging = false;
        });
    return true;
}

Routine Nextbot::Fighting() {
    const MapType map = CurrentSelection().map;
    for (;;) {
        co_await Until([this] {
            IPlayer* t = Target();
            return t && Vec3::Distance(GetTransform()->Position(), t->RootObject()->Position()) < StartFightDistance();
        });
        if (IsSandboxMap(map)) {
            if (!SandboxCanMove) continue;
            TryToTouchPlayer();
            if (TargetValid()) Lunge();
            co_await Seconds(_isToilet ? Random::Range(0.5f, 1.3f) : Random::Range(0.8f, 1.8f));
        } else {
            TryToTouchPlayer();
            // Missed though in reach: the body stands where the navigation mesh ends short of
            // the target (a corner, a niche); the face lunges the rest of the way.
            if (TargetValid() && Lunge()) co_await While([this] { return _lunging; });
        }
    }
}

void Nextbot::TryToTouchPlayer() {
    const Transform* centreT = _previewRoot.Get() ? _previewRoot.Get() : GetTransform();
    // The touch sphere grows with the body, as the reach does.
    const float radius = (_isToilet ? _startFightDistance + 0.5f : 1.0f) * BodyScale();
    const bool sandbox = GameTypeNow() == GameType::Sandbox;
    IPlayer* target = Target();
    if (target && target->Untouchable()) return;
    for (Collider* c : Physics::OverlapSphere(centreT->Position(), radius, Physics::AllLayers)) {
        GameObject* o = c->GetGameObject();
        if (target && Tagged(o, {"Player", "Human", "Allies"}) && FindParticipant(o) == target) {
            if (_isToilet) SetAnimatorTrigger("Attack");
            else target->GetDamage(100.0f, this);
            return;
        }
        if (sandbox && o->CompareTag("CarDriver"))
            if (Player* player = Player::Instance(); player && player->CurrentCar()) {
                player->GetDamage(100.0f, this);
                return;
            }
    }
}

// ---- Helicopter ---------------------------------------------------------------------------------

Routine Nextbot::HelicopterFighting() {
    for (;;) {
        co_await Until([this] {
            IPlayer* t = Target();
            return t && Vec3::Distance(GetTransform()->Position(), t->RootObject()->Position()) < 20.0f;
        });
        if (!SandboxCanMove) {
            // The distance condition may already be met, so the frame's wait is what yields while
            // the helicopter is not allowed to act.
            co_await NextFrame();
            continue;
        }
        co_await Seconds(Random::Range(1.0f, 2.0f));
        // The target can vanish during the random pause, so it is checked again; its distance is
        // not.
        if (!Target()) continue;
        FireRocket();
    }
}

void Nextbot::FireRocket() {
    IPlayer* t = Target();
    Transform* muzzle = _iosAttackRoot.Get() ? _iosAttackRoot.Get() : GetTransform();
    if (!t) return;
    SetAnimatorTrigger("Attack");
    const Vector3 aim = t->RootObject()->Position() + Vector3(0, 1, 0);
    Vector3 dir = aim - muzzle->Position();
    if (Vec3::SqrMagnitude(dir) < 1e-6f) dir = GetTransform()->Forward();
    muzzle->SetRotation(Quat::LookRotation(dir));
    if (!Resources::HasTemplate(RocketTemplate)) {
        _noRocket.Error("Nextbot: no rocket template {0}", RocketTemplate);
        return;
    }
    AgentsHost* host = AgentsHost::Current();
    GameObject* rocket = Resources::Instantiate(RocketTemplate, host ? host->AgentsMapRoot() : nullptr,
                                                muzzle->Position(), Quat::LookRotation(dir));
    if (!rocket) return;
    rocket->GetTransform()->SetPositionAndRotation(muzzle->Position(), Quat::LookRotation(dir));
    if (Rigidbody* rb = rocket->GetComponent<Rigidbody>()) rb->AddForce(muzzle->Forward() * 30.0f, ForceMode::Impulse);
    if (HelicopterRocket* r = rocket->GetComponent<HelicopterRocket>()) r->Set(this);
    ++RocketsFired;
}

// ---- Buildings ----------------------------------------------------------------------------------

Routine Nextbot::AttackConstruct() {
    const float radius = (_isToilet ? 3.0f : 2.0f) * BodyScale();
    for (;;) {
        co_await Until([this] { return SandboxCanMove; });
        const Transform* centreT = _previewRoot.Get() ? _previewRoot.Get() : GetTransform();
        for (Collider* c : Physics::OverlapSphere(centreT->Position(), radius, Physics::AllLayers)) {
            if (!c->GetGameObject()->CompareTag("ConstructBreakable")) continue;
            if (IBreakable* b = c->GetGameObject()->GetComponentInParent<IBreakable>(true))
                b->TakeDamage(Random::Range(5.0f, 10.0f), GetTransform()->Position());
            break;
        }
        co_await Seconds(Random::Range(0.8f, 1.5f));
    }
}

// ---- Damage and death -----------------------------------------------------------------------------

void Nextbot::GetDamage(float size, IPlayer* from) {
    const MapType map = CurrentSelection().map;
    if (!_canGetDamage || IsDead() || CurrentGameStatus() == StatusOfGame::RoundEnd ||
        (IsSandboxMap(map) && !SandboxCanMove))
        return;
    _health = std::max(0.0f, _health - size);
    if (IsMissionMap(map) && GetGameObject()->ActiveInHierarchy()) {
        _canGetDamage = false;
        StartRoutine(ReloadDamage());
    }
    if (IsDead()) {
        if (HealthBar* bar = _healthBar.Get()) bar->GetGameObject()->SetActive(false);
        if (from) {
            if (from == static_cast<IPlayer*>(Player::Instance())) {
                AddTo(Saves::State().PlayerScore, 1);
                if (from->PlayerType() == game::PlayerType::Human) {
                    AddTo(Saves::State().PlayerHumanKills, Configuration::Formulas::GetKillExperience());
                    // The daily "kill nextbots" quests count a nextbot the human player brought down.
                    if (AgentsHost* host = AgentsHost::Current())
                        host->AgentsQuestEvent(QuestType::Kill, game::PlayerType::Nextbot);
                } else
                    AddTo(Saves::State().PlayerNextbotKills, Configuration::Formulas::GetKillExperience());
            }
        }
        CreditKill(from);
        Death();
        return;
    }
    SetAnimatorTrigger("Hit");
    if (HealthBar* bar = _healthBar.Get()) bar->ShowHealth(_health, _maxHealth);
}

Routine Nextbot::ReloadDamage() {
    co_await EndOfFrame();
    _canGetDamage = true;
}

void Nextbot::Death() {
    // Once per life: a second call on a dead nextbot (the debug key) must not ask for a
    // second respawn or count a second death.
    if (_deathCounted) return;
    _stats.deaths += 1;
    _deathCounted = true;
    SetTarget(nullptr);
    const Vector3 at = _previewRoot.Get() ? _previewRoot->Position() : GetTransform()->Position();
    SceneObjectsTools::SpawnEffect(DeathEffect, at, 3.0f);
    const MapType map = CurrentSelection().map;
    const GameType type = GameTypeNow();
    AgentsHost* host = AgentsHost::Current();
    const bool removed = type == GameType::Sandbox || IsMissionMap(map);
    if (!IsMissionMap(map) && type != GameType::Deathmatch && type != GameType::Sandbox && host)
        host->AgentsRespawnNextbot(*this);
    _health = 0.0f;
    if (!_isToilet) GetGameObject()->SetActive(false);
    if (removed) {
        if (IsMissionMap(map) && host) host->AgentsEnemyDown();
        if (host) host->AgentsRemoveNextbot(*this);
        if (_isToilet && host) {
            host->AgentsStartRoutine(SandboxDeath());
        } else {
            Destroy(GetGameObject());
        }
    }
    if (PlayerHud* hud = HudWindow()) hud->DrawDeathmathScore();
    _health = 0.0f;
}

Routine Nextbot::SandboxDeath() {
    // Runs on the match's object: the nextbot may already be gone when it resumes.
    Ref<Nextbot> self(this);
    HoldAgent();
    SetAnimatorTrigger("Death");
    // Leaves the death animation two seconds before the object is removed.
    co_await Seconds(2.0f);
    if (Nextbot* bot = self.Get()) Destroy(bot->GetGameObject());
}

}  // namespace game
