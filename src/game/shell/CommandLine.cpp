/*
 * Turns the argument list into a CommandLine, or into one line of text about the first problem
 * met. The work has two stages: ParseCommandLine looks only at the words and never at the disk,
 * and PrepareCommandLineFiles then makes the data folder and tests the output paths of a parsed
 * line. The parser reports through ParseResult, while the file checks return a message that is
 * empty on success. RunSeed and Usage stand apart and keep no state.
 */
#include "game/shell/CommandLine.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "game/maps/MapKinds.h"

namespace game {
namespace {
// The comparison is exact, so case matters, and a map type outside PlayableMaps is refused even if
// it has a name.
bool IsPlayableMap(const std::string& name) {
    for (MapType m : PlayableMaps)
        if (MapTypeName(m) == name) return true;
    return false;
}

std::string PlayableMapNames() {
    std::string names;
    // The separator goes in front of each name but the first, so two maps A and B give "A, B" with
    // nothing trailing.
    for (MapType m : PlayableMaps) names += (names.empty() ? "" : ", ") + MapTypeName(m);
    return names;
}

// A file can be made in the folder: a real write, since root passes every permission check.
bool CanWriteIn(const std::filesystem::path& folder) {
    // The process id in the name keeps two running copies from colliding on one probe file.
    const std::string probe = (folder / (".flatface-write-probe-" + std::to_string(::getpid()))).string();
    // O_EXCL makes the open fail if the name already exists, so the unlink below can only remove a
    // file made here.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// The folder an output file goes into exists and takes files; empty when so, else the problem.
std::string CheckOutputFile(const char* option, const std::string& file) {
    namespace fs = std::filesystem;
    // The error_code overloads report trouble as false instead of throwing, so a path that cannot
    // be examined ends in a message.
    std::error_code ec;
    if (fs::is_directory(file, ec)) return std::string(option) + " " + file + " is a folder, not a file";
    // A bare "out.json" has no parent path, so the current folder is checked; "runs/out.json"
    // checks "runs".
    const fs::path folder = fs::path(file).has_parent_path() ? fs::path(file).parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return std::string(option) + " " + file + ": no folder " + folder.string();
    if (!CanWriteIn(folder)) return std::string(option) + " " + file + ": cannot write in " + folder.string();
    return {};
}

// Accepts the text only if all of it is one number that fits T. For "12x" the parse stops at the
// x, short of the end, and the result is false although out already holds 12. Leading spaces and a
// plus sign are refused, as is a minus for an unsigned T.
template <typename T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// Without --seed each call draws a new number, so a caller that needs the seed twice must keep the
// first result.
uint32_t RunSeed(const CommandLine& line) {
    if (line.seed) return *line.seed;
    std::random_device entropy;
    return entropy();
}

std::string Usage() {
    return "usage: flatface [--headless] [--data-dir DIR] [--seed N] [--map NAME]\n"
           "                [--side Human|Nextbot|SuperTitan] [--autoplay] [--rounds N]\n"
           "                [--frames N] [--screenshot FILE] [--window WxH] [--fullscreen]\n"
           "                [--summary-json FILE] [--version] [--help]\n"
           "developer modes: [--render-demo] [--ui-demo] [--content-sheets DIR]\n"
           "                 [--map NAME [--overview]] [--lobby]: look at a map or the lobby\n"
           "                 [--save-soak]: save in a loop (for the crash trials)\n"
           "each option at most once; a value may not be empty\n";
}

// Expects the arguments without the program name, which would be refused as an unknown argument.
// The loop judges each option alone; rules between options wait until after it, so their order on
// the line does not matter.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    CommandLine& c = r.line;
    auto fail = [&](std::string msg) {
        r.ok = false;
        r.error = std::move(msg);
        return r;
    };
    // Each option once: a second one would silently win over the first, so it is refused.
    std::set<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option's value: present, not the next option, and not empty (an empty folder or
        // file name would silently fall back to the default, e.g. the real save folder).
        auto value = [&](std::string& out) -> bool {
            // Only a leading "--" marks the next option, so "--seed -5" does pass "-5" on, and
            // ParseNumber then refuses it.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0 || args[i + 1].empty()) return false;
            // Advancing i consumes the value, otherwise the loop would read it again as an
            // argument of its own.
            out = args[++i];
            return true;
        };
        // Both spellings share one entry in the set, so "-h --help" counts as given twice.
        const std::string option = a == "-h" ? "--help" : a;
        if (option.rfind("--", 0) == 0 && !given.insert(option).second)
            return fail(option + " is given twice: give each option once");
        std::string v;
        if (a == "--headless") c.headless = true;
        else if (a == "--autoplay") c.autoplay = true;
        else if (a == "--fullscreen") c.fullscreen = true;
        else if (a == "--version") c.version = true;
        else if (a == "--help" || a == "-h") c.help = true;
        else if (a == "--ui-demo") c.uiDemo = true;
        else if (a == "--render-demo") c.renderDemo = true;
        else if (a == "--overview") c.overview = true;
        else if (a == "--lobby") c.lobby = true;
        else if (a == "--save-soak") c.saveSoak = true;
        else if (a == "--data-dir") { if (!value(c.dataDir)) return fail("--data-dir needs a folder"); }
        else if (a == "--map") { if (!value(c.map)) return fail("--map needs a map name"); }
        else if (a == "--screenshot") { if (!value(c.screenshot)) return fail("--screenshot needs a file"); }
        else if (a == "--summary-json") { if (!value(c.summaryJson)) return fail("--summary-json needs a file"); }
        else if (a == "--content-sheets") { if (!value(c.contentSheets)) return fail("--content-sheets needs a folder"); }
        else if (a == "--side") {
            if (!value(c.side)) return fail("--side needs Human, Nextbot or SuperTitan");
            if (c.side != "Human" && c.side != "Nextbot" && c.side != "SuperTitan")
                return fail("--side must be Human, Nextbot or SuperTitan, not " + c.side);
        } else if (a == "--seed") {
            uint32_t s = 0;
            // Parsed into a local first, so that c.seed is set only by a good value; 0 is a valid
            // seed and differs from none given.
            if (!value(v) || !ParseNumber(v, s)) return fail("--seed needs a whole number");
            c.seed = s;
        } else if (a == "--rounds") {
            // Since 0 is refused here, a rounds value of 0 can only mean that the option was not
            // given.
            if (!value(v) || !ParseNumber(v, c.rounds) || c.rounds < 1) return fail("--rounds needs a number >= 1");
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, c.frames) || c.frames < 1) return fail("--frames needs a number >= 1");
        } else if (a == "--window") {
            // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves
            // "720x2", which ParseNumber refuses. A missing value is folded into npos and so
            // shares the error below. Both limits are inclusive, from 160x120 up to 16384 a side.
            const size_t x = !value(v) ? std::string::npos : v.find('x');
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), c.windowWidth) ||
                !ParseNumber(v.substr(x + 1), c.windowHeight) || c.windowWidth < 160 || c.windowHeight < 120 ||
                c.windowWidth > 16384 || c.windowHeight > 16384)
                return fail("--window needs WIDTHxHEIGHT, e.g. 1280x720");
        } else {
            return fail("unknown argument: " + a);
        }
    }
    if (!c.map.empty() && !IsPlayableMap(c.map))
        return fail("unknown map: " + c.map + " (maps: " + PlayableMapNames() + ")");
    if (!c.side.empty() && c.map.empty()) return fail("--side needs --map (the menu picks the side otherwise)");
    if (c.lobby && !c.map.empty()) return fail("--lobby shows the lobby, not a map: drop --map or --lobby");
    if (c.overview && c.map.empty()) return fail("--overview needs --map");
    r.ok = true;
    return r;
}

std::string PrepareCommandLineFiles(const CommandLine& c) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!c.dataDir.empty()) {
        // Tested before the folder is made, so that a plain file in the way gets its own clear
        // message.
        if (fs::exists(c.dataDir, ec) && !fs::is_directory(c.dataDir, ec))
            return "--data-dir " + c.dataDir + " is a file, not a folder";
        fs::create_directories(c.dataDir, ec);
        // The return value of create_directories is no guide, as it is also false for a folder
        // that already exists; the error code and a second look decide.
        if (ec || !fs::is_directory(c.dataDir, ec))
            return "--data-dir " + c.dataDir + " cannot be made: " + (ec ? ec.message() : "not a folder");
        if (!CanWriteIn(c.dataDir)) return "--data-dir " + c.dataDir + " is not writable";
    }
    // Runs after the data folder is made, so an output file placed directly in a new data folder
    // passes. Folders for output files are not created.
    if (!c.summaryJson.empty())
        if (std::string why = CheckOutputFile("--summary-json", c.summaryJson); !why.empty()) return why;
    if (!c.screenshot.empty())
        if (std::string why = CheckOutputFile("--screenshot", c.screenshot); !why.empty()) return why;
    return {};
}

}  // namespace game
