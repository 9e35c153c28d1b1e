// What the renderer keeps and computes without a GPU: shapes, camera maths,
// particles, frame animation, picture files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"

using namespace engine;

// Expected half extents are worked out by hand from the constructor arguments. The capsule asked
// for height 3 must reach only 1.5 from the centre, so its height includes the round caps.
TEST(Primitives, ShapesAreValidClosedAndFaceOutward) {
    struct Case { const char* name; MeshData mesh; Vector3 halfExtents; };
    // The ring counts 12 and 16 divide by four, so a ring that starts on one axis also has
    // vertices on the other. With 10 segments the z extent would fall short of the radius and the
    // bounds checks would fail.
    const Case cases[] = {
        {"box", Primitives::Box({2, 1, 4}), {1, 0.5f, 2}},
        {"cylinder", Primitives::Cylinder(0.5f, 2, 12), {0.5f, 1, 0.5f}},
        {"sphere", Primitives::Sphere(1.5f, 16, 8), {1.5f, 1.5f, 1.5f}},
        {"capsule", Primitives::Capsule(0.5f, 3, 12, 4), {0.5f, 1.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.mesh.IsValid());
        // Fatal on purpose: the loop below indexes normals with vertex indices, so a shorter
        // normal array would be read out of bounds.
        ASSERT_EQ(c.mesh.normals.size(), c.mesh.VertexCount());
        Vector3 mn, mx;
        c.mesh.Bounds(mn, mx);
        EXPECT_NEAR(mx.x, c.halfExtents.x, 1e-4f);
        EXPECT_NEAR(mx.y, c.halfExtents.y, 1e-4f);
        EXPECT_NEAR(mn.z, -c.halfExtents.z, 1e-4f);
        // Every triangle's (b-a)x(c-a) points away from the centre, and so do its normals.
        int inward = 0;
        for (size_t t = 0; t < c.mesh.indices.size(); t += 3) {
            const Vector3 a = c.mesh.positions[c.mesh.indices[t]], b = c.mesh.positions[c.mesh.indices[t + 1]],
                          d = c.mesh.positions[c.mesh.indices[t + 2]];
            // The length of this cross product is twice the triangle's area. A near-zero one has
            // no usable direction, which is why slivers are skipped next.
            const Vector3 n = glm::cross(b - a, d - a);
            if (Vec3::SqrMagnitude(n) < 1e-12f) continue;  // pole slivers
            // Using the centroid as the outward direction works because these shapes are convex
            // and centred on the origin. A hollow or off-centre shape needs another test.
            if (Vec3::Dot(n, (a + b + d) / 3.0f) <= 0) ++inward;
            // A smooth shape's vertex normal differs from the face normal, so only the side it
            // lies on is compared. One bad triangle can count twice.
            if (Vec3::Dot(c.mesh.normals[c.mesh.indices[t]], n) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
    const MeshData plane = Primitives::Plane(4, 2, 3, 2);
    // Three segments along each side give 4 x 4 = 16 vertices and 3 x 3 cells of two triangles, 18
    // in all.
    EXPECT_EQ(plane.VertexCount(), 16u);
    EXPECT_EQ(plane.TriangleCount(), 18u);
    EXPECT_GT(glm::cross(plane.positions[plane.indices[1]] - plane.positions[plane.indices[0]],
                         plane.positions[plane.indices[2]] - plane.positions[plane.indices[0]]).y, 0.0f);
    const MeshData quad = Primitives::Quad(2, 1);
    // The quad faces -Z, towards a camera that looks along +Z at it, while the plane above faces
    // up.
    EXPECT_LT(glm::cross(quad.positions[quad.indices[1]] - quad.positions[quad.indices[0]],
                         quad.positions[quad.indices[2]] - quad.positions[quad.indices[0]]).z, 0.0f);
    // Empty data gives a null mesh rather than an empty one, so callers have to check the result.
    EXPECT_EQ(Mesh::Create(MeshData{}), nullptr);
}

TEST(CameraMath, ProjectsAndCastsRaysLeftHanded) {
    Harness h;
    Screen::width = 1280;
    Screen::height = 720;
    GameObject* o = GameObject::Create("cam");
    o->GetTransform()->SetPosition({1, 2, 3});
    o->GetTransform()->SetRotation(Quat::Euler(0, 90, 0));  // looks along +X
    Camera* cam = o->AddComponent<Camera>();
    // The point is 10 units straight ahead of (1, 2, 3), so it lands on the centre of 1280 x 720.
    // The z result is the distance along the view in world units, not a 0 to 1 depth.
    const Vector3 ahead = cam->WorldToScreenPoint({11, 2, 3});
    EXPECT_NEAR(ahead.x, 640, 1e-2);
    EXPECT_NEAR(ahead.y, 360, 1e-2);
    EXPECT_NEAR(ahead.z, 10, 1e-4);
    // +X right of the view is world -Z here; up stays up.
    const Vector3 right = cam->WorldToScreenPoint({11, 2, 2});
    EXPECT_GT(right.x, 640);
    EXPECT_GT(cam->WorldToScreenPoint({11, 3, 3}).y, 360);
    // The sign of z is how a caller tells that a point is behind the camera; x and y alone do not
    // show it.
    EXPECT_LT(cam->WorldToScreenPoint({-5, 2, 3}).z, 0);  // behind
    // The top edge of the picture is fieldOfView / 2 above the view axis.
    cam->fieldOfView = 90;
    // With 90 degrees the half angle is 45, so 10 units ahead the view reaches 10 units up: y = 2
    // + 10 = 12 lands on 720. Screen y therefore grows upwards from the bottom.
    EXPECT_NEAR(cam->WorldToScreenPoint({11, 12, 3}).y, 720, 1e-2);
    for (Vector2 px : {Vector2(640, 360), Vector2(10, 700), Vector2(1200, 40)}) {
        const Ray r = cam->ScreenPointToRay(px);
        EXPECT_NEAR(Vec3::Magnitude(r.direction), 1.0f, 1e-5f);
        // Every point along a pixel's ray projects back to that pixel, so the distance of 25 is
        // arbitrary. The tolerance is in pixels and absorbs float error.
        const Vector3 back = cam->WorldToScreenPoint(r.GetPoint(25));
        EXPECT_NEAR(back.x, px.x, 0.05f);
        EXPECT_NEAR(back.y, px.y, 0.05f);
    }
    EXPECT_NEAR(Vec3::Dot(cam->ScreenPointToRay({640, 360}).direction, Vec3::Right), 1.0f, 1e-5f);
}

TEST(CameraMath, MainIsTheTaggedEnabledCameraElseTheFirst) {
    Harness h;
    Camera* a = GameObject::Create("a")->AddComponent<Camera>();
    Camera* b = GameObject::Create("b")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), a);
    b->GetGameObject()->SetTag("MainCamera");
    // The tag counts at once, with no step between setting it and asking. Disabling and enabling
    // below are likewise checked without a step.
    EXPECT_EQ(Camera::Main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), a);
    b->SetEnabled(true);  // registers again
    EXPECT_EQ(Camera::Main(), b);
    Destroy(b->GetGameObject());
    h.Step();
    EXPECT_EQ(Camera::Main(), a);
}

// Without drawing nothing walks the renderer's lists: made and destroyed renderers must
// still leave them, or a long headless run keeps every one it ever made.
TEST(RendererLists, MadeAndDestroyedWithoutDrawingDoNotPileUp) {
    Harness h;
    Renderer* renderer = Renderer::Current();
    ASSERT_NE(renderer, nullptr);
    // This one lives through all the rounds, so the lists hold a live entry while the others come
    // and go.
    GameObject::Create("kept")->AddComponent<MeshRenderer>();
    for (int round = 0; round < 50; ++round) {
        std::vector<GameObject*> made;
        for (int i = 0; i < 40; ++i) {
            GameObject* o = GameObject::Create("shot");
            o->AddComponent<MeshRenderer>();
            o->AddComponent<LineRenderer>();
            made.push_back(o);
        }
        h.Step();
        for (GameObject* o : made) Destroy(o);
        h.Step();
    }
    // The rounds make 50 x 40 x 2 = 4000 components. The limit of 400 allows about five rounds of
    // 80 to await removal, but not a list that keeps growing.
    EXPECT_LT(renderer->ListedComponents(), 400u);
}

TEST(Particles, BurstsRatesLifetimeAndStop) {
    Harness h;
    GameObject* o = GameObject::Create("fx");
    o->GetTransform()->SetPosition({0, 10, 0});
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 1.0f;
    ps->rateOverTime = 0;
    ps->bursts = {{0.0f, 10}, {0.5f, 5}};
    ps->startLifetime = {0.8f, 0.8f};
    ps->startSpeed = {0, 0};
    ps->gravityModifier = 1.0f;
    ps->simulationSpace = SimulationSpace::World;
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    // The burst at time 0 is emitted by Play itself, before any step.
    EXPECT_EQ(ps->ParticleCount(), 10);
    h.StepFrames(30, 1.0f / 60.0f);  // 0.5 s: the second burst
    EXPECT_EQ(ps->ParticleCount(), 15);
    // Half a second of free fall is about 1.23 units. The limit asks for only 0.98, which leaves
    // room for the error of stepwise integration.
    EXPECT_LT(ps->Particles()[0].position.y, 10.0f - 0.5f * 9.81f * 0.2f);  // falling
    h.StepFrames(21, 1.0f / 60.0f);  // the first burst has lived its 0.8 s
    // 51 frames are 0.85 s: the first ten have passed their 0.8 s, while the second burst is only
    // about 0.35 s old.
    EXPECT_EQ(ps->ParticleCount(), 5);
    EXPECT_TRUE(ps->IsEmitting());
    h.StepFrames(60, 1.0f / 60.0f);  // the 1 s cycle has ended and does not loop
    EXPECT_FALSE(ps->IsEmitting());
    // At 1.85 s the second burst is gone too, having ended near 0.5 + 0.8 = 1.3 s.
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());

    ps->maxParticles = 7;
    // Emit works on a system that is no longer playing, but maxParticles still caps it.
    ps->Emit(20);
    EXPECT_EQ(ps->ParticleCount(), 7);
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);

    // Rate: 100 per second for 0.5 s, looping.
    ps->loop = true;
    // Play starts a new cycle, so bursts left in place would add to the count. The cap of 7 and
    // the short lifetime would also distort it, hence the two settings below.
    ps->bursts.clear();
    ps->rateOverTime = 100;
    ps->maxParticles = 1000;
    ps->startLifetime = {10, 10};
    ps->Play();
    h.StepFrames(30, 1.0f / 60.0f);
    EXPECT_NEAR(ps->ParticleCount(), 50, 1);
}

