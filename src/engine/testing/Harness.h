#pragma once
/// Drives the engine for tests and benchmarks: headless, a manual clock,
/// a fixed seed and a fresh temporary data folder (removed afterwards).
#include <memory>
#include <string>

#include "engine/core/Engine.h"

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

private:
    std::string _dataDir;
    std::unique_ptr<Engine> _engine;
};

}  // namespace engine
