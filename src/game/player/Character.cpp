// The first-person character. Index: Life (binding to its owner, weapons) ·
// Predicates · Every frame (movement and look) · Firing · Animation events ·
// Input actions.
#include "game/player/Character.h"

#include "game/player/weapons/PlayerWeapon.h"

#include "engine/anim/Animation.h"
#include "engine/platform/Platform.h"
#include "engine/render/Render.h"
#include "game/data/Saves.h"
#include "game/player/Movement.h"
#include "game/player/Player.h"
#include "game/player/PlayerContent.h"
#include "game/player/PlayerUi.h"
#include "game/player/ServiceLocator.h"
#include "game/player/weapons/PlayerWeapon.h"
#include "game/player/input/LookZone.h"
#include "game/player/input/PlayerBindings.h"
#include "game/player/rig/CharacterAnimationEvents.h"
#include "game/player/rig/LowerWeapon.h"

namespace game {
namespace {

// Animator names, hashed once.
struct Hashes {
    int aiming, movement, leaningForward, leaningInput, aimingSpeedMultiplier, turning, horizontal, vertical, playRate,
        playRateForward, playRateSideways, playRateBackwards;
    // These are bool parameters, while the group above holds float ones. "Aim" is the plain on/off
    // switch and "Aiming" the damped blend, so the two must not be swapped.
    int aim, runningB, crouching, reloadingB, holsteredB, boltAction;
    // Names of animator states to play or fade to, not parameters to set.
    int fire, fireEmpty, reload, reloadEmpty, reloadOpen, inspect, grenadeThrow, knifeAttack;
    Hashes() {
        auto h = [](const char* n) { return engine::Animator::StringToHash(n); };
        aiming = h("Aiming"); movement = h("Movement"); leaningForward = h("Leaning Forward");
        leaningInput = h("Leaning Input");
        aimingSpeedMultiplier = h("Aiming Speed Multiplier"); turning = h("Turning"); horizontal = h("Horizontal");
        vertical = h("Vertical"); playRate = h("Play Rate Locomotion"); playRateForward = h("Play Rate Locomotion Forward");
        playRateSideways = h("Play Rate Locomotion Sideways"); playRateBackwards = h("Play Rate Locomotion Backwards");
        aim = h("Aim"); runningB = h("Running"); crouching = h("Crouching"); reloadingB = h("Reloading");
        holsteredB = h("Holstered"); boltAction = h("Bolt Action");
        fire = h("Fire"); fireEmpty = h("Fire Empty"); reload = h("Reload"); reloadEmpty = h("Reload Empty");
        reloadOpen = h("Reload Open"); inspect = h("Inspect"); grenadeThrow = h("Grenade Throw");
        knifeAttack = h("Knife Attack");
    }
};
// The table is built on the first call, not at program start.
const Hashes& H() {
    static const Hashes hashes;
    return hashes;
}

float Now() { return float(engine::Time::time); }

}  // namespace

// ---- Life ---------------------------------------------------------------------------------------------

void Character::BindOwner() {
    engine::Ref<Player> player(GetComponent<Player>());
    // The local player also answers the keyboard, the mouse buttons and a gamepad.
    if (player.Get()) GetScene().System<PlayerBindings>();
    if (player.Get()) {
        // A hook is filled in only when it is still empty, so one set before Awake stays. The
        // lambdas hold a Ref instead of a raw pointer and fall back to a neutral answer once the
        // player is gone.
        if (!owner.playerType) owner.playerType = [player] { return player.Get() ? player->PlayerType() : PlayerType::Human; };
        if (!owner.isDead) owner.isDead = [player] { return player.Get() && player->IsDead(); };
        if (!owner.jumpTime) owner.jumpTime = [player] { return player.Get() ? player->JumpTime : 0.0f; };
        if (!owner.infinitySpeed) owner.infinitySpeed = [player] { return player.Get() && player->InfinitySpeed; };
        if (!owner.disableAim) owner.disableAim = [player] { if (player.Get()) player->DisableAim(); };
        if (!owner.showAddAmmoButtonHighLight)
            owner.showAddAmmoButtonHighLight = [player](bool on) { if (player.Get()) player->AddAmmoHighlight.Raise(on); };
    }
    // The HUD window is looked up on each call, so it may appear or close at any time. Without one
    // the start timer counts as inactive and the run bar as full, and neither holds the player
    // back.
    if (!owner.updateWeapon) owner.updateWeapon = [] { if (PlayerHud* w = HudWindow()) w->UpdateWeapon(); };
    if (!owner.startTimerActive) owner.startTimerActive = [] { PlayerHud* w = HudWindow(); return w && w->StartTimerActive(); };
    if (!owner.runBarFill) owner.runBarFill = [] { PlayerHud* w = HudWindow(); return w ? w->RunEnergyShown() : 1.0f; };
    if (!owner.lookActive) {
        // The touch look area when the HUD has one; otherwise the desktop and gamepad look axes.
        owner.lookActive = [] { return true; };
        // Touch and axes are added while the look area is in use, so a gamepad or mouse still
        // turns the view during a touch.
        owner.lookDelta = [] {
            LookZone* z = LookZone::Instance();
            const engine::Vector2 axes{engine::Input::GetAxis("Look X"), engine::Input::GetAxis("Look Y")};
            return z && z->LookActive() ? z->LookDelta() + axes : axes;
        };
    }
}

void Character::Awake() {
    cursorLocked = true;
    BindOwner();
    movementBehaviour.Reset(GetComponent<Movement>());
    if (!inventory.Get()) inventory.Reset(GetComponentInChildren<Inventory>(true));
    // The inventory has to be initialized before RefreshWeaponSetup, which asks it for the
    // equipped weapon.
    if (Inventory* inv = inventory.Get()) inv->Init(weaponIndexEquippedAtStart);
    RefreshWeaponSetup();
}

void Character::OnEnable() {
    if (GetComponent<Player>()) ServiceLocator::Current().GameMode().ForceSet(this);
}

void Character::Start() {
    grenadeCount = grenadeTotal;
    if (engine::GameObject* k = knife.Get()) k->SetActive(false);
    if (engine::Animator* a = characterAnimator.Get()) {
        // RefreshWeaponSetup looks these up only when it swaps the controller; this covers an
        // animator that already had the right one.
        layerOverlay = a->GetLayerIndex("Layer Overlay");
        layerHolster = a->GetLayerIndex("Layer Holster");
        layerActions = a->GetLayerIndex("Layer Actions");
    }
}

void Character::RefreshWeaponSetup() {
    Inventory* inv = inventory.Get();
    // Re-reads the gun and its attachments into this class's references. Call it after each change
    // of gun or magazine, otherwise firing, aiming and the magazine's visibility go on using the
    // old ones.
    equippedWeapon.Reset(inv ? inv->GetEquippedWeapon() : nullptr);
    Weapon* w = equippedWeapon.Get();
    if (!w) return;
    // Layer indices belong to a controller, so they are looked up again after a swap. An unchanged
    // controller is not set again.
    if (engine::Animator* a = characterAnimator.Get(); a && w->controller && a->Controller() != w->controller) {
        a->SetController(w->controller);
        layerOverlay = a->GetLayerIndex("Layer Overlay");
        layerHolster = a->GetLayerIndex("Layer Holster");
        layerActions = a->GetLayerIndex("Layer Actions");
    }
    weaponAttachmentManager.Reset(w->attachmentManager.Get());
    WeaponAttachmentManager* am = weaponAttachmentManager.Get();
    if (!am) return;
    // A new magazine ends the add-ammo button's pulse.
    am->onMagazineAdded = [self = engine::Ref<Character>(this)] {
        if (Character* c = self.Get(); c && c->owner.showAddAmmoButtonHighLight) c->owner.showAddAmmoButtonHighLight(false);
    };
    equippedWeaponScope.Reset(am->scope.chosen.Get());
    equippedWeaponMagazine.Reset(am->EquippedMagazine());
}

Weapon* Character::GetEquippedWeapon() const { return equippedWeapon.Get(); }

void Character::Setup(engine::GameObject* cameraWorldObject, engine::Transform* pitchRoot) {
    _cameraWorldObject.Reset(cameraWorldObject);
    if (cameraWorldObject) cameraWorld.Reset(cameraWorldObject->GetComponent<engine::Camera>());
    // An existing CameraLook is reused, so a repeated Setup rebinds it and does not add a second
    // one.
    CameraLook* look = GetComponent<CameraLook>();
    if (!look) look = GetGameObject()->AddComponent<CameraLook>();
    look->character.Reset(this);
    look->camera.Reset(pitchRoot);
}

engine::GameObject* Character::GetCameraWorld() const {
    if (engine::GameObject* o = _cameraWorldObject.Get()) return o;
    const engine::Camera* c = cameraWorld.Get();
    return c ? c->GetGameObject() : nullptr;
}

int Character::Magazines(int index) const {
    const Inventory* inv = inventory.Get();
    // An index outside the list gives 0, and so does the -1 that CurrentWeaponId returns without
    // an inventory.
    if (!inv || index < 0 || index >= int(inv->weapons.size())) return 0;
    const Weapon* w = inv->weapons[size_t(index)].Get();
    const WeaponAttachmentManager* am = w ? w->attachmentManager.Get() : nullptr;
    return am ? am->AddedMagazines() : 0;
}

void Character::SetWeaponSkin(const WeaponSkin& skin) {
    Weapon* w = equippedWeapon.Get();
    auto* dress = w ? w->GetComponent<PlayerWeapon>() : nullptr;
    // The name is stored only when SetSkin succeeds, so WeaponSkinName keeps naming the skin last
    // put on.
    if (dress && dress->SetSkin(skin.GetRenderer())) dress->SetSkinName(skin.Name);
}

const std::string& Character::WeaponSkinName() const {
    // The function returns a reference, so the empty answer needs storage that outlives the call.
    static const std::string none;
    const Weapon* w = equippedWeapon.Get();
    const auto* dress = w ? w->GetComponent<PlayerWeapon>() : nullptr;
    return dress ? dress->SkinName() : none;
}

int Character::CurrentWeaponId() const {
    const Inventory* inv = inventory.Get();
    return inv ? inv->GetEquippedIndex() : -1;
}

void Character::SwitchWeeapon(int id) {
    // The hook is expected to drop the aim itself; the flag is cleared directly only when there is
    // no hook.
    if (owner.disableAim) owner.disableAim();
    else HoldingButtonAim = false;
    // The switch cuts off whatever the hands were doing, and the new gun comes up drawn.
    EndActions();
    holstered = false;
    if (engine::Animator* a = characterAnimator.Get(); a && a->HasParameter(H().holsteredB)) a->SetBool(H().holsteredB, false);
    // Equip comes after EndActions, which still needs equippedWeapon to be the old gun to show its
    // magazine and reset its animator.
    if (Inventory* inv = inventory.Get()) inv->Equip(id, owner.Type() != PlayerType::SuperTitan);
    // Makes equippedWeapon the new gun, so that ForceStart below runs on it and not on the old
    // one.
    RefreshWeaponSetup();
    if (Weapon* w = equippedWeapon.Get()) w->ForceStart();
    // A second pass, so that the scope and magazine held here are those the gun has once
    // ForceStart is done.
    RefreshWeaponSetup();
    if (owner.updateWeapon) owner.updateWeapon();
    if (owner.showAddAmmoButtonHighLight) owner.showAddAmmoButtonHighLight(false);
}

void Character::EndActions() {
    // The old gun's magazine goes back in view (a reload hides it for a while; the titan's
    // gun is never seen), and the knife away.
    if (reloading && owner.Type() != PlayerType::SuperTitan) SetActiveMagazine(true);
    SetActiveKnife(false);
    // An interrupted animation may never send its end event, such as the one that calls
    // AnimationEndedBolt, so the flags are cleared by hand. One left set would go on blocking
    // actions: bolting, for instance, stops running, firing and reloading.
    reloading = inspecting = throwingGrenade = meleeing = holstering = bolting = false;
    engine::Animator* a = characterAnimator.Get();
    // The flags are already reset by now, so a character without an animator or controller is
    // freed as well.
    if (!a || !a->Controller()) return;
    if (a->HasParameter(H().reloadingB)) a->SetBool(H().reloadingB, false);
    if (a->HasParameter(H().boltAction)) a->SetBool(H().boltAction, false);
    if (Weapon* w = equippedWeapon.Get())
        if (engine::Animator* wa = w->GetAnimator(); wa && wa->HasParameter(H().reloadingB)) wa->SetBool(H().reloadingB, false);
    // The cut-off animations must not come back later with their events.
    for (const char* name : {"Layer Actions", "Layer Actions Arm Left", "Layer Actions Arm Right"}) {
        const int layer = a->GetLayerIndex(name);
        if (layer < 0) continue;
        // Jumping to the layer's default state replaces the interrupted clip at once, without a
        // blend. Layers the controller lacks were skipped above.
        if (const int rest = a->DefaultStateHash(layer)) a->Play(rest, layer, 0.0f);
    }
}

void Character::AddMagazine(int count) {
    WeaponAttachmentManager* am = weaponAttachmentManager.Get();
    // The spares are copies of the loaded magazine, so without one nothing is added.
    Magazine* loaded = am ? am->EquippedMagazine() : nullptr;
    if (!loaded) return;
    engine::Transform* src = loaded->GetTransform();
    for (int i = 0; i < count; ++i) {
        // The copy is a sibling of the loaded magazine with the same local pose, so it sits in the
        // same place on the gun when its turn comes.
        engine::GameObject* copy = engine::GameObject::Create(loaded->Name(), src->Parent());
        copy->GetTransform()->SetLocalPositionAndRotation(src->LocalPosition(), src->LocalRotation());
        copy->SetLayer(loaded->GetGameObject()->Layer());
        if (auto* from = loaded->GetComponent<engine::MeshRenderer>()) {
            auto* r = copy->AddComponent<engine::MeshRenderer>();
            // The copy refers to the mesh and materials of the loaded magazine, so it starts out
            // with the current skin. UpdateMagazinesSkin brings the spares in line after a later
            // change.
            r->mesh = from->mesh;
            r->materials = from->materials;
            r->SetEnabled(from->Enabled());
        }
        auto* m = copy->AddComponent<Magazine>();
        m->_ammunitionTotal = loaded->_ammunitionTotal;
        m->sprite = loaded->sprite;
        // Spares ride hidden; the loaded one is what the hands show.
        copy->SetActive(false);
        // Registered only once capacity and sprite are filled in. This may also run
        // onMagazineAdded, which ends the button's pulse.
        am->AddMagazine(m);
    }
}

void Character::UpdateMagazinesSkin() {
    WeaponAttachmentManager* am = weaponAttachmentManager.Get();
    Magazine* loaded = am ? am->EquippedMagazine() : nullptr;
    auto* from = loaded ? loaded->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!from) return;
    // The loaded magazine may be in this list too; giving it its own materials changes nothing.
    for (auto& ref : am->magazineArray)
        if (Magazine* m = ref.Get())
            if (auto* r = m->GetComponent<engine::MeshRenderer>()) r->materials = from->materials;
}

