/*
 * Tests the command line on two levels: ParseCommandLine called directly with argument lists, and
 * the built program started through the shell. The parser tests look at the returned fields and
 * error text. The program tests see just what a user would: exit status, printed output, and the
 * log and preferences left in the data folder. Each works in temporary folders named after the
 * process id, so runs side by side do not share files, and removes them at the end.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "game/shell/CommandLine.h"

using game::ParseCommandLine;

TEST(CommandLine, AcceptsEveryDocumentedOption) {
    auto r = ParseCommandLine({"--headless", "--data-dir", "/tmp/x", "--seed", "42", "--map", "Hotel", "--side",
                               "SuperTitan", "--autoplay", "--rounds", "2", "--frames", "300", "--screenshot",
                               "s.png", "--window", "800x600", "--fullscreen", "--summary-json", "o.json"});
    // A failed parse ends the test here, because the seed is dereferenced below and may be unset
    // then.
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.line.headless);
    EXPECT_EQ(r.line.dataDir, "/tmp/x");
    EXPECT_EQ(*r.line.seed, 42u);
    EXPECT_EQ(r.line.map, "Hotel");
    EXPECT_EQ(r.line.side, "SuperTitan");
    EXPECT_EQ(r.line.rounds, 2);
    EXPECT_EQ(r.line.frames, 300);
    // One argument fills two fields: "800x600" is split at the x into width 800 and height 600.
    EXPECT_EQ(r.line.windowWidth, 800);
    EXPECT_EQ(r.line.windowHeight, 600);
    EXPECT_TRUE(r.line.fullscreen);
}

TEST(CommandLine, RejectsUnknownAndMalformedArguments) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--frames"}, {"--frames", "abc"}, {"--frames", "0"}, {"--seed", "-1"},
        {"--side", "Robot"}, {"--window", "800"}, {"--window", "10x10"}, {"--map", "--headless"}, {"stray"},
        // An empty value would fall back to the default (the real save folder, the menu) unseen.
        {"--data-dir", ""}, {"--map", ""}, {"--summary-json", ""}, {"--screenshot", ""}, {"--side", ""},
        {"--content-sheets", ""}, {"--seed", ""},
        // The same option twice: which one counts would be a guess.
        {"--headless", "--headless"}, {"--data-dir", "/tmp/a", "--data-dir", "/tmp/b"},
        {"--seed", "1", "--map", "Hotel", "--seed", "1"}, {"-h", "--help"},
    };
    for (const auto& args : bad) {
        auto r = ParseCommandLine(args);
        // The index 1 % size keeps the message in bounds: a lone argument gives 1 % 1 = 0 and is
        // printed twice, a longer list gives 1 and shows its second argument.
        EXPECT_FALSE(r.ok) << args[0] << " " << args[1 % args.size()];
        EXPECT_FALSE(r.error.empty());
        // The program test further down counts exactly one newline on stderr, so the parser's
        // message must not contain one itself.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
    EXPECT_EQ(ParseCommandLine({"--data-dir", ""}).error, "--data-dir needs a folder");
    // Both values are valid alone, so the refusal comes from the repetition, and the message has
    // to name the repeated option.
    EXPECT_EQ(ParseCommandLine({"--frames", "2", "--frames", "3"}).error, "--frames is given twice: give each option once");
}

// Map names must match exactly, including case: "bigcity" and the number "2" are refused. The last
// two lists hold options that are known but wrong in that company: --lobby beside a map, and
// --overview without one.
TEST(CommandLine, RejectsUnknownMapsAndOptionsThatDoNotGoTogether) {
    const std::vector<std::vector<std::string>> bad = {
        {"--map", "Nowhere"}, {"--map", "None"}, {"--map", "bigcity"}, {"--map", "2"}, {"--map", "Lobby"},
        {"--side", "Human"}, {"--lobby", "--map", "Hotel"}, {"--overview"},
    };
    for (const auto& args : bad) {
        auto r = ParseCommandLine(args);
        EXPECT_FALSE(r.ok) << args[0] << " " << args[1 % args.size()];
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
    // The counterparts of the refusals above: the same options pass in a valid combination, which
    // shows that the combination was refused and not the option.
    EXPECT_TRUE(ParseCommandLine({"--map", "BigCity_Mission", "--side", "Nextbot"}).ok);
    EXPECT_TRUE(ParseCommandLine({"--map", "Hotel", "--overview"}).ok);
    EXPECT_TRUE(ParseCommandLine({"--lobby"}).ok);
}

namespace {

struct ProgramRun {
    // Stays -1 unless the status reports a normal exit, so an abnormal end cannot pass for the
    // expected 0 or 2.
    int code = -1;
    std::string err;
};

// Runs the built program with the arguments (each quoted) and reads its exit code and stderr.
ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& scratch) {
    // The assignment in front of the command sets the variable for this one process and selects
    // OpenAL Soft's null output, so no sound device is needed. Single quotes keep spaces and empty
    // arguments whole, which the case with an empty --data-dir relies on; an argument must not
    // contain a single quote itself.
    std::string command = std::string("ALSOFT_DRIVERS=null '") + FLATFACE_BINARY_DIR + "/flatface'";
    for (const std::string& a : args) command += " '" + a + "'";
    // The scratch folder must exist already, since the shell opens this file before the program
    // starts. Each run truncates it, so the text read back belongs to this run alone.
    const std::string errFile = scratch + "/stderr.txt";
    command += " >/dev/null 2>'" + errFile + "'";
    ProgramRun run;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked before it is
    // compared with 2.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

}  // namespace

// Every usage error of the program: one line on stderr, exit code 2, before anything starts.
TEST(CommandLine, ProgramRefusesUsageErrorsWithOneLineAndExitTwo) {
    namespace fs = std::filesystem;
    const fs::path scratch = fs::temp_directory_path() / ("flatface-cli-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    // A regular file serves as an unusable data folder in two ways: as the folder itself, and as
    // the parent of one. A folder under /proc cannot be created even by root.
    const std::string aFile = (scratch / "a-file").string();
    std::ofstream(aFile) << "x";
    const std::vector<std::vector<std::string>> cases = {
        {"--map", "Nowhere"},
        {"--map", "None"},
        {"--map", "bigcity"},
        {"--map", "2"},
        {"--side", "Human"},
        {"--lobby", "--map", "Hotel"},
        {"--frames", "zero"},
        {"--data-dir", aFile},
        {"--data-dir", aFile + "/under"},
        {"--data-dir", "/proc/flatface-data"},
        {"--summary-json", (scratch / "missing" / "s.json").string()},
        {"--summary-json", scratch.string()},
        {"--data-dir", ""},
        {"--frames", "2"},  // a second --frames
    };
    for (const auto& c : cases) {
        // Each case is added to a valid short run, so a wrongly accepted argument ends after a
        // frame or so instead of leaving the game open. It also turns the last case into a
        // repeated --frames.
        std::vector<std::string> args = {"--headless", "--frames", "1"};
        args.insert(args.end(), c.begin(), c.end());
        const ProgramRun run = RunProgram(args, scratch.string());
        EXPECT_EQ(run.code, 2) << c[0] << " " << c[1 % c.size()] << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // The control run: the same options with usable paths must exit with 0, so the refusals above
    // are not caused by the environment. The test does not create this data folder, so a folder
    // that does not exist yet has to be accepted.
    const std::string dataDir = (scratch / "data").string();
    const ProgramRun good = RunProgram({"--headless", "--frames", "1", "--data-dir", dataDir, "--summary-json",
                                        (scratch / "s.json").string()},
                                       scratch.string());
    EXPECT_EQ(good.code, 0) << good.err;
    fs::remove_all(scratch);
}

namespace {
/// Runs the game headless for a few frames in a fresh folder; its log and the player name it chose.
std::pair<std::string, std::string> LaunchOnce(const std::string& dir, const std::string& extra) {
    // An old prefs.json would hold an earlier player name; an empty start makes the program choose
    // a new one.
    std::filesystem::remove_all(dir);
    // Unlike the folder, extra is left unquoted, so "--seed 42" reaches the program as two
    // arguments.
    const std::string cmd = "ALSOFT_DRIVERS=null '" + std::string(FLATFACE_BINARY_DIR) +
                            "/flatface' --headless --frames 3 --data-dir '" + dir + "' " + extra + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::stringstream log, prefs;
    log << std::ifstream(dir + "/log.txt").rdbuf();
    prefs << std::ifstream(dir + "/prefs.json").rdbuf();
    // With exceptions turned off, a missing or damaged file parses to a discarded value, which is
    // not an object, and the name comes back empty.
    const auto doc = nlohmann::json::parse(prefs.str(), nullptr, false);
    std::string name = doc.is_object() ? doc["strings"].value("PlayerName", "") : "";
    return {log.str(), name};
}

// Returns the text between "Seed " and the next space: in "Seed 123 x" the value starts at 5, the
// space is at 8, and 8 - 5 gives three characters. Without a later space the count is huge and
// substr stops at the end of the log.
std::string SeedIn(const std::string& log) {
    const auto at = log.find("Seed ");
    if (at == std::string::npos) return {};
    return log.substr(at + 5, log.find(' ', at + 5) - at - 5);
}
}  // namespace

TEST(CommandLine, WithoutASeedEachLaunchDrawsOneAndLogsIt) {
    const std::string base = std::filesystem::temp_directory_path().string() + "/flatface-seed-" +
                             std::to_string(::getpid());
    const auto [logA, nameA] = LaunchOnce(base + "-a", "");
    const auto [logB, nameB] = LaunchOnce(base + "-b", "");
    const std::string seedA = SeedIn(logA), seedB = SeedIn(logB);
    ASSERT_FALSE(seedA.empty()) << logA;
    ASSERT_FALSE(seedB.empty()) << logB;
    EXPECT_NE(seedA, seedB);
    // Two empty names would compare equal below and prove nothing about the replay.
    ASSERT_FALSE(nameA.empty());
    // The logged seed replays the run: the same new player name.
    const auto [logC, nameC] = LaunchOnce(base + "-c", "--seed " + seedA);
    EXPECT_EQ(SeedIn(logC), seedA);
    EXPECT_EQ(nameC, nameA);
    for (const char* s : {"-a", "-b", "-c"}) std::filesystem::remove_all(base + s);
    EXPECT_EQ(RunSeed(ParseCommandLine({"--seed", "77"}).line), 77u);
}

// A build anywhere: the program finds everything it reads in the assets/ folder beside itself,
// started from a working folder that has none. It runs here from a folder of its own that holds
// only the program and that assets/ folder, as a build outside the checkout does.
TEST(CommandLine, TheProgramFindsItsDataBesideItselfFromAnyWorkingFolder) {
    namespace fs = std::filesystem;
    const fs::path scratch = fs::temp_directory_path() / ("flatface-own-folder-" + std::to_string(::getpid()));
    // Leftovers of an earlier process with the same id would make copy_file fail, as it does not
    // overwrite by default.
    fs::remove_all(scratch);
    fs::create_directories(scratch / "bin");
    // The program is a real copy, because a link could resolve back to the build folder. The
    // assets are only read, so a link is enough for them.
    fs::copy_file(fs::path(FLATFACE_BINARY_DIR) / "flatface", scratch / "bin" / "flatface");
    fs::create_directory_symlink(fs::path(FLATFACE_BINARY_DIR) / "assets", scratch / "bin" / "assets");
    const fs::path data = scratch / "data";
    // A match with computer humans and the player's weapons reads the configuration, the weapons'
    // tunables and the animators.
    const std::string cmd = "cd / && ALSOFT_DRIVERS=null '" + (scratch / "bin" / "flatface").string() +
                            "' --headless --map Hotel --side Nextbot --frames 30 --data-dir '" + data.string() +
                            "' >'" + (scratch / "out.txt").string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::stringstream out;
    out << std::ifstream(scratch / "out.txt").rdbuf();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out.str();
    // The exit code alone would miss a problem the program logs and then survives, so the combined
    // output is searched as well.
    EXPECT_EQ(out.str().find("error: "), std::string::npos) << out.str();
    fs::remove_all(scratch);
}
