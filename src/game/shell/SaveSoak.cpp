#include "game/shell/SaveSoak.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/core/Core.h"
#include "game/data/DataDir.h"
#include "game/data/Saves.h"

namespace game {

void SaveSoak::Start() {
    Saves::EnsureLoaded();
    const auto& skins = Saves::State().Data.Store.BoughtHumanSkins.Skins;
    // "fresh" when nothing was ever saved; otherwise the two halves and how many skins the file holds.
    std::printf("soak-loaded coins=%d marker=%d skins=%zu\n", Saves::State().Coins, skins.empty() ? 0 : skins.back(),
                skins.size());
    std::fflush(stdout);
    const std::string ledger = DataFile("soak-ledger");
    if (!ledger.empty()) _ledger = ::open(ledger.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (_ledger < 0) engine::Log::Error("save soak: the ledger cannot be opened");
}

void SaveSoak::Update() {
    const int next = Saves::State().Coins + 1;
    Saves::State().Coins = next;
    Saves::State().Data.Store.BoughtHumanSkins.Skins = {next};
    if (!Saves::Save() || _ledger < 0) return;
    const std::string line = std::to_string(next) + "\n";
    // One write per line: a kill leaves whole lines only.
    if (::write(_ledger, line.data(), line.size()) < 0) engine::Log::Error("save soak: the ledger cannot be written");
}

}  // namespace game
