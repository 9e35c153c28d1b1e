#pragma once
/// Builds the game's one scene: the services (settings and the saved state,
/// the save-on-pause helper, sounds), the interface canvas with its fifteen
/// windows, and the map host with the lobby scenery. With a map chosen on the
/// command line it goes straight into a match on that map.
#include <string>

#include "engine/core/Core.h"
#include "game/shell/CommandLine.h"

namespace game {

/// Registers every template of the game (maps, players, agents, pickups, ...).
/// Safe to call more than once.
void RegisterGameTemplates();

class GameApp : public engine::Component {
public:
    /// Creates the persistent scene in the current scene and returns its driver.
    static GameApp* Build(const CommandLine& commandLine);

    void Start() override;
    /// With --rounds N: ends the run 3 s after the N-th round of the match ended and its
    /// reward was taken (or a minute passed without).
    void Update() override;
    void OnApplicationQuit() override;

    /// What the run did, as written by --summary-json.
    std::string SummaryJson() const;

private:
    CommandLine _commandLine;
    bool _summaryWritten = false;
    float _roundsDoneFor = -1.0f;
    float _rewardWaitFor = 0.0f;
};

}  // namespace game
