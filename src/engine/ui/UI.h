#pragma once
/// The retained touch user-interface toolkit in one include: canvases and
/// rect transforms, images and text, buttons, toggles, sliders, scroll views,
/// input fields, layout groups, canvas groups, masks, pointer events for
/// several fingers at once, world-space labels, the generated game skin and
/// element builders. Headless, everything but drawing runs.
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISkin.h"
#include "engine/ui/WorldText.h"

namespace engine::ui {
/// The UI demo screen: opens a window, shows every element and runs until
/// closed or `frames` frames have run (0: until closed); with `screenshot`
/// writes the last frame to that PNG. Returns the process exit code.
struct UIDemoOptions {
    int width = 1280;
    int height = 720;
    int64_t frames = 0;
    std::string screenshot;
    bool headless = false;
};
int RunUIDemo(const UIDemoOptions& options);
/// Builds the demo screen's canvas in the current scene (tests use it headless).
Canvas* BuildUIDemoScreen();
}  // namespace engine::ui
