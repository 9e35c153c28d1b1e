#pragma once
/// Builders for themed elements in the game's look (UISkin): each makes a
/// small object tree under `parent` and returns its main component. Windows
/// and the HUD are assembled from these; every part stays reachable for tweaks.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace UIFactory {
/// An empty element (a RectTransform) under `parent`.
RectTransform* Element(const std::string& name, RectTransform* parent);
/// A screen-space canvas root.
Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0);
Image* Panel(RectTransform* parent, Color color = Color::Bytes(255, 255, 255));
Text* Label(RectTransform* parent, const std::string& text, float size, bool display = false,
            TextAnchor alignment = TextAnchor::MiddleCenter);
/// A chunky button with a centred bold label (its Text is the first child).
Button* TextButton(RectTransform* parent, const std::string& label, Color color);
/// A check box with a label to its right.
Toggle* CheckBox(RectTransform* parent, const std::string& label);
/// Track, fill and knob.
Slider* ValueSlider(RectTransform* parent, Color fillColor);
/// A horizontal progress bar: track plus a sliced, filled fill image (returned).
Image* ProgressBar(RectTransform* parent, Color fillColor, float value);
/// A round badge with a number.
Image* Badge(RectTransform* parent, const std::string& text, Color color);
/// A clipped viewport with a content element (returned through the ScrollRect).
ScrollRect* ScrollView(RectTransform* parent, bool vertical);
InputField* TextInput(RectTransform* parent, const std::string& placeholder);
}

}  // namespace engine::ui
