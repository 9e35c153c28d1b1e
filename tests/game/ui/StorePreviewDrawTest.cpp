// The store's weapon preview drawn in a real window: the weapon's model on the lobby stage,
// seen through the middle of the preview panel. With FLATFACE_TEST_SHOTS=<folder> the frame
// is also written as store-preview.png for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/ImageFile.h"
#include "engine/resources/Resources.h"
#include "engine/render/GlFixture.h"
#include "game/data/Configuration.h"
#include "game/data/DataDir.h"
#include "game/data/PlayerPrefs.h"
#include "game/shell/GameApp.h"
#include "game/ui/Interface.h"
#include "game/ui/menu/StoreWindow.h"

using namespace engine;
using namespace game;

class StorePreviewDraw : public engine::testing::GlTest {};

TEST_F(StorePreviewDraw, TheWeaponsModelShowsThroughThePanel) {
    const std::string previousRoot = Resources::Root();
    Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
    Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
    SetDataDir(harness->DataDir());
    PlayerPrefs::SetInt("gdpr", 1);
    GameApp::Build(CommandLine{});
    for (int i = 0; i < 5; ++i) Frame();
    StoreWindow* store = Interface::Instance()->Windows().Store.Get();
    ASSERT_NE(store, nullptr);
    store->Show(StoreWindow::TabOf(StoreWeaponType::Rifle));
    store->ShowPreview(Configuration::Data().GetStoreWeapon(LootType::Weapon_4));
    // Turned a little from its side view, as after a short drag.
    Transform* root = store->PreviewWeaponRoot();
    ASSERT_EQ(root->ChildCount(), 1);
    root->Rotate(Vector3(0, 1, 0), -25.0f, Transform::Space::World);
    for (int i = 0; i < 3; ++i) Frame();
    const ImageData shot = Frame();
    if (const char* dir = std::getenv("FLATFACE_TEST_SHOTS")) SaveImagePng(shot, std::string(dir) + "/store-preview.png");

    // The same frame without the model: the model covers a good part of the area.
    root->GetGameObject()->SetActive(false);
    Frame();
    const ImageData bare = Frame();
    const ui::Rect area = store->PreviewArea()->ScreenRect();
    int covered = 0, total = 0;
    for (int y = int(area.y); y < int(area.y + area.height); y += 4)
        for (int x = int(area.x); x < int(area.x + area.width); x += 4) {
            const int row = shot.height - 1 - y;
            if (x < 0 || x >= shot.width || row < 0 || row >= shot.height) continue;
            const Color a = shot.GetPixel(x, row), b = bare.GetPixel(x, row);
            covered += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.1f;
            ++total;
        }
    ASSERT_GT(total, 0);
    EXPECT_GT(covered, total / 25) << covered << " of " << total << " points show the model";
    EXPECT_LT(covered, total * 3 / 4) << "the model sits inside the area, the stage around it";
    store->Hide();
    SetDataDir("");
    Resources::SetRoot(previousRoot);
}
