#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {
// The browser owns the loop: it calls this once per display frame (requestAnimationFrame).
void BrowserFrame(void* context) {
    auto* engine = static_cast<Engine*>(context);
    if (engine->QuitRequested()) {
        emscripten_cancel_main_loop();
        engine->DeliverQuit();
        Log::Infof("Ran {0} frames", engine->FramesRun());
        return;
    }
    engine->RunFrame();
}
}  // namespace
#endif

int RunWindowed(const WindowedRunOptions& options, const std::function<void(Engine&)>& build) {
    EngineOptions eo = options.engine;
    eo.headless = false;
    if (!options.screenshot.empty() && eo.maxFrames <= 0) eo.maxFrames = 1;
#ifdef __EMSCRIPTEN__
    // A page's frames are callbacks that come after this call has returned: the engine
    // lives as long as the page.
    Engine& engine = *new Engine(eo);
#else
    Engine engine(eo);
#endif
    Platform& platform = engine.GetScene().System<Platform>();
    if (platform.Open(engine, options.window) != PlatformStatus::Ok) {
        std::fprintf(stderr, "flatface: %s\n", platform.LastError().c_str());
        return 1;
    }
    if (!options.screenshot.empty()) platform.RequestScreenshotAtFrame(eo.maxFrames, options.screenshot);
    if (build) build(engine);
#ifdef __EMSCRIPTEN__
    // No blocking loop in a page: each frame is one callback, at the display's rate, and
    // main() returns with the runtime kept alive.
    emscripten_set_main_loop_arg(&BrowserFrame, &engine, 0, 0);
    return 0;
#else
    engine.Run();
    if (platform.Failed()) {
        std::fprintf(stderr, "flatface: %s\n", platform.LastError().c_str());
        return 1;
    }
    if (!options.screenshot.empty() && !platform.LastScreenshotWritten()) {
        std::fprintf(stderr, "flatface: could not write the screenshot %s\n", options.screenshot.c_str());
        return 1;
    }
    Log::Infof("Ran {0} frames", engine.FramesRun());
    return 0;
#endif
}

}  // namespace engine
