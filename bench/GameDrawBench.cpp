// Drawing the real game in a window at 1280x720: a BigCity match played by the
// autoplay bot as a human, past the loading screen, and the main menu over the
// lobby. Budget: 16.7 ms per frame on Mesa llvmpipe with 2 threads
// (LP_NUM_THREADS=2 is set here unless the caller chose another value). Vsync is
// off and the game's frame limiter is bypassed (the harness steps the clock).
// Each frame is timed from one swap to the next; min, p50, p99 and max go out as
// counters with the draw calls and triangles of the last frame (cpu_ms: every thread's CPU
// a frame, the rasterizer's included). scalePercent:0 lets
// the render scale choose itself (as the game does); scalePercent:N holds the world
// at N percent of the window (set after the game has applied its saved graphics
// quality, and checked against the size of the target the world was drawn into).
// The floor, BM_FloorTexturedQuad720p, is what any frame costs on this rasterizer:
// quads:0 an empty frame (clear and swap), quads:1 one opaque full-window textured
// quad; scripts/bench.sh holds the drawn frames to multiples of it.
// Needs a display (Xvfb is fine); skipped without one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <GLES3/gl3.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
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
#include "game/ui/Interface.h"
#include "game/ui/LoadingWindow.h"

using namespace engine;

namespace {

struct DrawnGame {
    std::unique_ptr<Harness> harness;
    bool ok = false;
};

/// The render scale the benchmark's argument asks for: 0 automatic, else fixed percent.
/// Applied after the game is built: its settings set the scale from the saved quality.
void ApplyScaleArgument(const benchmark::State& state) {
    RenderScaleSettings::Reset();
    if (state.range(0) > 0) {
        RenderScaleSettings::mode = RenderScaleMode::Fixed;
        RenderScaleSettings::fixedScale = float(state.range(0)) / 100.0f;
    }
}

/// Opens a 1280x720 window without vsync or frame limit (the caller's harness).
bool OpenWindow(benchmark::State& state, Harness& h) {
    Platform& platform = h.GetScene().System<Platform>();
    WindowOptions w;
    w.vsync = false;
    w.targetFrameRate = 0;
    if (platform.Open(h.GetEngine(), w) != PlatformStatus::Ok) {
        state.SkipWithError(platform.LastError().c_str());
        return false;
    }
    return true;
}

/// Opens the window and builds the game's scene at the render scale the argument asks for.
DrawnGame OpenGame(benchmark::State& state, const game::CommandLine& cl) {
    DrawnGame g;
    RenderScaleSettings::Reset();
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
    if (!OpenWindow(state, *g.harness)) return g;
    game::SetDataDir(g.harness->DataDir());
    game::GameApp::Build(cl);
    ApplyScaleArgument(state);
    g.ok = true;
    return g;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/// Times frames from swap to swap and reports their spread.
void TimeSteps(benchmark::State& state, Harness& h) {
    std::vector<double> ms;
    ms.reserve(4096);
    const double cpu0 = ProcessCpuSeconds();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        h.Step();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
    }
    if (ms.empty()) return;
    // Every thread's CPU (the rasterizer's threads included): steadier than the wall clock on a busy machine.
    state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpu0) * 1000.0 / double(ms.size());
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    state.counters["min_ms"] = ms.front();
    state.counters["median_ms"] = at(0.5);
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
}

