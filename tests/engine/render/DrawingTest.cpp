// Drawing checked by the colour of pixels at known places (no golden images).
#include <gtest/gtest.h>

#include "engine/render/GlFixture.h"

using namespace engine;
using engine::testing::GlTest;

namespace {
// Turns a 0..1 channel into a 0..255 step. Adding 0.5 before the cast rounds to the nearest step,
// so 0.5 gives int(128.0) = 128. Values outside 0..1 are not clamped.
int B(float v) { return int(v * 255.0f + 0.5f); }
::testing::AssertionResult Near(const Color& got, const Color& want, int tolerance) {
    // Channels are compared one by one in 8-bit steps, so a tolerance of 3 allows about 0.012 in
    // each. Alpha is left out, which lets callers scale or multiply whole colours without caring
    // what happens to it.
    const int d[3] = {std::abs(B(got.r) - B(want.r)), std::abs(B(got.g) - B(want.g)), std::abs(B(got.b) - B(want.b))};
    if (d[0] <= tolerance && d[1] <= tolerance && d[2] <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << B(got.r) << "," << B(got.g) << "," << B(got.b) << ") want ("
                                         << B(want.r) << "," << B(want.g) << "," << B(want.b) << ")";
}
float Luma(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// The boxes share one unit cube, so size is the full edge length: Vector3(2) at the origin reaches
// from -1 to 1. The static pointer is weak, so it does not keep the mesh alive between tests; when
// the last owner is gone, the next call creates a new one. Assigning through cube keeps a strong
// reference while the box is being built.
GameObject* MakeBox(const Vector3& pos, const Vector3& size, const MaterialPtr& m, int layer = 0) {
    static std::weak_ptr<Mesh> shared;
    MeshPtr cube = shared.lock();
    if (!cube) shared = cube = Mesh::Create(Primitives::Box());
    GameObject* o = GameObject::Create("box");
    o->GetTransform()->SetPosition(pos);
    o->GetTransform()->SetLocalScale(size);
    o->SetLayer(layer);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = cube;
    r->SetMaterial(m);
    return o;
}

// The position is set before LookAt because the direction to the target depends on where the
// camera stands.
Camera* MakeCamera(const Vector3& pos, const Vector3& target) {
    GameObject* o = GameObject::Create("camera");
    o->GetTransform()->SetPosition(pos);
    o->GetTransform()->LookAt(target);
    return o->AddComponent<Camera>();
}
}  // namespace

TEST_F(GlTest, DemoSceneShowsEachElement) {
    const RenderDemoLayout L = BuildRenderDemo(harness->GetScene());
    ImageData img;
    // Every frame overwrites img, so the checks below look at the last of the 30.
    for (int i = 0; i < 30; ++i) img = Frame();
    ASSERT_TRUE(img.IsValid());
    const Camera& cam = *L.camera;
    auto at = [&](const Vector3& p) { return At(img, cam, p); };

    const Color red = at(L.redBox), green = at(L.greenBox), blue = at(L.blueBox);
    // The checks compare channels with a margin rather than exact colours, because the picture is
    // also tinted.
    EXPECT_GT(red.r, red.g + 0.3f);
    EXPECT_GT(green.g, green.r + 0.3f);
    EXPECT_GT(blue.b, blue.r + 0.3f);
    // The checkered floor: neighbouring cells differ clearly.
    EXPECT_GT(std::fabs(Luma(at(L.floorCellA)) - Luma(at(L.floorCellB))), 0.3f);
    // The billboard's object is edge-on to the camera, yet the face covers its whole width.
    const Vector3 right = cam.GetTransform()->Right();
    for (float dx : {-0.45f, 0.0f, 0.45f}) {
        // The samples are offset along the camera's own right axis, so they run across the face as
        // seen on screen; 0.45 to either side lies close to the edges of a face one unit wide.
        const Color face = at(L.billboard + right * dx + Vector3(0, 0.2f, 0));
        EXPECT_GT(face.r, 0.7f) << dx;
        EXPECT_LT(face.b, 0.3f) << dx;
    }
    const Color upright = at(L.uprightBillboard + Vector3(0, 0.2f, 0));
    EXPECT_GT(upright.b, upright.r + 0.4f);
    const Color sparks = at(L.particles), sky = at(L.sky);
    EXPECT_GT(sparks.r, sparks.b + 0.2f);
    const Color line = at(L.lineMiddle);
    EXPECT_GT(line.r, line.g + 0.4f);
    EXPECT_GT(line.b, line.g + 0.4f);
    // The frame is tinted: the sky shows sky colour times the filter.
    EXPECT_TRUE(Near(sky, RenderSettings::Current().skyColor * L.tint, 3));
    EXPECT_GT(Renderer::Stats().drawCalls, 0);
}

TEST_F(GlTest, ColorFilterMultipliesTheWorldPicture) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.8f, 0.6f, 0.4f);
    MakeBox({0, 0, 0}, Vector3(2), Material::Create(Color(0.2f, 0.9f, 0.5f), nullptr, false));
    // The background point must not be hidden by the box. The line from the camera at z = -5 to
    // (0, 3, 5) is at height 3 * 4 / 10 = 1.2 when it reaches z = -1, just above the box's top at
    // 1.
    const Vector3 boxFront{0, 0, -1}, background{0, 3, 5};
    struct Case { Color filter; };
    for (const Case& c : {Case{Color::White()}, Case{Color(1, 0, 0)}, Case{Color(0.5f, 0.5f, 0.5f)}, Case{Color(0.2f, 1, 0.6f)}}) {
        Renderer::SetColorFilter(c.filter);
        const ImageData img = Frame();
        // The filter multiplies each channel, for the meshes and for the clear colour alike. With
        // (0.2, 1, 0.6) the box becomes (0.04, 0.9, 0.3) and the background (0.16, 0.6, 0.24).
        EXPECT_TRUE(Near(At(img, *cam, boxFront), Color(0.2f, 0.9f, 0.5f) * c.filter, 3))
            << c.filter.r << "," << c.filter.g << "," << c.filter.b;
        EXPECT_TRUE(Near(At(img, *cam, background), Color(0.8f, 0.6f, 0.4f) * c.filter, 3));
    }
}

