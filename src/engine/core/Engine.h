#pragma once
/// Drives the frame: advances Time, then runs the scene's phases in order
/// (events, fixed steps, Update and routines, animation, LateUpdate, drawing,
/// end of frame). Owns the scene (with its object registry), the clock, the input
/// and the random generator, so two engines made one after the other share no
/// state. Knows nothing of any game.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace engine {

class InputState;

struct EngineOptions {
    /// No window, no GL, no audio device; everything else runs.
    bool headless = false;
    /// Folder for saved data and the log; empty: none.
    std::string dataDir;
    /// Seed of the shared random generator.
    uint32_t seed = 0;
    /// Stop after this many frames (0: run until quit).
    int64_t maxFrames = 0;
    /// Seconds per frame when the clock is simulated (headless or manual).
    float simulatedFrameSeconds = 1.0f / 60.0f;
    /// Most fixed steps run in one frame (guards against a stall spiral).
    int maxFixedStepsPerFrame = 8;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();

    Scene& GetScene() { return *_scene; }
    const EngineOptions& Options() const { return _options; }
    bool Headless() const { return _options.headless; }
    static Engine* Current();
    /// This engine's random generator and input (Random and Input use the current engine's).
    Random::State& RandomState();
    InputState& Inputs();

    /// One frame of `realSeconds` of wall time (scaled by Time::timeScale for game time).
    void Step(float realSeconds);
    /// Runs frames until Quit() or maxFrames. With a window the platform paces
    /// frames; headless, the clock is simulated and runs as fast as it can.
    void Run();
    /// One frame of Run(): reads the frame clock (or the simulated frame time) and
    /// steps. Where the host drives the frames (a browser calls it once per display
    /// frame), the host checks QuitRequested() and calls DeliverQuit() itself.
    void RunFrame();
    /// Asks the loop to end after the current frame.
    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    int64_t FramesRun() const { return _framesRun; }

    /// Makes SIGTERM, SIGHUP and SIGINT end the run as a quit does: the handler only
    /// sets a flag, and the frame that sees it asks the loop to end, so the quit
    /// messages (and the saves they trigger) run on the main thread. A second
    /// signal before that ends the program at once.
    static void InstallQuitSignals();
    /// The signal that asked the run to end, 0 when none did.
    static int QuitSignal();

    /// Lifecycle messages (the platform calls these; tests may too).
    void Pause(bool paused);
    void Focus(bool focused);
    /// Delivers OnApplicationQuit once.
    void DeliverQuit();

    /// Source of real frame time for Run(); the platform installs one that
    /// paces to the display. Returns seconds since the previous call.
    using FrameClock = float (*)(void* context);
    void SetFrameClock(FrameClock clock, void* context) {
        _clock = clock;
        _clockContext = context;
    }

private:
    EngineOptions _options;
    std::unique_ptr<Scene> _scene;
    double _fixedAccumulator = 0.0;
    int64_t _framesRun = 0;
    bool _quitRequested = false;
    bool _quitDelivered = false;
    FrameClock _clock = nullptr;
    void* _clockContext = nullptr;
    Engine* _previous = nullptr;
    // What belongs to this engine rather than the process: its random generator and
    // its input (its scene holds the object registry). The clock keeps its static
    // fields, so an engine keeps the values of the one it displaced and puts them
    // back when it goes.
    struct Owned;
    std::unique_ptr<Owned> _owned;
};

}  // namespace engine