TEST(Particles, LocalParticlesFollowTheirObjectWorldOnesStay) {
    Harness h;
    auto make = [](SimulationSpace space) {
        GameObject* o = GameObject::Create("fx");
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 0;
        ps->startSpeed = {0, 0};
        // No speed and no radius put the particle exactly on the origin, so the checks below can
        // compare without a tolerance. It is emitted before the object moves.
        ps->radius = 0;
        ps->startLifetime = {5, 5};
        ps->simulationSpace = space;
        ps->Emit(1);
        return ps;
    };
    ParticleSystem* local = make(SimulationSpace::Local);
    ParticleSystem* world = make(SimulationSpace::World);
    local->GetTransform()->SetPosition({5, 0, 0});
    world->GetTransform()->SetPosition({5, 0, 0});
    h.Step();
    // Local particles are stored relative to their object and need its transform to give a world
    // position; world ones are read directly.
    EXPECT_EQ(local->GetTransform()->TransformPoint(local->Particles()[0].position), Vector3(5, 0, 0));
    EXPECT_EQ(world->Particles()[0].position, Vector3(0, 0, 0));
}

TEST(FrameAnimationTest, FlipsFramesAtItsRateAndStopsWhenNotLooping) {
    Harness h;
    GameObject* o = GameObject::Create("face");
    auto* sr = o->AddComponent<SpriteRenderer>();
    auto* anim = o->AddComponent<FrameAnimation>();
    ImageData px;
    px.width = px.height = 1;
    px.pixels = {1, 2, 3, 255};
    for (int i = 0; i < 3; ++i) anim->frames.push_back(Sprite{Texture::FromImage(px)});
    anim->framesPerSecond = 4;
    struct Step { int frames; int expected; };
    // A frame lasts 15 steps at 4 per second. The single first step puts the samples at 1, 16, 31
    // and 46 steps, just past each change, so rounding at the boundary cannot decide the result.
    for (const Step s : {Step{1, 0}, Step{15, 1}, Step{15, 2}, Step{15, 0}}) {  // 1/60 s each
        h.StepFrames(s.frames);
        EXPECT_EQ(anim->CurrentFrame(), s.expected);
        EXPECT_EQ(sr->sprite.texture, anim->frames[size_t(s.expected)].texture);
    }
    anim->loop = false;
    h.StepFrames(120);
    // Two seconds are eight frame lengths, far past the end: it holds the last frame instead of
    // wrapping.
    EXPECT_EQ(anim->CurrentFrame(), 2);
    EXPECT_FALSE(anim->playing);

    // Atlas frames in pixels from the top-left map to bottom-up uvs.
    ImageData atlas;
    atlas.width = 4;
    atlas.height = 2;
    atlas.pixels.assign(32, 255);
    const Sprite s = Sprite::FromPixels(Texture::FromImage(atlas), 2, 0, 2, 1);
    // Pixels 2 to 4 of 4 give u 0.5 to 1. The top row of 2 gives v from 1 - 1/2 = 0.5 to 1.
    EXPECT_EQ(s.uvMin, Vector2(0.5f, 0.5f));
    EXPECT_EQ(s.uvMax, Vector2(1.0f, 1.0f));
}