void Character::Jump() {
    if (Movement* m = movementBehaviour.Get()) m->Jump();
}
void Character::ShortJump() {
    if (Movement* m = movementBehaviour.Get()) m->ShortJump();
}
void Character::StopJump() {
    if (Movement* m = movementBehaviour.Get()) m->StopJump();
}

bool Character::IsCrouching() const {
    const Movement* m = movementBehaviour.Get();
    return m && m->IsCrouching();
}

bool Character::IsLowered() const {
    const LowerWeapon* l = lowerWeapon.Get();
    return l && l->IsLowered();
}

// ---- Predicates -----------------------------------------------------------------------------------------

bool Character::CanAim() const {
    // Bolting is not in this list, so the aim holds while the bolt is worked. A reload breaks it
    // unless the gun allows reloading aimed.
    if (holstered || inspecting || meleeing || throwingGrenade || holstering) return false;
    if (reloading) {
        const Weapon* w = equippedWeapon.Get();
        return w && w->CanReloadAimed();
    }
    return true;
}

bool Character::CanRun() const {
    // `aiming` has to be this frame's value, which is why Update sets it before it calls this.
    if (inspecting || bolting || IsCrouching() || meleeing || throwingGrenade || reloading || aiming) return false;
    const Weapon* w = equippedWeapon.Get();
    // Holding the trigger stops a run only while there are rounds to fire; with an empty gun the
    // player can keep running.
    if (holdingButtonFire && w && w->HasAmmunition()) return false;
    return true;
}

