// The log file stays bounded however much is logged, keeping the previous file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

TEST(LogFile, IsCappedAndKeepsOnePreviousFile) {
    const fs::path dir = fs::temp_directory_path() / ("flatface-log-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "log.txt").string();
    // A file left by an older run, already past the cap.
    std::ofstream(path) << std::string(20000, 'x') << "\n";

    engine::Log::SetQuiet(true);
    engine::Log::SetFileCap(8192);
    engine::Log::SetFile(path);
    EXPECT_LE(fs::file_size(path), 8192u) << "an oversized file is rotated when opened";
    for (int i = 0; i < 3000; ++i) engine::Log::Errorf("a value that is logged every frame: {0}", i);
    engine::Log::Info(std::string(50000, 'y'));  // one line larger than the cap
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
