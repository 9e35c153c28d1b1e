#pragma once
/// WorldText: a label that floats in the world (the nicknames above
/// characters). It builds a small world-space canvas with a Text child and
/// turns it to face the UI camera every frame. It never grows on screen past
/// its size at `fullSizeDistance` (closer, it shrinks with the distance), fades
/// out between `fadeStart` and `fadeEnd`, and fades behind nearer labels it
/// overlaps (WorldTextCrowd).
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class WorldText final : public Component {
public:
    /// World metres per canvas unit (the label's canvas is 400x80 units).
    float worldScale = 0.005f;
    /// Metres: nearer than this the label shrinks so its screen size stays capped.
    float fullSizeDistance = 9.0f;
    /// Metres: the label fades from fully shown at fadeStart to hidden at fadeEnd.
    float fadeStart = 24.0f, fadeEnd = 42.0f;

    void Awake() override;
    void LateUpdate() override;
    /// Text and colour may be set before Awake (a template built under a
    /// BuildScope): the label takes them when it is made.
    void SetText(std::string text);
    void SetColor(Color color);
    Text* Label() const { return _label.Get(); }
    /// The alpha the label was drawn with this frame (distance and crowding).
    float ShownAlpha() const { return _shownAlpha; }
    /// Set by the crowd pass: 1 when clear, less when a nearer label overlaps it.
    void SetCrowdAlpha(float alpha) { _crowdAlpha = alpha; }

private:
    Ref<Text> _label;
    std::string _text;
    bool _hasColor = false;
    Color _color;
    float _baseAlpha = 1.0f;
    float _crowdAlpha = 1.0f;
    float _shownAlpha = 1.0f;
};

}  // namespace engine::ui
