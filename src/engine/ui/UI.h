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
/// Builds the demo screen showing every element (and a camera to clear behind
/// it) in the current scene; headless it still lays out and takes pointers.
Canvas* BuildUIDemoScreen();
}  // namespace engine::ui
