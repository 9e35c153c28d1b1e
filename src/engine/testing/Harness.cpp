/*
 * Runs a real Engine on a throwaway data folder and moves time only when a caller steps it.
 * Stepping helpers and taps all end in Step(dt), so a tap also advances the game, by two frames.
 */
#include "engine/testing/Harness.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Harness::Harness(HarnessOptions options) {
    std::string pattern = (std::filesystem::temp_directory_path() / "flatface-test-XXXXXX").string();
    // mkdtemp fills in the X's in place; on failure _dataDir stays empty and the destructor
    // removes nothing.
    if (char* made = mkdtemp(pattern.data())) _dataDir = made;
    Log::SetQuiet(options.quiet);
    EngineOptions eo;
    eo.headless = options.headless;
    eo.dataDir = _dataDir;
    eo.seed = options.seed;
    _engine = std::make_unique<Engine>(eo);
}

Harness::~Harness() {
    // The engine goes first, while its data folder still exists.
    _engine.reset();
    Log::SetQuiet(false);
    std::error_code ec;
    if (!_dataDir.empty()) std::filesystem::remove_all(_dataDir, ec);
}

void Harness::Step(float dt) { _engine->Step(dt); }

void Harness::StepSeconds(float seconds, float dt) {
    // Rounds to the nearest frame: 0.1 s at 1/60 gives 6.5, cut to 6.
    const int frames = int(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) Step(dt);
}

void Harness::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void Harness::Tap(Vector2 at, int finger) {
    PointerEvent e;
    e.id = finger;
    e.position = at;
    e.phase = PointerPhase::Down;
    Input::FeedPointer(e);
    // Down and up land in separate frames.
    Step();
    e.phase = PointerPhase::Up;
    Input::FeedPointer(e);
    Step();
}

bool Harness::Tap(const Component* element, int finger, float fraction) {
    if (!element || !element->GetGameObject()->ActiveInHierarchy()) return false;
    const auto* rt = element->GetComponent<ui::RectTransform>();
    if (!rt) return false;
    const ui::Rect r = rt->ScreenRect();
    Tap(Vector2(r.x + r.width * fraction, r.y + r.height * 0.5f), finger);
    return true;
}

}  // namespace engine
