// Settings apply the saved sound and vibration choices to the listener and the haptics switch.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/testing/Harness.h"
#include "engine/audio/Audio.h"
#include "game/data/DataDir.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Saves.h"
#include "game/ui/Settings.h"

using namespace game;

TEST(Settings, AppliesSoundAndVibrationOnCreationAndUpdate) {
    engine::Harness h;
    Saves::Unload();
    PlayerPrefs::Reset();
    SetDataDir(h.DataDir() + "/nested/folder");  // created on the first write
    PlayerPrefs::SetInt("Sounds", 0);
    engine::AudioListener::SetVolume(0.5f);

    engine::GameObject::Create("Settings")->AddComponent<Settings>();
    EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
    EXPECT_TRUE(Settings::HapticsEnabled());
    EXPECT_NE(Settings::Instance(), nullptr);

    Saves::State().Sounds = true;
    Saves::State().Vibro = false;
    Settings::UpdateSettings();
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
    EXPECT_FALSE(Settings::HapticsEnabled());
    EXPECT_TRUE(Saves::Save());
    SetDataDir("");
}