TEST_F(GlTest, CamerasDrawByDepthWithTheirClearFlagsAndLayers) {
    // The world camera sees a red wall; the weapon camera (drawn later, depth cleared,
    // only layer 8) puts a white box over it although the box is behind the wall.
    Camera* world = MakeCamera({0, 0, -5}, {0, 0, 0});
    // The two masks complement each other, so no object is drawn by both cameras.
    world->cullingMask = ~(1u << 8);
    world->clearFlags = CameraClearFlags::SolidColor;
    world->backgroundColor = Color::Black();
    Camera* weapon = MakeCamera({0, 0, -5}, {0, 0, 0});
    weapon->GetGameObject()->SetName("weapon");
    weapon->depth = 1;
    weapon->clearFlags = CameraClearFlags::Depth;
    weapon->cullingMask = 1u << 8;
    weapon->fieldOfView = 40;  // changes on its own without touching the world view
    MakeBox({0, 0, -1}, {4, 4, 0.2f}, Material::Create(Color::Red(), nullptr, false));
    MakeBox({1.0f, 0, 2}, Vector3(0.8f), Material::Create(Color::White(), nullptr, false), 8);
    const ImageData img = Frame();
    // The cameras differ in field of view, so each point has to be projected through the camera
    // that draws it. The line to the white box crosses the wall's front at x = 3.9 / 7, about
    // 0.56, well inside the wall's half width of 2, so without the depth clear the wall would hide
    // it.
    EXPECT_TRUE(Near(At(img, *weapon, {1.0f, 0, 2}), Color::White(), 2));
    EXPECT_TRUE(Near(At(img, *world, {-1.5f, 0, -1.1f}), Color::Red(), 2));
    EXPECT_EQ(Renderer::Stats().cameras, 2);

    // Swapped depths: the world camera clears everything after the weapon drew.
    world->depth = 2;
    const ImageData img2 = Frame();
    // The world camera now draws last. Its solid clear wipes the white box and its mask leaves out
    // layer 8, so the same pixel shows the wall.
    EXPECT_TRUE(Near(At(img2, *weapon, {1.0f, 0, 2}), Color::Red(), 2));
}

TEST_F(GlTest, RepeatedMeshesShareOneDrawAndHiddenOnesAreCulled) {
    Camera* cam = MakeCamera({0, 10, -30}, {0, 0, 0});
    (void)cam;
    // Two materials that differ only in colour still make one instanced draw.
    MaterialPtr m = Material::Create(Color(0.5f, 0.5f, 0.9f)), other = Material::Create(Color(0.9f, 0.5f, 0.2f));
    // The boxes form 10 rows of 20: i % 20 picks the column and the integer division i / 20 the
    // row, so i = 57 lands at x = 7, z = 4. The materials alternate, so a batch that broke at each
    // change of material would give far more than one draw.
    for (int i = 0; i < 200; ++i)
        MakeBox({float(i % 20) - 10.0f, 0, float(i / 20) * 2.0f}, Vector3(0.8f), i % 2 ? m : other);
    for (int i = 0; i < 50; ++i) MakeBox({0, 0, -60.0f - float(i)}, Vector3(0.8f), m);  // behind the camera
    Frame();
    // The image itself is not needed; Frame() is called so that the counters describe this scene.
    // The 200 visible and 50 culled boxes add up to all that were made.
    const RenderStats s = Renderer::Stats();
    EXPECT_EQ(s.visibleMeshRenderers, 200);
    EXPECT_EQ(s.culledMeshRenderers, 50);
    EXPECT_EQ(s.instancedBatches, 1);
    EXPECT_EQ(s.drawCalls, 1);
}

