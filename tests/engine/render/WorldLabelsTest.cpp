// World-space labels (the AI humans' nicknames) hide behind the world's
// scenery even when a later camera (the weapon view) clears the depth.
#include "GlFixture.h"

#include "engine/ui/UI.h"

using namespace engine;
using namespace engine::testing;

TEST_F(GlTest, WorldLabelsHideBehindWallsUnderAWeaponCamera) {
    GameObject* camObject = GameObject::Create("Main");
    camObject->SetTag("MainCamera");
    Camera* world = camObject->AddComponent<Camera>();
    world->clearFlags = CameraClearFlags::SolidColor;
    world->backgroundColor = Color::Black();
    // The weapon view: drawn after, over a cleared depth, showing nothing here.
    Camera* weapon = GameObject::Create("Weapon")->AddComponent<Camera>();
    weapon->depth = 1;
    weapon->clearFlags = CameraClearFlags::Depth;
    weapon->cullingMask = 0;

    auto wallMaterial = Material::Create(Color::Green(), nullptr, false);
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform()->SetPosition({0, 0, 3});
    wall->GetTransform()->SetLocalScale({4, 4, 0.2f});
    auto* r = wall->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Create(Primitives::Box());
    r->SetMaterial(wallMaterial);

    // A red world-space panel behind the wall, facing the camera.
    GameObject* labelObject = GameObject::Create("Label");
    labelObject->GetTransform()->SetPosition({0, 0, 6});
    auto* canvas = labelObject->AddComponent<ui::Canvas>();
    canvas->renderMode = ui::CanvasRenderMode::WorldSpace;
    auto* rt = labelObject->GetComponent<ui::RectTransform>();
    if (!rt) rt = labelObject->AddComponent<ui::RectTransform>();
    rt->sizeDelta = {2, 2};
    auto* img = labelObject->AddComponent<ui::Image>();
    img->color = Color::Red();

    ImageData frame;
    for (int i = 0; i < 3; ++i) frame = Frame();
    ASSERT_TRUE(frame.IsValid());
    const Color c = At(frame, *world, {0, 0, 3});
    EXPECT_GT(c.g, 0.5f) << "the wall covers the label";
    EXPECT_LT(c.r, 0.3f) << "the label must not show through the wall";
}
