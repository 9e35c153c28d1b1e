/*
 * Runs one frame at a time: Step advances the shared Time fields, then takes the scene through its
 * phases, with fixed steps before Update. Run repeats this until a quit is requested by a caller,
 * the frame limit or a signal, then broadcasts the quit once. Engines nest: each constructor
 * displaces the current engine and its clock values, and the destructor puts them back.
 */
#include "engine/core/Engine.h"

#include <signal.h>

#include <algorithm>
#include <csignal>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"

namespace engine {

struct Engine::Owned {
    Random::State random{};
    InputStatePtr input = Input::MakeState();
    TimeState outerTime{};
};

namespace {
Engine* g_engine = nullptr;
volatile std::sig_atomic_t g_quitSignal = 0;

void OnQuitSignal(int sig) {
    if (g_quitSignal != 0) {
        // Asked twice: the first request is stuck, so end now.
        std::signal(sig, SIG_DFL);
        // The signal is blocked while its handler runs, so the default action strikes once this
        // returns.
        std::raise(sig);
        return;
    }
    g_quitSignal = sig;
}
}  // namespace

void Engine::InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &action, nullptr);
}

int Engine::QuitSignal() { return int(g_quitSignal); }

Engine::Engine(EngineOptions options)
    : _options(std::move(options)), _previous(g_engine), _owned(std::make_unique<Owned>()) {
    // Must come before seeding and building the scene, because Random works on the current
    // engine's state.
    g_engine = this;
    _owned->outerTime = Time::state;
    Time::Reset();
    Random::InitState(_options.seed);
    if (!_options.dataDir.empty()) Log::SetFile(_options.dataDir + "/log.txt");
    _scene = std::make_unique<Scene>();
}

Engine::~Engine() {
    // The scene goes first, so its teardown still sees this engine's log, clock and generator.
    _scene.reset();
    if (!_options.dataDir.empty()) Log::SetFile("");
    Time::state = _owned->outerTime;
    // If a newer engine has become current, it stays so.
    if (g_engine == this) g_engine = _previous;
}

Engine* Engine::Current() { return g_engine; }
Random::State& Engine::RandomState() { return _owned->random; }
InputState& Engine::Inputs() { return *_owned->input; }

void Engine::Step(float realSeconds) {
    realSeconds = std::max(0.0f, realSeconds);
    ++Time::frameCount;
    Time::unscaledDeltaTime = realSeconds;
    Time::realtimeSinceStartup += realSeconds;
    const float scale = std::max(0.0f, Time::timeScale);
    // The cap applies before the scale: at timeScale 2, a long frame advances game time by twice
    // maximumDeltaTime.
    const float scaled = std::min(realSeconds, Time::maximumDeltaTime) * scale;

    Scene& scene = *_scene;
    scene.PollEvents();
    scene.RunStarts();

    // Fixed steps: as many whole steps of scaled time as have accumulated.
    _fixedAccumulator += scaled;
    const double fixedDt = Time::fixedDeltaTime;
    int steps = 0;
    // The small tolerance keeps rounding error from delaying a step that is due.
    while (_fixedAccumulator + 1e-9 >= fixedDt && steps < _options.maxFixedStepsPerFrame) {
        _fixedAccumulator -= fixedDt;
        ++steps;
        Time::inFixedTimeStep = true;
        Time::deltaTime = float(fixedDt);
        scene.FixedUpdate(float(fixedDt));
        Time::fixedTime += fixedDt;
        Time::inFixedTimeStep = false;
    }
    // Drops the backlog after a stall: with 0.02 s steps and a limit of 8, 0.30 s runs 0.16 s and
    // keeps 0.02 of the remaining 0.14.
    if (steps == _options.maxFixedStepsPerFrame) _fixedAccumulator = std::min(_fixedAccumulator, fixedDt);

    // The fixed steps overwrote deltaTime, so Update needs the frame's value back.
    Time::deltaTime = scaled;
    Time::time += scaled;
    scene.Update();
    scene.Animate(scaled, realSeconds);
    scene.LateUpdate();
    scene.Render();
    scene.EndOfFrame();
    // Events fed after this point (by the platform at the next PollEvents, or by a
    // test between frames) belong to the next frame.
    Input::BeginFrame();
    ++_framesRun;
    if (_options.maxFrames > 0 && _framesRun >= _options.maxFrames) _quitRequested = true;
    if (g_quitSignal != 0 && !_quitRequested) {
        _quitRequested = true;
        Log::Infof("Signal {0}: quitting", int(g_quitSignal));
    }
}

void Engine::Run() {
    while (!_quitRequested) RunFrame();
    DeliverQuit();
}

void Engine::RunFrame() { Step(_clock ? _clock(_clockContext) : _options.simulatedFrameSeconds); }

void Engine::Pause(bool paused) { _scene->BroadcastApplicationPause(paused); }
void Engine::Focus(bool focused) { _scene->BroadcastApplicationFocus(focused); }
void Engine::DeliverQuit() {
    if (_quitDelivered) return;
    _quitDelivered = true;
    _scene->BroadcastApplicationQuit();
}

}  // namespace engine
