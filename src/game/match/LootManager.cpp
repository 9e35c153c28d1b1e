/*
 * Stocks the map with pickups through endless routines that each watch the length of one list.
 * Start waits for a player, then StartGenerators asks GeneratorsFor for the recipes that suit the
 * side, map and game type and runs a routine for each. A routine spawns whenever its list is
 * shorter than its target, so RemoveLoot taking an entry out is what makes room for a replacement.
 * ForceClear stops the routines, clears pickups and schedules a new start. The tallies of taken
 * pickups are static and shared by all managers.
 */
#include "game/match/LootManager.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "game/match/MapBuilder.h"
#include "game/match/Level.h"
#include "game/match/Loot.h"
#include "game/player/Player.h"
#include "game/player/PlayerUi.h"
#include "game/match/LevelHost.h"
#include "game/tools/NavMeshTools.h"

namespace game {

using namespace engine;

namespace {

bool IsSandboxMap(MapType map) { return map == MapType::Sandbox || map == MapType::SandboxLonegrass; }

}  // namespace

std::map<LootType, int>& LootManager::TakenByKind() {
    static std::map<LootType, int> counts;
    return counts;
}

LootManager::TakenBy& LootManager::TakenByWho() {
    static TakenBy counts;
    return counts;
}

void LootManager::Awake() {
    // The tallies outlive the manager that filled them, so a new one must reset them or the counts
    // of the previous map would carry over.
    TakenByKind().clear();
    TakenByWho() = {};
}

void LootManager::Start() { StartRoutine(StartWhenPlayerExists()); }

Routine LootManager::StartWhenPlayerExists() {
    // A map shown outside a match (viewer, tools) never gets a player and stays empty.
    co_await Until([] { return Player::Instance() != nullptr; });
    StartGenerators();
}

Routine LootManager::RestartLater() {
    co_await Seconds(0.1f);
    StartGenerators();
}

void LootManager::StartGenerators() {
    const Player* player = Player::Instance();
    // RestartLater comes here without waiting for a player, so there may be none; then no
    // generator starts.
    if (!player) return;
    const Level* level = LevelNow();
    const GameType gameType = level ? level->CurrentGameType() : GameType::Normal;
    if (player->PlayerType() == PlayerType::SuperTitan) {
        // No pickups for a super titan: clearing schedules this start again, which clears again.
        ForceClear();
        return;
    }
    // Each recipe is moved into its routine, which then owns the kind function. The list pointer
    // still refers to this manager's member.
    for (Generator& g : GeneratorsFor(player->PlayerType(), CurrentSelection().map, gameType))
        StartRoutine(GeneratorRoutine(std::move(g)));
}

// The recipes hold pointers to this manager's lists, so they must not be used after the manager is
// gone.
std::vector<LootManager::Generator> LootManager::GeneratorsFor(PlayerType side, MapType map, GameType gameType) {
    std::vector<Generator> out;
    if (side == PlayerType::SuperTitan) return out;
    // The map and the game type are separate tests: a sandbox map chooses the kinds and extra
    // weapons, while the Sandbox game type only sets the general count.
    const bool sandbox = IsSandboxMap(map);
    const bool human = side == PlayerType::Human;
    const bool big = map == MapType::BigCity || map == MapType::Labyrinth;

    const int general = gameType == GameType::Sandbox ? 20 : human ? 14 : 30;
    out.push_back({"general", &_loots,
                   [sandbox] {
                       // Jump gets a 25 in 100 chance first and is also one entry of the lists
                       // below. Its real share is 25 + 75/7, about 36 percent, on sandbox maps and
                       // 25 + 75/4, about 44 percent, elsewhere.
                       if (Random::Range(0, 100) < 25) return LootType::Jump;
                       static const std::vector<LootType> sandboxKinds{
                           LootType::Jump,      LootType::Weapon_7,  LootType::Weapon_11, LootType::Weapon_15,
                           LootType::Weapon_18, LootType::Weapon_19, LootType::Weapon_20};
                       static const std::vector<LootType> otherKinds{LootType::Jump, LootType::Weapon_3,
                                                                     LootType::Weapon_4, LootType::Weapon_16};
                       const auto& kinds = sandbox ? sandboxKinds : otherKinds;
                       return kinds[size_t(Random::Range(0, int(kinds.size())))];
                   },
                   general});
    // The type is captured by value, so the returned function stays valid after GeneratorsFor
    // ends.
    auto fixed = [](LootType type) { return [type] { return type; }; };
    if (side == PlayerType::Nextbot) {
        out.push_back({"speed", &_loots, fixed(LootType::InfinitySpeed), big ? 10 : 6});
        out.push_back({"wings", &_wings, fixed(LootType::Wings), big ? 10 : 6});
        return out;
    }
    // For example, Labyrinth gives 6 shotguns and 8 launchers, BigCity 4 and 5, a sandbox map 6
    // and 7, and other maps 4 and 4.
    const int shotguns = sandbox || map == MapType::Labyrinth ? 6 : 4;
    const int launchers = map == MapType::Labyrinth ? 8 : map == MapType::BigCity ? 5 : sandbox ? 7 : 4;
    out.push_back({"shotgun", &_shotguns, fixed(LootType::Weapon_5), shotguns});
    out.push_back({"launcher", &_launchers, fixed(LootType::Weapon_2), launchers});
    // This fills the same list as the launchers with the same target, so the two kinds share that
    // number instead of adding up: 8 together on Labyrinth, not 16.
    out.push_back({"controlled rocket", &_launchers, fixed(LootType::Weapon_ControlledRocket), launchers});
    if (sandbox) {
        out.push_back({"sandbox weapon 8", &_weapons8, fixed(LootType::Weapon_8), 5});
        out.push_back({"sandbox weapon 10", &_weapons10, fixed(LootType::Weapon_10), 5});
    }
    if (map == MapType::Labyrinth || map == MapType::Hotel)
        out.push_back({"Weapon_20", &_weapons20, fixed(LootType::Weapon_20), 5});
    return out;
}

Routine LootManager::GeneratorRoutine(Generator generator) {
    // The length counts entries, not living pickups: one destroyed without being unlisted still
    // holds its place.
    for (;;) {
        while (int(generator.list->size()) >= generator.target) co_await NextFrame();
        Vector3 point;
        // The kind is drawn only once a point is accepted. If the spawn yields no Loot, the list
        // stays short and the next frame tries again.
        if (PickPoint(point))
            if (Loot* loot = SpawnLoot(generator.kind(), point)) generator.list->emplace_back(loot);
        // One try per frame: a rejected point waits for the next one.
        co_await NextFrame();
    }
}

// The point is written even when the result is false, so callers must check the result before
// using it. The ray starts 10 above the point and runs 100 down, reaching 90 below it. Its mask
// holds only NoLootLayer, and Collide is needed because those volumes are triggers.
bool LootManager::PickPoint(Vector3& point) const {
    const Level* level = LevelNow();
    const float radius = level ? level->SpawnerRadius() : 40.0f;
    point = NavMeshTools::RandomPoint(GetTransform()->Position(), radius, "Loot");
    return !Physics::Raycast(point + Vector3(0, 10, 0), Vector3(0, -1, 0), 100.0f, 1 << NoLootLayer,
                             QueryTriggerInteraction::Collide);
}

Loot* LootManager::SpawnLoot(LootType type, const Vector3& point) {
    GameObject* object = Resources::Instantiate("Prefabs/Loot/Loot_" + EnumName(type), GetTransform(), point);
    return object ? object->GetComponent<Loot>() : nullptr;
}

void LootManager::RemoveLoot(Loot* loot) {
    auto drop = [loot](LootList& list) {
        auto it = std::find_if(list.begin(), list.end(), [loot](const Ref<Loot>& r) { return r.Get() == loot; });
        if (it == list.end()) return false;
        list.erase(it);
        return true;
    };
    // Each drop reports whether it found the pickup, so the search ends at the first list that
    // held it. Only the entry goes; destroying the object is left to the caller.
    if (!drop(_shotguns) && !drop(_weapons20)) drop(_loots);
}

void LootManager::ForceClear() {
    // Stopping comes first, so no generator refills the lists during clearing. It also cancels a
    // restart still waiting, so two quick calls lead to one start.
    StopAllRoutines();
    // The Weapon_20 pickups outlive one restart; those of the round before go now, or every
    // round would leave five more on the map for as long as the match runs.
    for (LootList* list : {&_loots, &_shotguns, &_launchers, &_wings, &_previousWeapons20})
        for (const Ref<Loot>& r : *list)
            if (Loot* loot = r.Get()) Destroy(loot->GetGameObject());
    _loots = {};
    _shotguns = {};
    _launchers = {};
    _wings = {};
    // This must follow the loop above, which destroys the older set. Pickups listed in round one
    // are parked here by the first clear and destroyed by the second.
    _previousWeapons20 = std::move(_weapons20);
    _weapons20 = {};
    StartRoutine(RestartLater());
}

std::vector<Loot*> LootManager::AliveLoot() const {
    std::vector<Loot*> out;
    // Walking the children instead of the lists also finds the parked Weapon_20 pickups and those
    // of kinds kept in other lists.
    for (GameObject* child : GetGameObject()->Children())
        if (Loot* loot = child->GetComponent<Loot>(); loot && !child->IsDestroying())
            out.push_back(loot);
    return out;
}

}  // namespace game
