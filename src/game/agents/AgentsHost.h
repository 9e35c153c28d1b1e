#pragma once
/// What the computer participants and the local player need from the running
/// match and the shell above them: the game status, the map's random points and
/// spawn points, who else is in the match, the local player, the HUD's wall
/// vision, respawns and removals, the quest hub, the leaderboard and the death
/// sound. The agents own this interface; the level implements it and registers
/// itself while it lives. With no host registered (tools, bare tests) agents
/// see a running game on a normal map with nobody else in it.
#include <any>
#include <vector>

#include "engine/core/Core.h"
#include "game/data/Enums.h"

namespace engine {
class AudioSource;
}

namespace game {

class IPlayer;
class Human;
class Nextbot;

class AgentsHost {
public:
    virtual ~AgentsHost() = default;

    /// The host registered now, or nullptr.
    static AgentsHost* Current();
    /// Registers `host` (null clears); the last one set wins.
    static void Set(AgentsHost* host);
    /// Clears the registration only when `host` is the one registered.
    static void Clear(AgentsHost* host);

    /// Menu, Game or RoundEnd.
    virtual StatusOfGame AgentsGameStatus() const = 0;
    /// The kind of match played on the map.
    virtual GameType AgentsGameType() const = 0;
    /// The map has several floors: a path must start on the walker's floor to be used.
    virtual bool AgentsExperimentalHumanMoves() const = 0;
    /// A random navigable point of the map (the area "Loot").
    virtual engine::Vector3 AgentsRandomMapPoint(bool isMission) const = 0;
    /// The local player, or nullptr.
    virtual IPlayer* AgentsLocalPlayer() const = 0;
    /// The HUD's wall vision is on.
    virtual bool AgentsWallVisionOn() const = 0;
    /// A dead human comes back later (deactivated after 1 s, back after the respawn delay).
    virtual void AgentsRespawnHuman(Human& human) = 0;
    /// A dead human's body is hidden after 1 s and stays hidden for the round.
    virtual void AgentsHideBody(engine::GameObject& body) = 0;
    /// `scorer`'s score changed (the leaderboard shows it).
    virtual void AgentsScoreChanged(IPlayer& scorer) = 0;
    /// Raises a quest event.
    virtual void AgentsQuestEvent(QuestType kind, const std::any& value) = 0;
    /// Plays the human death sound on `source` (may be null: the interface's own source).
    virtual void AgentsHumanDeathSound(engine::AudioSource* source) = 0;
    /// The deathmatch score on the HUD is redrawn.
    virtual void AgentsDeathmatchScoreChanged() = 0;

    /// Who is in the match: its nextbots, computer humans and sandbox allies (handles
    /// that may read empty).
    virtual const std::vector<engine::Ref<Nextbot>>& AgentsNextbots() const = 0;
    virtual const std::vector<engine::Ref<Human>>& AgentsHumans() const = 0;
    virtual const std::vector<engine::Ref<engine::GameObject>>& AgentsAllies() const = 0;
    /// The navigation agent type the map's nextbots walk with.
    virtual int AgentsNextbotsAgentType() const = 0;
    /// The map's root: the parent of what the match's participants spawn (rockets).
    virtual engine::Transform* AgentsMapRoot() const = 0;
    /// The deathmatch spawn point of a side (humans: the player's, others: the nextbots').
    virtual engine::Transform* AgentsSpawnPoint(PlayerType side) const = 0;
    /// A dead nextbot comes back later (normal maps).
    virtual void AgentsRespawnNextbot(Nextbot& nextbot) = 0;
    /// An enemy of a mission wave is down.
    virtual void AgentsEnemyDown() = 0;
    /// The nextbot leaves the match's list (it is removed for good).
    virtual void AgentsRemoveNextbot(Nextbot& nextbot) = 0;
    /// The ally (its object; null: none) leaves the match's list, with every empty entry.
    virtual void AgentsRemoveAlly(engine::GameObject* ally) = 0;
    /// Runs `routine` on the match's object, so that it outlives the participant that starts it.
    virtual void AgentsStartRoutine(engine::Routine routine) = 0;
};

/// Shortcuts that fall back to the defaults above when no host is registered.
namespace agents_host {
StatusOfGame GameStatus();
GameType CurrentGameType();
bool ExperimentalHumanMoves();
/// The local player's side (None without a local player).
PlayerType LocalPlayerSide();
IPlayer* LocalPlayer();
}  // namespace agents_host

}  // namespace game