/// Times the game's frames and reports the last frame's load. A fixed scale that
/// the world was not drawn at is an error: the figure would be of another picture.
void TimeFrames(benchmark::State& state, Harness& h) {
    TimeSteps(state, h);
    const RenderStats s = Renderer::Stats();
    if (state.range(0) > 0) {
        const float asked = float(state.range(0)) / 100.0f;
        const int w = std::max(1, int(std::lround(float(Screen::width) * asked)));
        const int ht = std::max(1, int(std::lround(float(Screen::height) * asked)));
        if (s.targetWidth != w || s.targetHeight != ht) {
            const std::string why = "world drawn at " + std::to_string(s.targetWidth) + "x" +
                                    std::to_string(s.targetHeight) + ", asked " + std::to_string(w) + "x" +
                                    std::to_string(ht);
            state.SkipWithError(why.c_str());
            return;
        }
    }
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

/// Draws one opaque textured quad over the whole window after the world renderer's
/// clear: texture fetch, no blend, no depth. Runs where the UI would.
class FloorQuad final : public SceneSystem {
public:
    ~FloorQuad() override {
        if (_program) glDeleteProgram(_program);
        if (_texture) glDeleteTextures(1, &_texture);
        if (_vao) glDeleteVertexArrays(1, &_vao);
        if (_vbo) glDeleteBuffers(1, &_vbo);
    }
    int Order() const override { return SystemOrder::UIRenderer + 1; }
    bool Init() {
        const char* vs = "#version 300 es\nlayout(location = 0) in vec2 aPos;\nout vec2 vUV;\n"
                         "void main() { vUV = aPos * 0.5 + 0.5; gl_Position = vec4(aPos, 0.0, 1.0); }\n";
        const char* fs = "#version 300 es\nprecision mediump float;\nuniform sampler2D uTex;\nin vec2 vUV;\n"
                         "out vec4 fragColor;\nvoid main() { fragColor = texture(uTex, vUV); }\n";
        const GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
        _program = glCreateProgram();
        glAttachShader(_program, v);
        glAttachShader(_program, f);
        glLinkProgram(_program);
        glDeleteShader(v);
        glDeleteShader(f);
        GLint linked = 0;
        glGetProgramiv(_program, GL_LINK_STATUS, &linked);
        if (!linked) return false;
        // A 256x256 picture stretched over the window, filtered as the UI's pictures are.
        std::vector<uint8_t> px(256 * 256 * 4);
        for (size_t i = 0; i < 256 * 256; ++i) {
            px[i * 4 + 0] = uint8_t(i & 255);
            px[i * 4 + 1] = uint8_t(i >> 8);
            px[i * 4 + 2] = uint8_t((i * 7) & 255);
            px[i * 4 + 3] = 255;
        }
        glGenTextures(1, &_texture);
        glBindTexture(GL_TEXTURE_2D, _texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindVertexArray(0);
        return glGetError() == GL_NO_ERROR;
    }
    void Render() override {
        glViewport(0, 0, Screen::width, Screen::height);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(_program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _texture);
        glBindVertexArray(_vao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glBindVertexArray(0);
        glUseProgram(0);
    }

private:
    static GLuint Compile(GLenum kind, const char* source) {
        const GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    }
    GLuint _program = 0, _texture = 0, _vao = 0, _vbo = 0;
};

}  // namespace

// What a frame costs before it draws anything of the game's: quads:0 clears and
// swaps, quads:1 also covers the window once with a textured quad.
static void BM_FloorTexturedQuad720p(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no DISPLAY: drawing benchmarks need a display");
        return;
    }
    setenv("LP_NUM_THREADS", "2", 0);
    HarnessOptions ho;
    ho.headless = false;
    Harness h(ho);
    if (!OpenWindow(state, h)) return;
    h.GetScene().System<Renderer>();  // the world renderer clears the window (no cameras)
    if (state.range(0) > 0 && !h.GetScene().System<FloorQuad>().Init()) {
        state.SkipWithError("the floor quad's shader or texture failed");
        return;
    }
    h.StepFrames(30);
    TimeSteps(state, h);
}
BENCHMARK(BM_FloorTexturedQuad720p)->ArgName("quads")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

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
BENCHMARK(BM_DrawMatchBigCity720p)->ArgName("scalePercent")->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

static void BM_DrawMenu720p(benchmark::State& state) {
    DrawnGame g = OpenGame(state, game::CommandLine{});
    if (!g.ok) return;
    g.harness->StepFrames(60);  // the menu and the lobby, uploads done
    TimeFrames(state, *g.harness);
    game::SetDataDir("");
    RenderScaleSettings::Reset();
}
BENCHMARK(BM_DrawMenu720p)->ArgName("scalePercent")->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
