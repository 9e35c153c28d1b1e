#pragma once
// The saves and prefs targets: a data folder in memory that each run fills with
// one save as the game writes it, the input standing in for one of its two files
// ("prefs.json" or "data"), loads through the game's own loaders (which pick the
// newest matching pair and recover from damage), and empties again.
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
    /// Loads the configuration (saved data is read against its tables) and makes the
    /// good save whose other file goes beside each input.
    SaveFolder() {
        game::Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
        game::Configuration::Load();
        folder = "/dev/shm/flatface-fuzz-saves-" + std::to_string(::getpid());
        Empty();
        game::SetDataDir(folder);
        game::Saves::EnsureLoaded();
        game::Saves::State().Coins = 1250;
        game::Saves::State().PlayerName = "PLAYER 4242";
        game::Saves::State().PlayerHumanKills = 17;
        game::Saves::Save();
        prefs = ReadBytes(folder + "/prefs.json");
        data = ReadBytes(folder + "/data");
        game::SetDataDir("");
        Empty();
    }
    /// The seeds: the empty file and the file of the good save.
    void WriteSeeds(const std::string& out, const std::string& file) const {
        WriteSeed(out, "empty", {});
        WriteSeed(out, "saved", file == "data" ? data : prefs);
    }
    /// Writes the save with `bytes` as `file`, loads every saved value, then forgets it all.
    void Load(const std::string& file, const uint8_t* bytes, size_t size) {
        const bool isData = file == "data";
        WriteSeed(folder, isData ? "prefs.json" : "data", isData ? prefs : data);
        WriteSeed(folder, file, std::vector<uint8_t>(bytes, bytes + size));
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
    std::vector<uint8_t> prefs, data;
};

}  // namespace fuzz
