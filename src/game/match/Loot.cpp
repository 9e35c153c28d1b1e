#include "game/match/Loot.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UI.h"
#include "game/agents/AgentsHost.h"
#include "game/agents/Human.h"
#include "game/agents/IPlayer.h"
#include "game/match/Level.h"
#include "game/match/LootManager.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/player/input/PlayerJoystick.h"
#include "game/match/RewardedVideos.h"
#include "game/match/LevelHost.h"

namespace game {

using namespace engine;

namespace {

// The bob rate feeds a sine directly, so it is in radians per second: one full bob takes 2π / 2.2,
// about 2.9 seconds.
constexpr float TurnDegreesPerSecond = 90.0f;
constexpr float BobMetres = 0.12f;
constexpr float BobPerSecond = 2.2f;

/// Dresses the local player's weapon in the second skin of the kind's store weapon.
void DressInSecondSkin(LootType type) {
    Player* player = Player::Instance();
    Character* character = player ? player->CharacterCore() : nullptr;
    if (!character) return;
    const StoreWeaponPreset store = Configuration::Data().GetStoreWeapon(type);
    // Index 1 is the second skin, so a weapon with fewer than two keeps the look it has.
    if (store.Skins.size() < 2) return;
    character->SetWeaponSkin(store.Skins[1]);
    character->UpdateMagazinesSkin();
}

}  // namespace

// BuildLootObject uses this for both the label and the Setup flag, so a new paid kind must be
// added here and given its own case in AdPlacement.
bool IsAdLootKind(LootType type) {
    return type == LootType::InfinitySpeed || type == LootType::Wings || type == LootType::Weapon_ControlledRocket;
}

// The last return serves the controlled rocket and also any kind not tested above, so the result
// is meaningful just for kinds that IsAdLootKind accepts.
const char* Loot::AdPlacement(Type type) {
    if (type == Type::InfinitySpeed) return "InfinitySpeed_PickUp";
    if (type == Type::Wings) return "Wings_PickUp";
    return "RocketLauncher_PickUp";
}

void Loot::Setup(Type type, bool adPickup) {
    _type = type;
    _adPickup = adPickup;
    // A random start within one sine period (2π) keeps pickups that appear together from bobbing
    // in step.
    _phase = Random::Range(0.0f, 6.2831853f);
}

void Loot::Update() {
    // The model (the first child) turns and bobs over the pickup's point.
    const auto& children = GetGameObject()->Children();
    if (children.empty()) return;
    Transform* model = children[0]->GetTransform();
    _phase += Time::deltaTime * BobPerSecond;
    // The angle comes from the shared clock, so pickups turn in unison while each bobs on its own
    // phase. At 5 seconds, 450 degrees wraps to 90.
    model->SetLocalPositionAndRotation({0, BobMetres * std::sin(_phase), 0},
                                       Quat::Euler(0, std::fmod(Time::time * TurnDegreesPerSecond, 360.0f), 0));
}

void Loot::OnTriggerEnter(Collider& other) {
    if (!_canUse) return;
    GameObject* o = other.GetGameObject();
    bool accept = o->CompareTag("Player") || (o->CompareTag("Human") && !_adPickup);
    if (!accept && o->CompareTag("Nextbot") && (_type == Type::InfinitySpeed || _type == Type::Wings)) {
        // The local nextbot player's body, while its controls answer (not dead, not at round end).
        const Player* player = Player::Instance();
        const PlayerJoystick* stick = PlayerJoystick::Instance();
        accept = player && FindParticipant(o) == static_cast<const IPlayer*>(player) && (!stick || stick->Interactive());
    }
    // The local player takes what its side can use: a nextbot (its body carries the player's
    // tag too) only its speed and its wings, never the humans' guns and jetpack fuel.
    if (accept && o->CompareTag("Player") && _type != Type::InfinitySpeed && _type != Type::Wings)
        if (const IPlayer* taker = FindParticipant(o); taker && taker->PlayerType() != PlayerType::Human) accept = false;
    if (!accept) return;
    _lastTarget = o;
    _canUse = false;
    if (!_adPickup) {
        Take();
        return;
    }
    RewardedVideos* ads = RewardedVideos::Instance();
    if (!ads || !ads->IsRewardedReady()) {
        // No video to pay with: the pickup stays for a later touch.
        _canUse = true;
        return;
    }
    Ref<Loot> self(this);
    ads->ShowRewardedVideo(
        AdPlacement(_type), [self] { if (Loot* l = self.Get()) l->Take(); },
        [self] { if (Loot* l = self.Get(); l && !l->GetGameObject()->IsDestroying()) l->RemoveAndDestroy(); });
}

void Loot::Take() {
    IPlayer* taker = FindParticipant(_lastTarget.Get());
    if (taker) {
        taker->PickUpLoot(_type);
        ++LootManager::TakenByKind()[_type];
        LootManager::TakenBy& who = LootManager::TakenByWho();
        if (dynamic_cast<Player*>(taker)) {
            ++who.player;
            ++who.playerKinds[_type];
        } else if (dynamic_cast<Human*>(taker)) {
            ++who.humans;
            ++who.humanKinds[_type];
        } else {
            ++who.nextbots;
            ++who.nextbotKinds[_type];
        }
        const Level* level = LevelNow();
        const bool sandboxWeapon =
            _type == Type::Weapon_17 || _type == Type::Weapon_18 || _type == Type::Weapon_19;
        if (dynamic_cast<Player*>(taker) &&
            ((level && level->CurrentGameType() == GameType::Sandbox && sandboxWeapon) || _type == Type::Weapon_14))
            DressInSecondSkin(_type);
        // The quest counts the player's own pickups, not the computer humans'.
        if (dynamic_cast<Player*>(taker))
            if (AgentsHost* host = AgentsHost::Current()) host->AgentsQuestEvent(QuestType::PickUpWeapon, int(_type));
        if (auto clip = Resources::LoadClip("Sounds/Loot/PickUp"))
            AudioSource::PlayClipAtPoint(clip, GetTransform()->Position(), 0.6f);
    }
    RemoveAndDestroy();
}

void Loot::RemoveAndDestroy() {
    // Unlisting shortens the list that a generator is watching, which is what makes it spawn a
    // replacement.
    if (LootManager* manager = LootManager::Instance()) manager->RemoveLoot(this);
    Destroy(GetGameObject());
}

GameObject* BuildLootObject(LootType type, Transform* parent) {
    Scene::BuildScope scope(*Scene::Current());
    GameObject* root = GameObject::Create("Loot_" + EnumName(type), parent);
    // The model must stay the first child, because Loot::Update animates children[0]; the label is
    // added after it and so stays still.
    GameObject* model = GameObject::Create("Model", root->GetTransform());
    auto* renderer = model->AddComponent<MeshRenderer>();
    renderer->mesh = Resources::LoadGpuMesh("Models/Loot/Loot_" + EnumName(type));
    if (!renderer->mesh) renderer->mesh = Mesh::Create(Primitives::Box({0.4f, 0.4f, 0.4f}));
    renderer->SetMaterial(Material::Create());
    auto* trigger = root->AddComponent<SphereCollider>();
    trigger->SetRadius(0.9f);
    // With radius 0.9 the sphere reaches from 0.1 below the pickup's point to 1.7 above it.
    trigger->SetCenter({0, 0.8f, 0});
    trigger->SetIsTrigger(true);
    const bool ad = IsAdLootKind(type);
    if (ad) {
        // A paid pickup says so before anyone walks into it.
        GameObject* label = GameObject::Create("VideoLabel", root->GetTransform());
        label->GetTransform()->SetLocalPosition({0, 1.35f, 0});
        auto* text = label->AddComponent<ui::WorldText>();
        // Bigger than a nickname and full size nearer: it is read while walking up to it.
        text->worldScale = 0.01f;
        text->fullSizeDistance = 4.0f;
        text->SetText("VIDEO");
        text->SetColor(Color(1.0f, 0.85f, 0.2f, 1.0f));
    }
    root->AddComponent<Loot>()->Setup(type, ad);
    // Rays (sight, bullets, ground checks) pass through pickups.
    root->SetLayerRecursively(Physics::IgnoreRaycastLayer);
    return root;
}

}  // namespace game
