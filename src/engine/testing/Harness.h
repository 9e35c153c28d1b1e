#pragma once
/// Drives the engine for tests and benchmarks: headless, a manual clock,
/// a fixed seed and a fresh temporary data folder (removed afterwards).
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

struct HarnessOptions {
    uint32_t seed = 12345;
    bool headless = true;
    /// Keep engine log lines off stderr (they still reach listeners).
    bool quiet = true;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();

    Engine& GetEngine() { return *_engine; }
    Scene& GetScene() { return _engine->GetScene(); }
    const std::string& DataDir() const { return _dataDir; }

    /// One frame of dt real seconds.
    void Step(float dt = 1.0f / 60.0f);
    /// Frames of dt until at least `seconds` of real time passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);
    void StepFrames(int frames, float dt = 1.0f / 60.0f);

    /// A finger pressed at `at` (screen pixels) and lifted, a frame each, through the
    /// input the UI's event system reads.
    void Tap(Vector2 at, int finger = 5);
    /// The same on a UI element: at `fraction` of its width (the middle by default),
    /// half-way up. False, and nothing fed, when it is missing, off screen or no UI element.
    bool Tap(const Component* element, int finger = 5, float fraction = 0.5f);

private:
    std::string _dataDir;
    std::unique_ptr<Engine> _engine;
};

}  // namespace engine
