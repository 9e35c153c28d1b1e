#include <gtest/gtest.h>

#include "game/shell/CommandLine.h"

using game::ParseCommandLine;

TEST(CommandLine, AcceptsEveryDocumentedOption) {
    auto r = ParseCommandLine({"--headless", "--data-dir", "/tmp/x", "--seed", "42", "--map", "Hotel", "--side",
                               "SuperTitan", "--autoplay", "--rounds", "2", "--frames", "300", "--screenshot",
                               "s.png", "--window", "800x600", "--fullscreen", "--summary-json", "o.json"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.line.headless);
    EXPECT_EQ(r.line.dataDir, "/tmp/x");
    EXPECT_EQ(*r.line.seed, 42u);
    EXPECT_EQ(r.line.map, "Hotel");
    EXPECT_EQ(r.line.side, "SuperTitan");
    EXPECT_EQ(r.line.rounds, 2);
    EXPECT_EQ(r.line.frames, 300);
    EXPECT_EQ(r.line.windowWidth, 800);
    EXPECT_EQ(r.line.windowHeight, 600);
    EXPECT_TRUE(r.line.fullscreen);
}

TEST(CommandLine, RejectsUnknownAndMalformedArguments) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--frames"}, {"--frames", "abc"}, {"--frames", "0"}, {"--seed", "-1"},
        {"--side", "Robot"}, {"--window", "800"}, {"--window", "10x10"}, {"--map", "--headless"}, {"stray"},
    };
    for (const auto& args : bad) {
        auto r = ParseCommandLine(args);
        EXPECT_FALSE(r.ok) << args[0];
        EXPECT_FALSE(r.error.empty());
    }
}