bool Character::CanPlayAnimationFire() const {
    return !(holstered || holstering || meleeing || throwingGrenade || reloading || bolting || inspecting);
}

bool Character::CanPlayAnimationReload() const {
    if (reloading || meleeing || bolting || throwingGrenade || inspecting) return false;
    const Weapon* w = equippedWeapon.Get();
    // A full gun refuses to reload unless it says otherwise. With no gun the answer is true, and
    // PlayReloadAnimation then returns without doing anything.
    if (w && w->IsFull() && !w->CanReloadWhenFull()) return false;
    return true;
}

bool Character::CanPlayAnimationGrenadeThrow() const {
    if (holstered || holstering || meleeing || throwingGrenade || reloading || bolting || inspecting) return false;
    return grenadesUnlimited || grenadeCount > 0;
}

bool Character::CanPlayAnimationHolster() const {
    // The holstered state is left out on purpose of this test, since the same action also draws
    // the gun.
    return !(meleeing || throwingGrenade || reloading || bolting || inspecting);
}

// ---- Every frame -------------------------------------------------------------------------------------------

engine::Vector2 Character::ReadLook() const {
    if (owner.lookActive) {
        // A custom lookActive needs a lookDelta beside it: with the delta missing the view does
        // not turn, and the axes are not used instead.
        if (!owner.lookActive() || !owner.lookDelta) return engine::Vector2(0);
        return owner.lookDelta();
    }
    return {engine::Input::GetAxis("Look X"), engine::Input::GetAxis("Look Y")};
}

