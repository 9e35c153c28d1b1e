/*
 * Holds one process-wide pointer to the registered host and answers the agents' questions through
 * it. The pointer does not own the host, which has to be cleared before it is destroyed. The
 * shortcuts test it on each call, so a host may come and go between calls.
 */
#include "game/agents/AgentsHost.h"

#include "game/agents/IPlayer.h"

namespace game {

namespace {
AgentsHost* g_host = nullptr;
}

AgentsHost* AgentsHost::Current() { return g_host; }
void AgentsHost::Set(AgentsHost* host) { g_host = host; }
// If a new host is set before the old one clears itself, the old one's late call leaves the new
// registration in place.
void AgentsHost::Clear(AgentsHost* host) {
    if (g_host == host) g_host = nullptr;
}

namespace agents_host {

StatusOfGame GameStatus() { return g_host ? g_host->AgentsGameStatus() : StatusOfGame::Game; }
GameType CurrentGameType() { return g_host ? g_host->AgentsGameType() : GameType::Normal; }
bool ExperimentalHumanMoves() { return g_host && g_host->AgentsExperimentalHumanMoves(); }
IPlayer* LocalPlayer() { return g_host ? g_host->AgentsLocalPlayer() : nullptr; }
PlayerType LocalPlayerSide() {
    IPlayer* p = LocalPlayer();
    return p ? p->PlayerType() : PlayerType::None;
}

}  // namespace agents_host

}  // namespace game
