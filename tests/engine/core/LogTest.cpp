// The log file stays bounded however much is logged, keeping the previous file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

// The cap, the path and the quiet flag are set through static calls and outlive the test, so all
// three are put back before the checks. A failed ASSERT_TRUE returns at once and would otherwise
// leave them changed for the tests that follow.
TEST(LogFile, IsCappedAndKeepsOnePreviousFile) {
    // The process id in the name keeps test processes running side by side out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("flatface-log-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "log.txt").string();
    // A file left by an older run, already past the cap.
    std::ofstream(path) << std::string(20000, 'x') << "\n";

    engine::Log::SetQuiet(true);
    // The cap has to be in place before SetFile, because opening the 20001 byte leftover is what
    // must trigger the first rotation.
    engine::Log::SetFileCap(8192);
    engine::Log::SetFile(path);
    EXPECT_LE(fs::file_size(path), 8192u) << "an oversized file is rotated when opened";
    // Each line has at least 36 characters before its number, so 3000 of them come to over 100 kB
    // and the 8192 byte cap is crossed many times.
    for (int i = 0; i < 3000; ++i) engine::Log::Errorf("a value that is logged every frame: {0}", i);
    engine::Log::Info(std::string(50000, 'y'));  // one line larger than the cap
    // A short line after the oversized one shows that the log still writes normally afterwards.
    engine::Log::Info("last line");
    engine::Log::SetFile("");
    engine::Log::SetFileCap(engine::Log::kDefaultFileCap);
    engine::Log::SetQuiet(false);

    EXPECT_LE(fs::file_size(path), 8192u);
    ASSERT_TRUE(fs::exists(path + ".1"));
    EXPECT_LE(fs::file_size(path + ".1"), 8192u);
    EXPECT_FALSE(fs::exists(path + ".2"));
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_NE(text.str().find("log: last line\n"), std::string::npos);
    fs::remove_all(dir);
}

namespace {
/// Collects the error lines logged while it lives.
struct ErrorLines {
    std::vector<std::string> lines;
    engine::Log::Listener previous;
    // The listener captures this, so the object must stay where it was built. Two of them must end
    // in reverse order, or the destructor puts back the wrong listener.
    ErrorLines() {
        previous = engine::Log::SetListener([this](engine::Log::Level level, std::string_view line) {
            if (level == engine::Log::Level::Error) lines.emplace_back(line);
        });
    }
    ~ErrorLines() { engine::Log::SetListener(previous); }
};

// This must equal the line of the Fail call in Halve, three lines down. Adding or removing a line
// in between breaks the expected location below.
constexpr int kHalveFailLine = __LINE__ + 3;

int Halve(int v) {
    if (v % 2 != 0) return engine::Log::Fail(-1, "Halve: {0} is odd", v);
    return v / 2;
}
}  // namespace

TEST(LogFail, LogsTheMessageWithItsFileAndLineAndReturnsTheValue) {
    engine::Log::SetQuiet(true);
    ErrorLines log;
    EXPECT_EQ(Halve(8), 4);
    EXPECT_TRUE(log.lines.empty()) << "a check that passes logs nothing";
    EXPECT_EQ(Halve(7), -1) << "the caller gets the value it carries on with";
    // The Failed call must stay on the very next line, since its number is taken from here.
    const std::string voidLine = std::to_string(__LINE__ + 1);
    engine::Log::Failed("Loader: {0} has {1} bad entries", "prefs", 2);
    engine::Log::SetQuiet(false);

    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "Halve: 7 is odd (LogTest.cpp:" + std::to_string(kHalveFailLine) + ")");
    EXPECT_EQ(log.lines[1], "Loader: prefs has 2 bad entries (LogTest.cpp:" + voidLine + ")");
}

// A path below src keeps its directories from there on, another path is cut to its file name, and
// a bare name stays as it is.
TEST(LogFail, NamesASourceFileFromTheSourceRoot) {
    EXPECT_EQ(engine::LogAt("x", "/home/me/flatface/src/engine/core/Log.cpp", 12).Where(), "engine/core/Log.cpp:12");
    EXPECT_EQ(engine::LogAt("x", "/tmp/build/Generated.cpp", 3).Where(), "Generated.cpp:3");
    EXPECT_EQ(engine::LogAt("x", "Bare.cpp", 1).Where(), "Bare.cpp:1");
}

TEST(LogOnce, WritesTheFirstLineOnlyUntilRearmed) {
    engine::Log::SetQuiet(true);
    ErrorLines log;
    engine::LogOnce once, other;
    // The text differs on each pass, yet a single line is expected: the silence belongs to the
    // holder, not to the message.
    for (int frame = 0; frame < 5; ++frame) once.Error("Navigation: agent {0} is off the mesh", frame);
    EXPECT_EQ(once.Fail(7, "never written: {0}", 1), 7) << "a silenced Fail still returns its value";
    other.Error("another object's fault");
    once.Rearm();
    once.Error("Navigation: agent {0} is off the mesh", 9);
    engine::Log::SetQuiet(false);

    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0], "Navigation: agent 0 is off the mesh") << "the first occurrence, not a later one";
    EXPECT_EQ(log.lines[1], "another object's fault") << "each holder logs its own line once";
    EXPECT_EQ(log.lines[2], "Navigation: agent 9 is off the mesh") << "rearmed, it logs the next occurrence";
}