TEST(PictureFiles, PngRoundTripAndDamagedFilesGiveEmptyResults) {
    const auto dir = std::filesystem::temp_directory_path() / "flatface-png-test";
    std::filesystem::create_directories(dir);
    ImageData img;
    img.width = 3;
    img.height = 2;
    img.pixels.resize(24);
    // Values run from 0 to 230, so they fit a byte, and the alphas differ, which would expose a
    // save that drops or premultiplies alpha.
    for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = uint8_t(i * 10);
    const std::string good = (dir / "a.png").string(), bad = (dir / "bad.png").string();
    ASSERT_TRUE(SaveImagePng(img, good));
    const ImageData back = LoadImageFile(good);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.pixels, img.pixels);
    {
        std::ofstream f(bad, std::ios::binary);
        // The PNG signature is right and only the data after it is broken, so the loader has to
        // fail while decoding, not just on the file type.
        f << "\x89PNG\r\n\x1a\n garbage";
    }
    Log::SetQuiet(true);
    EXPECT_FALSE(LoadImageFile(bad).IsValid());
    EXPECT_FALSE(LoadImageFile((dir / "missing.png").string()).IsValid());
    EXPECT_EQ(Texture::Load(bad), nullptr);
    EXPECT_EQ(Texture::FromImage(ImageData{}), nullptr);
    EXPECT_FALSE(SaveImagePng(ImageData{}, (dir / "empty.png").string()));
    Log::SetQuiet(false);
    // Headless a texture keeps its size and pixels and has no GL name.
    TexturePtr t = Texture::FromImage(img);
    EXPECT_EQ(t->Width(), 3);
    EXPECT_EQ(t->NativeHandle(), 0u);
    EXPECT_TRUE(t->GetPixels().IsValid());
    std::filesystem::remove_all(dir);
}

