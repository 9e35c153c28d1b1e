#pragma once
// The saves and prefs targets: a data folder in memory that each run fills with
// the input as one of the game's saved files, loads through the game's own
// loaders, and empties again (a damaged file is moved aside, never deleted).
#include <unistd.h>

#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "game/data/Configuration.h"
#include "game/data/DataDir.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Saves.h"

namespace fuzz {

class SaveFolder {
public:
    /// Loads the configuration (saved data is read against its tables) and picks the folder.
    SaveFolder() {
        game::Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
        game::Configuration::Load();
        folder = "/dev/shm/flatface-fuzz-saves-" + std::to_string(::getpid());
        Empty();
    }
    /// The game's own writer makes the seeds: a fresh player with some progress, saved.
    static void WriteSeeds(const std::string& out, const std::string& file) {
        const std::string tmp = out + "/.making";
        std::filesystem::create_directories(tmp);
        game::SetDataDir(tmp);
        game::Saves::EnsureLoaded();
        fuzz::WriteSeed(out, "fresh", {});
        game::Saves::Coins = 1250;
        game::Saves::PlayerName = "PLAYER 4242";
        game::Saves::PlayerHumanKills = 17;
        game::Saves::Save();
        fuzz::WriteSeed(out, "saved", fuzz::ReadBytes(tmp + "/" + file));
        game::SetDataDir("");
        std::filesystem::remove_all(tmp);
    }
    /// Writes `bytes` as `file`, loads every saved value, then forgets it all.
    void Load(const std::string& file, const uint8_t* data, size_t size) {
        fuzz::WriteSeed(folder, file, std::vector<uint8_t>(data, data + size));
        game::SetDataDir(folder);
        game::Saves::EnsureLoaded();
        (void)game::PlayerPrefs::GetString("PlayerName");
        (void)game::PlayerPrefs::GetFloat("CameraSensitivity");
        game::SetDataDir("");
        Empty();
    }

private:
    void Empty() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        std::filesystem::create_directories(folder, ec);
    }
    std::string folder;
};

}  // namespace fuzz