void Character::Update() {
    const float dt = engine::Time::deltaTime;
    Weapon* w = equippedWeapon.Get();

    engine::Vector2 move{engine::Input::GetAxis("Horizontal"), engine::Input::GetAxis("Vertical")};
    // HoldingButtonAim is only the wish to aim, and CanAim decides each frame. A button held
    // through a reload therefore brings the aim back by itself afterwards.
    aiming = HoldingButtonAim && CanAim();
    // Running takes a nearly full push. Both axes at 1 have length 1.41 and pass; a stick at 0.8
    // walks.
    running = glm::length(move) >= 0.9f && CanRun();
    if (running && owner.Type() == PlayerType::Nextbot && owner.runBarFill && owner.runBarFill() <= 0.0f) running = false;
    if (!running) {
        move.x = engine::Mathf::Clamp(move.x, -1.0f, 1.0f);
        move.y = engine::Mathf::Clamp(move.y, -1.0f, 1.0f);
        // Walking is capped at length 0.6, and 0.36 is its square. (0.8, 0) becomes (0.6, 0) and
        // (1, 1) about (0.42, 0.42), while (0.3, 0.4) has length 0.5 and stays.
        if (glm::dot(move, move) > 0.36f) move = glm::normalize(move) * 0.6f;
    }
    engine::Vector2 look(0);
    // The look is scaled by frame time: an input of 1 in a 0.02 s frame gives 0.4 before the
    // sensitivity setting.
    if (!LockRotate) look = ReadLook() * 20.0f * dt;
    look *= Saves::State().CameraSensitivity;
    if (Saves::State().InvertLook) look.y = -look.y;

    // The start timer holds a nextbot player in place but lets it look round; death and the
    // round's end, below, stop both.
    if (owner.Type() == PlayerType::Nextbot && owner.startTimerActive && owner.startTimerActive()) move = engine::Vector2(0);
    if (owner.Dead() || CurrentGameStatus() == StatusOfGame::RoundEnd) {
        move = engine::Vector2(0);
        look = engine::Vector2(0);
    }
    // Stored after the freezes above, so that UpdateAnimator sees a standing character when input
    // is blocked.
    axisMovement = move;
    axisLook = look;

    if (Scope* scope = equippedWeaponScope.Get()) {
        // The scope is told only when aiming changes, by comparison with the previous frame;
        // wasAiming is therefore updated at the very end of Update.
        if (aiming && !wasAiming) scope->OnAim();
        if (!aiming && wasAiming) scope->OnAimStop();
    }

    if (holdingButtonFire && CanPlayAnimationFire() && w && w->HasAmmunition() && w->IsAutomatic()) {
        // The rate is in rounds per minute, so 600 means more than 0.1 s between shots. At most
        // one shot leaves per frame. Automatic guns fire from here and the others from TryToFire.
        if (Now() - lastShotTime > 60.0f / w->GetRateOfFire()) Fire();
    } else {
        shotsFired = 0;
    }

    UpdateAnimator();

    // The animator's damped value is preferred, so the zoom keeps pace with the arms; it is read
    // after UpdateAnimator to get this frame's figure. The fallback blends by itself, and its
    // lower bound avoids a division by zero.
    if (engine::Animator* a = characterAnimator.Get(); a && a->HasParameter(H().aiming)) aimingAlpha = a->GetFloat(H().aiming);
    else aimingAlpha = engine::Mathf::Lerp(aimingAlpha, aiming ? 1.0f : 0.0f, dt / std::max(dampTimeAiming, 1e-3f));
    // The clamp keeps a long frame from overshooting: at 0.1 s the factor would be 1.2 and is held
    // at 1.
    crouchingAlpha = engine::Mathf::Lerp(crouchingAlpha, IsCrouching() ? 1.0f : 0.0f, engine::Mathf::Clamp01(12.0f * dt));
    const float k = owner.InfinitySpeed() ? 1.3f : 1.0f;
    runningAlpha = engine::Mathf::Lerp(runningAlpha, running ? 1.0f : 0.0f,
                                       engine::Mathf::Clamp01(dt * runningInterpolationSpeed * k));

    // The player's chosen field of view (settings) is the view at rest.
    fieldOfView = Saves::State().FieldOfView;
    if (engine::Camera* cam = cameraWorld.Get()) {
        const float aimMul = w ? w->GetFieldOfViewMultiplierAim() : 1.0f;
        const float ra = engine::Mathf::Clamp01(runningAlpha), aa = engine::Mathf::Clamp01(aimingAlpha);
        // Aim and run effects multiply. With a view of 60 and an aim multiplier of 0.5, a
        // half-raised aim gives 45 and a full one 30. At rest, a running multiplier of 1.1 gives
        // 66 at full run.
        cam->fieldOfView = (1.0f + (fieldOfViewRunningMultiplier - 1.0f) * ra) *
                           (fieldOfView + (fieldOfView * aimMul - fieldOfView) * aa);
    }
    // The depth camera keeps its own angle, so running, aiming and the settings do not stretch
    // what it draws.
    if (engine::Camera* depth = cameraDepth.Get()) depth->fieldOfView = fieldOfViewWeapon;
    wasAiming = aiming;
}

