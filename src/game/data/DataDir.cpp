/*
 * Chooses the folder for the game's stored files and builds paths inside it. An explicitly set
 * folder wins over the running engine's option, and changing it makes PlayerPrefs and Saves start
 * afresh. LockDataDir needs the folder to exist, so SetDataDir comes first.
 */
#include "game/data/DataDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
    // Naming the same folder again must not throw away unsaved changes in memory.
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

bool LockDataDir(const std::string& dir, std::string& error) {
    if (dir.empty()) return true;
    const std::string path = dir + "/lock";
    // Held open (and locked) for the life of the process; the lock goes with it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return engine::Log::Fail(
            true, "data folder {0} cannot be locked ({1}); another copy of the game would not be noticed", dir,
            std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    // Kept before close, which may overwrite errno.
    const int e = errno;
    ::close(fd);
    // Only this error means another holder; any other failure is logged and the start goes on.
    if (e == EWOULDBLOCK) {
        error = "another copy of the game is using the data folder " + dir;
        return false;
    }
    engine::Log::Errorf("data folder {0} cannot be locked ({1}); another copy of the game would not be noticed", dir,
                        std::strerror(e));
    return true;
}

std::string DataDir() {
    if (!g_dataDir.empty()) return g_dataDir;
    if (engine::Engine* e = engine::Engine::Current()) return e->Options().dataDir;
    return {};
}

std::string DataFile(const std::string& name) {
    const std::string dir = DataDir();
    // Without this check a missing folder would turn "prefs.json" into "/prefs.json" at the file
    // system's root.
    if (dir.empty()) return {};
    return dir + "/" + name;
}

}  // namespace game
