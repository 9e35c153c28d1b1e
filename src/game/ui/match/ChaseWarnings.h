#pragma once
/// The HUD's warning of a chase: for a human player, every nextbot chasing the
/// player from outside the view shows as a marker on the screen's edge, on the side
/// it comes from (an arrow pointing at it, larger and brighter as it nears), and a red
/// vignette closes in from the screen's edges as the nearest chaser does. Neither is
/// a touch target: both let every touch through. A scene singleton on the HUD: the
/// vignette is drawn beneath the controls, the markers over them.
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"

namespace game {

class Nextbot;

class ChaseWarnings : public engine::Singleton<ChaseWarnings> {
public:
    /// Builds the warnings under `hudRoot` (stretched over it) and returns them. Call it
    /// once the rest of the HUD is built (the markers go on top).
    static ChaseWarnings* Create(engine::ui::RectTransform* hudRoot);

    /// Markers shown at most at once (the nearest chasers).
    static constexpr int MaxMarkers = 6;
    /// Chasers farther than this, metres, get no marker (the chase sound's reach).
    static constexpr float MarkerRange = 45.0f;
    /// The vignette starts at this distance of the nearest chaser and is full at
    /// VignetteNear, metres.
    static constexpr float VignetteFar = 16.0f, VignetteNear = 2.0f;
    /// The vignette's opacity when full.
    static constexpr float VignetteMaxAlpha = 0.8f;
    /// Canvas units between a marker's centre and the screen's edge.
    static constexpr float EdgeMargin = 70.0f;

    /// Which edge of the screen a marker sits on.
    enum class Edge { None, Left, Right, Top, Bottom };
    /// The edge on which `bot`'s marker shows this frame (None: it has none).
    Edge MarkerEdge(const Nextbot* bot) const;
    /// Markers shown this frame.
    int MarkersShown() const;
    /// The vignette's strength this frame, 0 (none) to 1 (full).
    float VignetteStrength() const { return _vignette; }
    /// The vignette's strength for a chaser `distance` metres away.
    static float VignetteFor(float distance);

    void LateUpdate() override;

private:
    struct Shown {
        engine::Ref<Nextbot> bot;
        Edge edge = Edge::None;
    };
    void HideAll();

    std::vector<engine::Ref<engine::ui::Image>> _markers;
    engine::Ref<engine::ui::Image> _vignetteImage;
    engine::Ref<engine::ui::RectTransform> _root;
    std::vector<Shown> _shown;
    float _vignette = 0.0f;
};

}  // namespace game
