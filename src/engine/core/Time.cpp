/*
 * Sets every clock field to its start-up value, so scaled time runs at normal speed again.
 */
#include "engine/core/Time.h"

namespace engine {
void Time::Reset() {
    deltaTime = 0.0f;
    unscaledDeltaTime = 0.0f;
    timeScale = 1.0f;
    time = 0.0;
    realtimeSinceStartup = 0.0;
    fixedDeltaTime = 0.02f;
    fixedTime = 0.0;
    frameCount = 0;
    maximumDeltaTime = 0.1f;
    inFixedTimeStep = false;
}
}  // namespace engine
