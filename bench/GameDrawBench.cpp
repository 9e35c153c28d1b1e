// Drawing the real game in a window at 1280x720: a BigCity match played by the
// autoplay bot as a human, past the loading screen, and the main menu over the
// lobby. Budget: 16.7 ms per frame on Mesa llvmpipe with 2 threads
// (LP_NUM_THREADS=2 is set here unless the caller chose another value). Vsync is
// off and the game's frame limiter is bypassed (the harness steps the clock).
// Each frame is timed from one swap to the next; min, median and max go out as
// counters with the draw calls and triangles of the last frame. scalePercent:0 lets
// the render scale choose itself (as the game does); scalePercent:100 holds the
// world at full resolution.
// Needs a display (Xvfb is fine); skipped without one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UI.h"
#include "game/data/Configuration.h"
#include "game/data/DataDir.h"
#include "game/shell/GameApp.h"
#include "game/shell/Interface.h"
#include "game/shell/LoadingWindow.h"

using namespace engine;

namespace {

struct DrawnGame {
    std::unique_ptr<Harness> harness;
    bool ok = false;
};

/// Opens a 1280x720 window without vsync or frame limit and builds the game's scene.
/// The benchmark's argument picks the render scale: 0 automatic, else fixed percent.
DrawnGame OpenGame(benchmark::State& state, const game::CommandLine& cl) {
    DrawnGame g;
    RenderScaleSettings::Reset();
    if (state.range(0) > 0) {
        RenderScaleSettings::mode = RenderScaleMode::Fixed;
        RenderScaleSettings::fixedScale = float(state.range(0)) / 100.0f;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no DISPLAY: drawing benchmarks need a display");
        return g;
    }
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
    Resources::ClearCache();
    game::Configuration::Release();
    game::Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
    game::Configuration::Load();
    HarnessOptions ho;
    ho.headless = false;
    g.harness = std::make_unique<Harness>(ho);
    Platform& platform = g.harness->GetScene().System<Platform>();
    WindowOptions w;
    w.vsync = false;
    w.targetFrameRate = 0;
    if (platform.Open(g.harness->GetEngine(), w) != PlatformStatus::Ok) {
        state.SkipWithError(platform.LastError().c_str());
        return g;
    }
    game::SetDataDir(g.harness->DataDir());
    game::GameApp::Build(cl);
    g.ok = true;
    return g;
}

/// Times frames from swap to swap and reports the spread and the last frame's load.
void TimeFrames(benchmark::State& state, Harness& h) {
    std::vector<double> ms;
    ms.reserve(4096);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        h.Step();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
    }
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["min_ms"] = ms.front();
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    const RenderStats s = Renderer::Stats();
    int uiCalls = 0, uiTriangles = 0;
    if (auto* ui = h.GetScene().FindSystem<ui::UIRenderer>()) {
        uiCalls = ui->LastDrawCalls();
        uiTriangles = ui->LastVertices() / 2;  // quads: 4 vertices, 2 triangles
    }
    state.counters["drawCalls"] = s.drawCalls + uiCalls;
    state.counters["triangles"] = s.triangles + uiTriangles;
    state.counters["worldDrawCalls"] = s.drawCalls;
    state.counters["uiDrawCalls"] = uiCalls;
    state.counters["renderScale"] = s.renderScale;
}

}  // namespace

static void BM_DrawMatchBigCity720p(benchmark::State& state) {
    game::CommandLine cl;
    cl.map = "BigCity";
    cl.side = "Human";
    cl.autoplay = true;
    DrawnGame g = OpenGame(state, cl);
    if (!g.ok) return;
    Harness& h = *g.harness;
    // Past the loading screen and the first frames of the match (uploads, first glyphs).
    for (int i = 0; i < 1200; ++i) {
        h.Step();
        game::Interface* ui = game::Interface::Instance();
        game::LoadingWindow* loading = ui ? ui->Windows().Loading.Get() : nullptr;
        if (ui && ui->GameStatus() == game::StatusOfGame::Game && !(loading && loading->Opened()) && i > 30) break;
    }
    h.StepFrames(60);
    TimeFrames(state, h);
    game::SetDataDir("");
    RenderScaleSettings::Reset();
}
BENCHMARK(BM_DrawMatchBigCity720p)->ArgName("scalePercent")->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

static void BM_DrawMenu720p(benchmark::State& state) {
    DrawnGame g = OpenGame(state, game::CommandLine{});
    if (!g.ok) return;
    g.harness->StepFrames(60);  // the menu and the lobby, uploads done
    TimeFrames(state, *g.harness);
    game::SetDataDir("");
    RenderScaleSettings::Reset();
}
BENCHMARK(BM_DrawMenu720p)->ArgName("scalePercent")->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