void Character::UpdateAnimator() {
    engine::Animator* a = characterAnimator.Get();
    if (!a || !a->Controller() || a->Controller()->Empty()) return;
    const Hashes& h = H();
    const float dt = engine::Time::deltaTime;
    Weapon* w = equippedWeapon.Get();
    // Once the gun is full, the reloading switch goes off in both the character's and the gun's
    // animator. The `reloading` field is not touched here.
    if (a->GetBool(h.reloadingB) && w && w->GetAmmunitionTotal() - w->GetAmmunitionCurrent() <= 0) {
        a->SetBool(h.reloadingB, false);
        if (engine::Animator* wa = w->GetAnimator()) wa->SetBool("Reloading", false);
    }
    const Movement* m = movementBehaviour.Get();
    // Backward movement is clamped to 0, so only moving forward leans. The last two arguments are
    // the damping time and the frame time.
    a->SetFloat(h.leaningForward, engine::Mathf::Clamp01(axisMovement.y), 0.5f, dt);
    // The weapon leans into a strafe.
    if (a->HasParameter(h.leaningInput)) a->SetFloat(h.leaningInput, engine::Mathf::Clamp(axisMovement.x, -1.0f, 1.0f), 0.2f, dt);
    a->SetFloat(h.movement, std::min(1.0f, std::fabs(axisMovement.x) + std::fabs(axisMovement.y)), dampTimeLocomotion, dt);
    a->SetFloat(h.turning, std::fabs(axisLook.x), dampTimeTurning, dt);
    a->SetFloat(h.horizontal, axisMovement.x, dampTimeLocomotion, dt);
    a->SetFloat(h.vertical, axisMovement.y, dampTimeLocomotion, dt);
    a->SetFloat(h.aiming, aiming ? 1.0f : 0.0f, dampTimeAiming, dt);
    // Heads for 0 in the air and for 1 on the ground, smoothed over 0.2 s, so a short hop does not
    // switch it abruptly.
    a->SetFloat(h.playRate, m && m->IsGrounded() ? 1.0f : 0.0f, 0.2f, dt);
    a->SetFloat(h.playRateForward, m ? m->GetMultiplierForward() : 1.0f, 0.2f, dt);
    a->SetFloat(h.playRateSideways, m ? m->GetMultiplierSideways() : 1.0f, 0.2f, dt);
    a->SetFloat(h.playRateBackwards, m ? m->GetMultiplierBackwards() : 1.0f, 0.2f, dt);
    a->SetFloat(h.aimingSpeedMultiplier, aimingSpeedMultiplier);
    a->SetBool(h.aim, aiming);
    a->SetBool(h.runningB, running);
    a->SetBool(h.crouching, IsCrouching());
}

