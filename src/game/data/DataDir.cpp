/*
 * Resolves the folder that saved files live in: an explicitly set one wins, else the running
 * engine's option, else an empty string, which DataFile passes on as an empty path.
 */
#include "game/data/DataDir.h"

#include <filesystem>

#include "engine/core/Core.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Saves.h"

namespace game {

namespace {
std::string g_dataDir;
}

void SetDataDir(const std::string& dir) {
    std::string d = dir;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    // The comparison comes after trimming, so setting "saves/" while "saves" is in use returns
    // here and keeps unsaved preferences in memory.
    if (d == g_dataDir) return;
    g_dataDir = d;
    // A folder named on the command line may not exist yet.
    if (!d.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(d, ec);
        if (ec) engine::Log::Errorf("data folder {0} cannot be created: {1}", d, ec.message());
    }
    PlayerPrefs::Reset();
    Saves::Unload();
}

std::string DataDir() {
    if (!g_dataDir.empty()) return g_dataDir;
    if (engine::Engine* e = engine::Engine::Current()) return e->Options().dataDir;
    return {};
}

std::string DataFile(const std::string& name) {
    const std::string dir = DataDir();
    if (dir.empty()) return {};
    return dir + "/" + name;
}

}  // namespace game