TEST(TextureAtlasTest, PacksPicturesWhereTheirSpritesPoint) {
    std::vector<ImageData> pics;
    for (int i = 0; i < 12; ++i) {
        ImageData p;
        // Sizes run from 20 x 40 to 53 x 18, so the packer meets both tall and wide pictures. Red
        // marks the picture, green and blue the pixel, so a misplaced copy shows.
        p.width = 20 + i * 3;
        p.height = 40 - i * 2;
        p.pixels.resize(size_t(p.width) * size_t(p.height) * 4);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) p.SetPixel(x, y, Color::Bytes(i * 20, x, y));
        pics.push_back(p);
    }
    TextureOptions keep;
    keep.readable = true;
    const TextureAtlas atlas = TextureAtlas::Pack(pics, 1024, 2, keep);
    ASSERT_TRUE(atlas.texture);
    ASSERT_EQ(atlas.sprites.size(), pics.size());
    const ImageData& px = atlas.texture->GetPixels();
    for (size_t i = 0; i < pics.size(); ++i) {
        const Sprite& s = atlas.sprites[i];
        EXPECT_EQ(s.texture, atlas.texture);
        // The sprite's top-left texel (uv bottom-up) holds the picture's top-left pixel, and so on.
        const int x0 = int(std::lround(s.uvMin.x * float(px.width)));
        const int y0 = int(std::lround((1.0f - s.uvMax.y) * float(px.height)));
        EXPECT_EQ(int(std::lround((s.uvMax.x - s.uvMin.x) * float(px.width))), pics[i].width);
        // Both opposite corners and one inner pixel are compared; (5, 7) lies inside even the
        // smallest width of 20 and height of 18.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{pics[i].width - 1, pics[i].height - 1}, std::pair{5, 7}})
            EXPECT_EQ(px.GetPixel(x0 + x, y0 + y), pics[i].GetPixel(x, y)) << i;
        for (size_t j = 0; j < i; ++j) {  // no two sprites overlap
            const Sprite& o = atlas.sprites[j];
            // A gap along one axis is enough, and sprites that only share an edge count as apart.
            const bool apart = s.uvMax.x <= o.uvMin.x || o.uvMax.x <= s.uvMin.x || s.uvMax.y <= o.uvMin.y ||
                               o.uvMax.y <= s.uvMin.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    Log::SetQuiet(true);
    // The first picture is already 40 tall, so a limit of 32 cannot hold it. Failure shows as a
    // null texture.
    EXPECT_FALSE(TextureAtlas::Pack(pics, 32).texture);  // too small
    EXPECT_FALSE(TextureAtlas::Pack({ImageData{}}).texture);
    Log::SetQuiet(false);
}