// ---- Firing -------------------------------------------------------------------------------------------------

void Character::TryToFire(InputPhase phase) {
    // Started and Canceled only record whether the trigger is held, even when firing is impossible
    // just then. An automatic gun whose trigger is held through a reload therefore starts firing
    // from Update when the reload ends.
    if (phase == InputPhase::Canceled) {
        holdingButtonFire = false;
        shotsFired = 0;
        return;
    }
    if (phase == InputPhase::Started) {
        holdingButtonFire = true;
        shotsFired = 0;
        // A new press earns one more click on an empty gun.
        _dryFired = false;
        return;
    }
    if (!CanPlayAnimationFire()) return;
    Weapon* w = equippedWeapon.Get();
    if (!w) return;
    if (!w->HasAmmunition()) {
        WeaponAttachmentManager* am = weaponAttachmentManager.Get();
        if (am && am->CanChangeMagazine() && !reloading) {
            am->ChangeMagazine();
            // The references must point to the new magazine before the reload starts, because
            // SetActiveMagazine hides and shows the one held here.
            RefreshWeaponSetup();
            PlayReloadAnimation();
        } else if (!reloading && !_dryFired) {
            // One click a press: the trigger held on an empty gun does not click every frame.
            _dryFired = true;
            FireEmpty();
        }
        return;
    }
    // Only guns that are not automatic shoot here. Update fires the automatic ones while the
    // trigger is held, and firing them here as well would give them two sources of shots.
    if (!w->IsAutomatic()) {
        if (Now() - lastShotTime > 60.0f / w->GetRateOfFire()) Fire();
    } else {
        shotsFired = 0;
    }
}