TEST_F(GlTest, OutlineShowsThroughAWallAndMaterialsSwap) {
    Camera* cam = MakeCamera({0, 0, -6}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    MakeBox({0, 0, -2}, {6, 6, 0.2f}, Material::Create(Color(0.3f, 0.3f, 0.3f), nullptr, false));
    GameObject* hidden = MakeBox({0, 0, 1}, Vector3(1), Material::Create(Color::White(), nullptr, false));
    Outline* outline = hidden->AddComponent<Outline>();
    outline->color = Color::Green();
    outline->width = 4;
    // Just outside the hidden box's right edge (x = 0.5 at z = 0.5 is the nearest face).
    const Vector3 edge = cam->WorldToScreenPoint({0.5f, 0, 0.5f});
    ImageData img = Frame();
    // Screen points count y from the bottom and image rows count from the top, hence the flip: in
    // an image 720 high, y = 360 becomes row 359.
    const int y = img.height - 1 - int(edge.y);
    // Two pixels to the right of the edge falls within the outline's width of 4. Eight pixels to
    // the left is inside the box's silhouette, where the outline must not fill and the wall stays
    // visible.
    EXPECT_TRUE(Near(img.GetPixel(int(edge.x) + 2, y), Color::Green(), 2));
    EXPECT_TRUE(Near(img.GetPixel(int(edge.x) - 8, y), Color(0.3f, 0.3f, 0.3f), 2));  // inside: the wall
    outline->SetEnabled(false);
    img = Frame();
    EXPECT_TRUE(Near(img.GetPixel(int(edge.x) + 2, y), Color(0.3f, 0.3f, 0.3f), 2));

    // Swapping a renderer's material list changes what it shows.
    MeshRenderer* wall = FindObjectOfType<MeshRenderer>();
    // The renderer that was found has to be the wall's. New materials on the hidden box would not
    // change the pixel below, because the wall covers it.
    wall->materials = {Material::Create(Color::Blue(), nullptr, false)};
    img = Frame();
    EXPECT_TRUE(Near(img.GetPixel(int(edge.x) - 8, y), Color::Blue(), 2));
}

TEST_F(GlTest, TexturesSampleBottomUpAndCutoutDropsClearPixels) {
    Camera* cam = MakeCamera({0, 0, -3}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    ImageData img;
    img.width = 2;
    img.height = 2;
    // Four pixels of four bytes each; the storage must exist before SetPixel writes to it. Row 0
    // is the top row of the image.
    img.pixels.resize(16);
    img.SetPixel(0, 0, Color::Red());    // top-left
    img.SetPixel(1, 0, Color::Clear());  // top-right: cut out
    img.SetPixel(0, 1, Color::Green());  // bottom-left
    img.SetPixel(1, 1, Color::Blue());   // bottom-right
    GameObject* q = GameObject::Create("quad");
    auto* sr = q->AddComponent<SpriteRenderer>();
    // Point filtering keeps the texels from blending, so each quarter of the sprite shows one
    // exact colour.
    sr->sprite.texture = Texture::FromImage(img, {FilterMode::Point});
    sr->size = {2, 2};
    const ImageData shot = Frame();
    // The sprite is 2 x 2 units around the origin, so each texel covers one unit and the samples
    // at +-0.5 hit the texel centres. The clear texel must let the black background through.
    EXPECT_TRUE(Near(At(shot, *cam, {-0.5f, 0.5f, 0}), Color::Red(), 2));
    EXPECT_TRUE(Near(At(shot, *cam, {0.5f, 0.5f, 0}), Color::Black(), 2));
    EXPECT_TRUE(Near(At(shot, *cam, {-0.5f, -0.5f, 0}), Color::Green(), 2));
    EXPECT_TRUE(Near(At(shot, *cam, {0.5f, -0.5f, 0}), Color::Blue(), 2));
    EXPECT_NE(sr->sprite.texture->NativeHandle(), 0u);
}

TEST_F(GlTest, WithoutCamerasThePictureIsClearedForTheUi) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Red();
    // The red frame comes first so that a picture left over from it would be noticed once the
    // camera is off.
    EXPECT_TRUE(Near(Frame().GetPixel(10, 10), Color::Red(), 1));
    cam->SetEnabled(false);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(Near(Frame().GetPixel(10, 10), Color::Black(), 1));  // both buffers
}

TEST_F(GlTest, LostGraphicsEndsTheRunWithAFailure) {
    platform->FailGraphics("test loss");
    // No frame is stepped in between: the failure, the quit request and the loss of graphics must
    // all be in place as soon as FailGraphics returns.
    EXPECT_TRUE(platform->Failed());
    EXPECT_TRUE(harness->GetEngine().QuitRequested());
    EXPECT_FALSE(Platform::HasGraphics());
    EXPECT_EQ(platform->LastError(), "test loss");
}

TEST_F(GlTest, LightAmbientAndFogFollowRenderSettings) {
    Camera* cam = MakeCamera({0, 3, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    RenderSettings& rs = RenderSettings::Current();
    // The light shines straight down, so the top face gets all of it and the upright front face
    // none.
    rs.lightDirection = {0, -1, 0};
    rs.lightColor = Color::White();
    rs.lightIntensity = 0.5f;
    rs.ambientLight = Color(0.3f, 0.3f, 0.3f);
    const Color base(1.0f, 0.5f, 0.25f);
    MaterialPtr m = Material::Create(base);
    MakeBox({0, 0, 0}, Vector3(2), m);
    const Vector3 top{0, 1, 0}, front{0, -0.5f, -1};
    ImageData img = Frame();
    // On top, ambient 0.3 plus light 0.5 gives 0.8, so the base colour turns into (0.8, 0.4, 0.2).
    // The front keeps the ambient 0.3 alone.
    EXPECT_TRUE(Near(At(img, *cam, top), base * 0.8f, 3));
    EXPECT_TRUE(Near(At(img, *cam, front), base * 0.3f, 3));

    rs.fog = true;
    // The top's centre is about 5.4 units from the camera, far past fogEnd = 1, so the fog colour
    // replaces the surface colour completely.
    rs.fogStart = 0.0f;
    rs.fogEnd = 1.0f;
    rs.fogColor = Color(0.2f, 0.4f, 0.6f);
    img = Frame();
    EXPECT_TRUE(Near(At(img, *cam, top), rs.fogColor, 3));
    // A material can opt out of fog while the scene setting stays on, which brings back the lit
    // colour from before.
    m->fog = false;
    img = Frame();
    EXPECT_TRUE(Near(At(img, *cam, top), base * 0.8f, 3));
}

// An overlay camera clears depth only where its meshes are: they still draw over
// nearer scenery, and the rest of the picture keeps the world camera's.
TEST_F(GlTest, OverlayCameraDrawsOverTheWorldWhereItsMeshesAre) {
    GameObject* camObject = GameObject::Create("Main");
    camObject->SetTag("MainCamera");
    Camera* world = camObject->AddComponent<Camera>();
    world->clearFlags = CameraClearFlags::SolidColor;
    world->backgroundColor = Color::Black();
    world->cullingMask = 1u;
    GameObject* overlayObject = GameObject::Create("Overlay");
    Camera* overlay = overlayObject->AddComponent<Camera>();
    overlay->depth = 1;
    overlay->clearFlags = CameraClearFlags::Depth;
    // The world camera draws layer 0 alone and the overlay layer 8 alone, so the red box can reach
    // the picture only through the overlay.
    overlay->cullingMask = 1u << 8;

    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform()->SetPosition({0, 0, 3});
    wall->GetTransform()->SetLocalScale({20, 20, 0.2f});
    auto* w = wall->AddComponent<MeshRenderer>();
    w->mesh = Mesh::Create(Primitives::Box());
    w->SetMaterial(Material::Create(Color::Green(), nullptr, false));
    // Behind the wall in depth, but drawn by the overlay camera.
    GameObject* box = GameObject::Create("Box");
    box->SetLayer(8);
    box->GetTransform()->SetPosition({1, 0, 6});
    auto* b = box->AddComponent<MeshRenderer>();
    b->mesh = Mesh::Create(Primitives::Box());
    b->SetMaterial(Material::Create(Color::Red(), nullptr, false));

    ImageData frame;
    for (int i = 0; i < 2; ++i) frame = Frame();
    ASSERT_TRUE(frame.IsValid());
    // Neither camera is moved or turned, so the world camera's projection also finds the overlay's
    // box. The wall's front is at z = 2.9, where the line to the box is at x = 0.48, so the wall
    // lies in front of it there.
    const Color onBox = At(frame, *world, {1, 0, 6});
    EXPECT_GT(onBox.r, 0.5f) << "the overlay's box shows over the wall";
    EXPECT_LT(onBox.g, 0.3f);
    // This point is left of the centre, away from the box at x = 0.5 to 1.5, so it shows whether
    // the overlay camera left the rest of the picture alone.
    const Color elsewhere = At(frame, *world, {-1.5f, 0.8f, 3});
    EXPECT_GT(elsewhere.g, 0.5f) << "the wall elsewhere";
}
