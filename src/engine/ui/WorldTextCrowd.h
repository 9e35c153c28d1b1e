#pragma once
/// Keeps floating labels readable in a crowd: each frame the labels report
/// where they sit on screen, and where two overlap the farther one fades, so
/// the nearest name of a group stays legible. The fade is applied on the
/// label's next frame.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine::ui {

class WorldText;

class WorldTextCrowd final : public SceneSystem {
public:
    /// Alpha of a label hidden behind a nearer one.
    float crowdedAlpha = 0.25f;

    /// A label's screen rectangle this frame (pixels, centre and half size) and distance.
    void Report(WorldText& label, float x, float y, float halfWidth, float halfHeight, float distance);
    void EndFrame() override;

private:
    struct Entry {
        Ref<WorldText> label;
        float x, y, hw, hh, distance;
    };
    std::vector<Entry> _entries;
};

}  // namespace engine::ui