void Character::Fire() {
    Weapon* w = equippedWeapon.Get();
    if (!w) return;
    ++shotsFired;
    ++shotsInMatch;
    lastShotTime = Now();
    const Scope* scope = equippedWeaponScope.Get();
    // The scope changes the spread only while aiming; from the hip the multiplier is 1.
    w->Fire(aiming && scope ? scope->GetMultiplierSpread() : 1.0f);
    if (engine::Animator* a = characterAnimator.Get(); a && layerOverlay >= 0)
        a->CrossFade(H().fire, 0.05f, layerOverlay, 0.0f);
    // After the last round there is no bolt to work, and `bolting` would block the reload that is
    // needed instead. Otherwise it blocks the next shot until AnimationEndedBolt.
    if (w->IsBoltAction() && w->HasAmmunition()) {
        bolting = true;
        if (engine::Animator* a = characterAnimator.Get(); a && a->HasParameter(H().boltAction)) a->SetBool(H().boltAction, true);
    }
    // Tested after the shot, so it holds when this shot used the last round.
    if (!w->HasAmmunition() && w->GetAutomaticallyReloadOnEmpty() && !reloading) StartRoutine(TryReloadAutomatic());
}

void Character::FireEmpty() {
    // A dry click counts for the shot timer too, so the next shot waits the gun's usual interval.
    lastShotTime = Now();
    if (engine::Animator* a = characterAnimator.Get(); a && layerOverlay >= 0)
        a->CrossFade(H().fireEmpty, 0.05f, layerOverlay, 0.0f);  // the state plays the click
}

void Character::PlayReloadAnimation() {
    Weapon* w = equippedWeapon.Get();
    if (!w) return;
    // A gun with a cycled reload starts with its opening state whatever is left in it; for the
    // others the rounds left choose between the two states.
    const char* state = w->HasCycledReload() ? "Reload Open" : (w->HasAmmunition() ? "Reload" : "Reload Empty");
    if (engine::Animator* a = characterAnimator.Get(); a && layerActions >= 0) {
        a->Play(state, layerActions, 0.0f);
        a->SetBool(H().reloadingB, true);
    }
    // Set even when the animator or its layer is missing, and the gun's own Reload runs then as
    // well.
    reloading = true;
    w->Reload();
}

engine::Routine Character::TryReloadAutomatic() {
    Weapon* w = equippedWeapon.Get();
    // The delay is taken from the gun that ran dry. What follows the wait reads the character's
    // state anew, since the gun may have been switched meanwhile.
    const float delay = w ? w->GetAutomaticallyReloadOnEmptyDelay() : 0.25f;
    co_await engine::Seconds(delay);
    // Death took the hands meanwhile: the respawn brings a full gun.
    if (owner.Dead()) co_return;
    if (owner.Type() == PlayerType::SuperTitan) {
        // This gun refills without magazines or a reload animation. RefillRoutine waits the same
        // delay again, so with 0.25 s the gun is full about 0.5 s after its last shot.
        StartRoutine(RefillRoutine(delay));
        co_return;
    }
    WeaponAttachmentManager* am = weaponAttachmentManager.Get();
    // A reload may have been started by hand during the wait; a second one would use up another
    // magazine.
    if (reloading) co_return;
    if (am && am->CanChangeMagazine()) {
        am->ChangeMagazine();
        RefreshWeaponSetup();
        PlayReloadAnimation();
    } else if (owner.showAddAmmoButtonHighLight) {
        // No spare is left, so the player is pointed to the add-ammo button. The pulse ends when a
        // magazine is added or the gun is switched.
        owner.showAddAmmoButtonHighLight(true);
    }
}

engine::Routine Character::RefillRoutine(float delay) {
    co_await engine::Seconds(delay);
    // Looked up after the wait, so the gun in hand at that moment is filled, up to its own total.
    if (Weapon* w = equippedWeapon.Get()) w->FillAmmunition(w->GetAmmunitionTotal());
}

// ---- Animation events ----------------------------------------------------------------------------------------

void Character::EjectCasing() {
    if (Weapon* w = equippedWeapon.Get()) w->EjectCasing();
}

void Character::FillAmmunition(int amount) {
    if (Weapon* w = equippedWeapon.Get()) w->FillAmmunition(amount);
}

void Character::Grenade() {
    engine::Camera* cam = cameraWorld.Get();
    if (grenadeTemplate.empty() || !cam) return;

    // The grenade is spent when it leaves the hand, not at the button press, so a throw cut off by
    // EndActions before this point costs nothing.
    if (!grenadesUnlimited) grenadeCount = std::max(0, grenadeCount - 1);
    engine::Transform* t = cam->GetTransform();
    content::Instantiate(grenadeTemplate, nullptr, t->Position() + t->Forward() * grenadeSpawnOffset, t->Rotation());
}

