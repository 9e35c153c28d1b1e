#pragma once
/// WorldText: a label that floats in the world (the nicknames above
/// characters). It builds a small world-space canvas with a Text child and
/// turns it to face the UI camera every frame.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class WorldText final : public Component {
public:
    /// World metres per canvas unit (the label's canvas is 400x80 units).
    float worldScale = 0.005f;

    void Awake() override;
    void LateUpdate() override;
    void SetText(std::string text);
    Text* Label() const { return _label.Get(); }

private:
    Ref<Text> _label;
};

}  // namespace engine::ui
