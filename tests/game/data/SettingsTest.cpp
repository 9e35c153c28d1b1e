// Settings apply the saved sound and vibration choices through their hooks.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/Harness.h"
#include "game/data/DataDir.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Saves.h"
#include "game/shell/Settings.h"

using namespace game;

TEST(Settings, AppliesSoundAndVibrationOnCreationAndUpdate) {
    engine::Harness h;
    Saves::Unload();
    PlayerPrefs::Reset();
    SetDataDir(h.DataDir() + "/nested/folder");  // created on the first write
    PlayerPrefs::SetInt("Sounds", 0);
    float volume = -1;
    bool haptics = false;
    Settings::SetListenerVolume = [&](float v) { volume = v; };
    Settings::SetHapticsEnabled = [&](bool on) { haptics = on; };

    engine::GameObject::Create("Settings")->AddComponent<Settings>();
    EXPECT_EQ(volume, 0.0f);
    EXPECT_TRUE(haptics);
    EXPECT_NE(Settings::Instance(), nullptr);

    Saves::Sounds = true;
    Saves::Vibro = false;
    Settings::UpdateSettings();
    EXPECT_EQ(volume, 1.0f);
    EXPECT_FALSE(haptics);
    EXPECT_TRUE(Saves::Save());

    Settings::SetListenerVolume = nullptr;
    Settings::SetHapticsEnabled = nullptr;
    Settings::UpdateSettings();  // without hooks the choice is only remembered
    SetDataDir("");
}
