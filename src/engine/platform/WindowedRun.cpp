/*
 * Turns run options into an engine with a window, runs it to the end and maps the outcome to a
 * process exit code.
 */
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {

int RunWindowed(const WindowedRunOptions& options, const std::function<void(Engine&)>& build) {
    EngineOptions eo = options.engine;
    eo.headless = false;
    // The screenshot is tied to the last frame, so a run without a frame limit is cut to one
    // frame.
    if (!options.screenshot.empty() && eo.maxFrames <= 0) eo.maxFrames = 1;
    Engine engine(eo);
    Platform& platform = engine.GetScene().System<Platform>();
    if (platform.Open(engine, options.window) != PlatformStatus::Ok) {
        std::fprintf(stderr, "flatface: %s\n", platform.LastError().c_str());
        return 1;
    }
    if (!options.screenshot.empty()) platform.RequestScreenshotAtFrame(eo.maxFrames, options.screenshot);
    // Open has succeeded by now, so `build` fills the scene with a current GL context.
    if (build) build(engine);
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
}

}  // namespace engine
