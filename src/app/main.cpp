// flatface: reads the command line, checks the content and the configuration,
// then starts the engine with the game scene (or a developer view).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UI.h"
#include "game/data/Configuration.h"
#include "game/data/DataDir.h"
#include "game/data/Saves.h"
#include "game/match/MapViewer.h"
#include "game/shell/CommandLine.h"
#include "game/shell/GameApp.h"

namespace {
// What the run shows: a developer view, or the game.
bool BuildScene(engine::Engine& engine, const game::CommandLine& cl) {
    engine::Log::Infof("Seed {0} (replay the run with --seed {0})", engine.Options().seed);
    if (cl.renderDemo) {
        engine::BuildRenderDemo(engine.GetScene());
        return true;
    }
    if (cl.uiDemo) {
        engine::ui::BuildUIDemoScreen();
        return true;
    }
    if (cl.lobby || cl.overview) return game::BuildMapViewer(cl.lobby ? "Lobby" : cl.map, cl.overview);
    game::GameApp::Build(cl);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const game::ParseResult parsed = game::ParseCommandLine(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "flatface: %s (flatface --help lists the options)\n", parsed.error.c_str());
        return 2;
    }
    const game::CommandLine& cl = parsed.line;
    if (cl.help) {
        std::fputs(game::Usage().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("flatface %s\n", FLATFACE_VERSION);
        return 0;
    }

    if (const std::string problem = game::PrepareCommandLineFiles(cl); !problem.empty()) {
        std::fprintf(stderr, "flatface: %s\n", problem.c_str());
        return 2;
    }

    // The generated content must be there before anything else starts.
    if (!engine::Resources::RequireFiles({"manifest.json"})) {
        std::fprintf(stderr, "flatface: the game's content is missing under %s (build the `content` target or set FLATFACE_ASSETS)\n",
                     engine::Resources::Root().c_str());
        return 1;
    }
    if (std::string why; !engine::Resources::CheckManifest(why)) {
        std::fprintf(stderr, "flatface: the game's content is damaged: %s (build the `content` target again)\n", why.c_str());
        return 1;
    }
    if (!cl.contentSheets.empty()) return engine::Resources::ExportContactSheets(cl.contentSheets) > 0 ? 0 : 1;

    // Every table of the game comes from the configuration: a broken one stops here, before any window.
    game::Configuration::SetPath(game::Configuration::FindAsset(argv[0]));
    if (std::string error; !game::Configuration::Load(&error)) {
        std::fprintf(stderr, "flatface: cannot start: %s\n", error.c_str());
        return 1;
    }
    // The saved state of this run: made before the engine, gone after it (so the last
    // save on quit still has it). A page's frames come after main() returns: there it stays.
    auto saved = std::make_unique<game::OwnedSavedState>();
#ifdef __EMSCRIPTEN__
    (void)saved.release();
#endif
    const std::string dataDir = cl.dataDir.empty() ? engine::Platform::PreferenceFolder("Flatface", "Flatface") : cl.dataDir;
    game::SetDataDir(dataDir);
    if (std::string why; !game::LockDataDir(dataDir, why)) {
        std::fprintf(stderr, "flatface: %s\n", why.c_str());
        return 2;
    }
    // A stop asked by the system ends the run through its quit, which saves.
    engine::Engine::InstallQuitSignals();

    engine::EngineOptions options;
    options.headless = cl.headless;
    options.dataDir = dataDir;
    options.seed = game::RunSeed(cl);
    options.maxFrames = cl.frames;
    if (cl.headless) {
        if (!cl.screenshot.empty()) {
            std::fprintf(stderr, "flatface: --screenshot needs a window (drop --headless)\n");
            return 2;
        }
        engine::Engine engine(options);
        if (!BuildScene(engine, cl)) return 2;
        engine.Run();
        engine::Log::Infof("Ran {0} frames", engine.FramesRun());
        return 0;
    }
    // Every window and label needs a font: without one a windowed run cannot show anything readable.
    if (!engine::ui::Font::AnyFontFound()) {
        std::fprintf(stderr, "flatface: no font found (install fonts-dejavu-core)\n");
        return 1;
    }
#ifdef __EMSCRIPTEN__
    engine::Log::Info("Outside services (the consent look-up, the analytics upload) are off in the web build: nothing is sent");
#endif
    engine::WindowedRunOptions run;
    run.engine = options;
    run.window.width = cl.windowWidth;
    run.window.height = cl.windowHeight;
    run.window.fullscreen = cl.fullscreen;
    run.screenshot = cl.screenshot;
    bool built = true;
    const int code = engine::RunWindowed(run, [&](engine::Engine& engine) {
        built = BuildScene(engine, cl);
        if (!built) engine.Quit();
    });
    return built ? code : 2;
}
