// The pause overlay drawn over a match in a real window: a dark veil over the world and the
// HUD, with its title and buttons in the middle. With FLATFACE_TEST_SHOTS=<folder> the frame is
// also written as pause-overlay.png for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/GlFixture.h"
#include "engine/render/ImageFile.h"
#include "engine/resources/Resources.h"
#include "game/data/Configuration.h"
#include "game/shell/DirectMatch.h"
#include "game/ui/Interface.h"
#include "game/ui/match/PauseWindow.h"

using namespace engine;
using namespace game;

class PauseWindowDraw : public engine::testing::GlTest {};

TEST_F(PauseWindowDraw, VeilsTheMatchWithItsButtons) {
    const std::string previousRoot = Resources::Root();
    Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
    Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
    ASSERT_TRUE(Configuration::Load());
    ASSERT_NE(StartDirectMatch(MapType::Sandbox, PlayerType::Human), nullptr);
    for (int i = 0; i < 10; ++i) Frame();
    // The window's focus may come and go under a bare X server (a lost focus pauses): the match
    // is drawn running first, then the overlay is opened directly (its keys are tested with the
    // HUD's touch tests).
    PauseWindow* pause = Interface::Instance()->Windows().Pause.Get();
    ASSERT_NE(pause, nullptr);
    if (pause->Opened()) pause->Hide();
    Frame();
    const ImageData playing = Frame();
    pause->Show();
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_TRUE(pause->Opened());
    const ImageData shot = Frame();
    if (const char* dir = std::getenv("FLATFACE_TEST_SHOTS")) SaveImagePng(shot, std::string(dir) + "/pause-overlay.png");

    // Over the left third (sky and ground while playing, clear of the buttons) the veil darkens
    // the picture. Averaged over many points: a pickup bobbing through one point between the two
    // frames must not decide it.
    auto brightness = [](const ImageData& img) {
        float sum = 0.0f;
        int n = 0;
        for (int y = img.height / 6; y < img.height - 20; y += 20)
            for (int x = 20; x < img.width / 3; x += 20) {
                const Color c = img.GetPixel(x, y);
                sum += c.r + c.g + c.b;
                ++n;
            }
        return sum / float(n);
    };
    EXPECT_LT(brightness(shot), brightness(playing) * 0.5f) << "the veil covers the match";
    // The resume button in the middle keeps its green.
    const Color resume = shot.GetPixel(shot.width / 2 - shot.width / 10, shot.height / 2 - shot.height / 20);
    EXPECT_GT(resume.g, resume.r) << "the Resume button";
    Time::timeScale = 1.0f;
    Resources::SetRoot(previousRoot);
}