void Character::SetActiveMagazine(bool active) {
    // Only the renderers are switched, inactive children's included; the magazine's object stays
    // active and usable while hidden.
    if (Magazine* m = equippedWeaponMagazine.Get())
        for (auto* r : m->GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetEnabled(active);
}

void Character::SetActiveKnife(bool active) {
    if (engine::GameObject* k = knife.Get()) k->SetActive(active);
}

void Character::SetSlideBack(bool back) {
    if (Weapon* w = equippedWeapon.Get()) w->SetSlideBack(back);
}

void Character::AnimationEndedBolt() {
    // Frees firing, running and reloading again after a shot from a bolt-action gun.
    bolting = false;
    if (engine::Animator* a = characterAnimator.Get(); a && a->HasParameter(H().boltAction)) a->SetBool(H().boltAction, false);
}

// ---- Input actions ----------------------------------------------------------------------------------------------

void Character::OnTryPlayReload(InputPhase phase) {
    // While the cursor is unlocked the press is dropped, not kept for later.
    if (!cursorLocked || phase != InputPhase::Performed || !CanPlayAnimationReload()) return;
    PlayReloadAnimation();
}

void Character::OnTryInspect(InputPhase phase) {
    if (!cursorLocked || phase != InputPhase::Performed || !CanPlayAnimationInspect()) return;
    inspecting = true;
    if (engine::Animator* a = characterAnimator.Get(); a && layerActions >= 0)
        a->CrossFade(H().inspect, 0.0f, layerActions, 0.0f);
}

void Character::OnTryAiming(InputPhase phase) {
    if (!cursorLocked) return;
    // With hold-to-aim the flag follows the button down and up; otherwise each completed press
    // flips it and releasing does nothing.
    if (holdToAim) {
        if (phase == InputPhase::Started) HoldingButtonAim = true;
        else if (phase == InputPhase::Canceled) HoldingButtonAim = false;
    } else if (phase == InputPhase::Performed) {
        HoldingButtonAim = !HoldingButtonAim;
    }
}

void Character::OnTryHolster(InputPhase phase) {
    if (!cursorLocked || !CanPlayAnimationHolster()) return;
    engine::Animator* a = characterAnimator.Get();
    if (phase == InputPhase::Started && holstered) {
        holstered = false;
        // Blocks aiming, firing and grenade throws while the hands are moving, in this direction
        // and the other.
        holstering = true;
    } else if (phase == InputPhase::Performed) {
        holstered = !holstered;
        holstering = true;
    } else {
        // A release, or the start of a press with the gun drawn, changes nothing and leaves the
        // animator alone.
        return;
    }
    if (a && a->HasParameter(H().holsteredB)) a->SetBool(H().holsteredB, holstered);
}

void Character::OnTryThrowGrenade(InputPhase phase) {
    if (!cursorLocked || phase != InputPhase::Performed || !CanPlayAnimationGrenadeThrow()) return;
    // Set at the press, so a second throw cannot start during the first; the count goes down
    // later, in Grenade.
    throwingGrenade = true;
    if (engine::Animator* a = characterAnimator.Get()) {
        // The arm layers are looked up at each use, as only the overlay, holster and actions
        // layers are kept in fields. The left arm blends in over 0.15 and the right over 0.05.
        a->CrossFade(H().grenadeThrow, 0.15f, a->GetLayerIndex("Layer Actions Arm Left"), 0.0f);
        a->CrossFade(H().grenadeThrow, 0.05f, a->GetLayerIndex("Layer Actions Arm Right"), 0.0f);  // on a press only
    }
}

void Character::OnTryMelee(InputPhase phase) {
    if (!cursorLocked || phase != InputPhase::Performed || !CanPlayAnimationMelee()) return;
    // Keeps other hand actions and running out until the flag is cleared; EndActions also clears
    // it when the gun is switched.
    meleeing = true;
    if (engine::Animator* a = characterAnimator.Get()) {
        a->CrossFade(H().knifeAttack, 0.05f, a->GetLayerIndex("Layer Actions Arm Left"), 0.0f);
        a->CrossFade(H().knifeAttack, 0.05f, a->GetLayerIndex("Layer Actions Arm Right"), 0.0f);
    }
}

void Character::OnLockCursor(InputPhase phase) {
    // While this is false, the reload, inspect, aim, holster, grenade, melee and tutorial actions
    // ignore their input.
    if (phase == InputPhase::Performed) cursorLocked = !cursorLocked;
}

void Character::OnUpdateTutorial(InputPhase phase) {
    if (!cursorLocked) return;
    // The text shows only while the button is held.
    if (phase == InputPhase::Started) tutorialTextVisible = true;
    else if (phase == InputPhase::Canceled) tutorialTextVisible = false;
}

}  // namespace game
