// Drawing a busy scene at 1280x720: 2,000 boxes, 100 billboards, 500 particles
// and a floor. Budget: 16.7 ms per frame on Mesa llvmpipe with 2 threads
// (LP_NUM_THREADS=2 is set here unless the caller chose another value).
// Needs a display (Xvfb is fine); skipped without one.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/render/Render.h"

using namespace engine;

namespace {
// Fills the current scene and uploads nothing itself. BM_RenderBusyScene720p calls it once the
// harness is alive and the window is open, and it keeps no pointers to what it makes.
void BuildBusyScene() {
    GameObject* camObj = GameObject::Create("camera");
    camObj->SetTag("MainCamera");
    camObj->GetTransform()->SetPosition({0, 14, -34});
    camObj->GetTransform()->LookAt({0, 0, 10});
    camObj->AddComponent<Camera>()->farClipPlane = 300;

    GameObject* floor = GameObject::Create("floor");
    auto* fr = floor->AddComponent<MeshRenderer>();
    fr->mesh = Mesh::Create(Primitives::Plane(120, 120, 1, 60));
    fr->SetMaterial(Material::Create(Color(0.6f, 0.6f, 0.55f)));

    MeshPtr cube = Mesh::Create(Primitives::Box());
    const MaterialPtr mats[4] = {Material::Create(Color(0.9f, 0.2f, 0.2f)), Material::Create(Color(0.2f, 0.8f, 0.3f)),
                                 Material::Create(Color(0.2f, 0.4f, 0.9f)), Material::Create(Color(0.9f, 0.8f, 0.2f))};
    for (int i = 0; i < 2000; ++i) {
        GameObject* o = GameObject::Create("box");
        // Columns run along x, three layers stack in y, and each block of 150 boxes moves 4 m back
        // in z. Box 1234 is column 34, layer 24 % 3 = 0 and row 8, so it stands at (14.4, 0.5,
        // 32). The last row, from box 1950, has a single layer.
        o->GetTransform()->SetPosition({float(i % 50) * 1.6f - 40.0f, 0.5f + float((i / 50) % 3), float(i / 150) * 4.0f});
        // 37 shares no factor with 360, so yaw angles repeat only after 360 boxes.
        o->GetTransform()->SetRotation(Quat::Euler(0, float(i * 37 % 360), 0));
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = cube;
        // One cube mesh and four materials are shared by all the boxes, and neighbours in a row
        // differ in material.
        r->SetMaterial(mats[i % 4]);
    }

    ImageData face;
    face.width = face.height = 32;
    face.pixels.assign(32 * 32 * 4, 255);
    TexturePtr faceTex = Texture::FromImage(face);
    for (int i = 0; i < 100; ++i) {
        GameObject* o = GameObject::Create("billboard");
        // Five rows of twenty: x runs from -38 to 38, z from 0 to 40.
        o->GetTransform()->SetPosition({float(i % 20) * 4.0f - 38.0f, 5.0f, float(i / 20) * 10.0f});
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sprite.texture = faceTex;
        s->size = {2, 2};
        s->billboard = BillboardMode::Full;
    }

    GameObject* fx = GameObject::Create("particles");
    fx->GetTransform()->SetPosition({0, 6, 10});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // The burst of 500 below fills the system at once. After that, 250 a second living 2 s each
    // sustains the same 500.
    ps->maxParticles = 500;
    ps->rateOverTime = 250;
    ps->startLifetime = {2, 2};
    ps->startSize = {0.3f, 0.6f};
    ps->shape = ParticleShape::Sphere;
    ps->radius = 6;
    ps->startSpeed = {0.2f, 1.0f};
    ps->simulationSpace = SimulationSpace::World;
    ps->Emit(500);
}
}  // namespace

static void BM_RenderBusyScene720p(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no DISPLAY: drawing benchmarks need a display");
        return;
    }
    // The last argument 0 keeps a value the caller already set. This has to precede Open so the
    // variable is in place when the driver starts.
    setenv("LP_NUM_THREADS", "2", 0);
    HarnessOptions ho;
    ho.headless = false;
    Harness h(ho);
    Platform& platform = h.GetScene().System<Platform>();
    WindowOptions w;
    // Waiting for the display's refresh would hide the real cost of a frame.
    w.vsync = false;
    w.targetFrameRate = 0;
    if (platform.Open(h.GetEngine(), w) != PlatformStatus::Ok) {
        state.SkipWithError(platform.LastError().c_str());
        return;
    }
    BuildBusyScene();
    h.StepFrames(10);  // uploads, warm caches
    for (auto _ : state) h.Step();
    // Read once after the timed loop. The counters are reported as they stand, not divided by the
    // iteration count.
    const RenderStats s = Renderer::Stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["visibleMeshes"] = s.visibleMeshRenderers;
    state.counters["particles"] = s.particles;
    state.counters["sprites"] = s.sprites;
    state.counters["triangles"] = s.triangles;
}
// At the 16.7 ms budget, 3 s is about 180 frames.
BENCHMARK(BM_RenderBusyScene720p)->Unit(benchmark::kMillisecond)->MinTime(3.0);
