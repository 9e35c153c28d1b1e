#pragma once
/// The program's command line:
///   flatface [--headless] [--data-dir DIR] [--seed N] [--map NAME]
///            [--side Human|Nextbot|SuperTitan] [--autoplay] [--rounds N]
///            [--frames N] [--screenshot FILE] [--window WxH] [--fullscreen]
///            [--summary-json FILE] [--version] [--help]
/// plus developer modes (--ui-demo, --render-demo, --content-sheets DIR,
/// --map NAME [--overview] and --lobby to look at a map or the lobby stage,
/// --save-soak to save in a loop for scripts/crash-trials.sh).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct CommandLine {
    bool headless = false;
    std::string dataDir;
    std::optional<uint32_t> seed;
    std::string map;
    std::string side;
    bool autoplay = false;
    int rounds = 0;
    int64_t frames = 0;
    std::string screenshot;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    std::string summaryJson;
    bool version = false;
    bool help = false;
    bool uiDemo = false;
    bool renderDemo = false;
    std::string contentSheets;
    bool overview = false;  ///< with --map: look at the map from above
    bool lobby = false;     ///< show the lobby stage
    bool saveSoak = false;  ///< save every frame (the crash trials kill the game meanwhile)
};

struct ParseResult {
    bool ok = false;
    CommandLine line;
    /// The problem in one line when !ok.
    std::string error;
};

/// Reads the arguments; an unknown option, a malformed value, an unknown map or
/// options that do not go together fail with the problem in one line.
ParseResult ParseCommandLine(const std::vector<std::string>& args);
/// Checks the files the run will write: makes the data folder and checks that it
/// takes files, and that the folders of the summary and the screenshot exist and
/// take files. Empty when all is well, else the problem in one line.
std::string PrepareCommandLineFiles(const CommandLine& line);
/// The seed of a run: --seed when given, else one from the system's entropy
/// (every launch differs; the log names it so that a run can be replayed).
uint32_t RunSeed(const CommandLine& line);
/// The usage text printed by --help and after a bad argument.
std::string Usage();

}  // namespace game
