#pragma once
/// Canvas: the root of a user-interface tree. A screen-space canvas scales its
/// reference resolution (1920x1080 by default) to the window, blending the
/// width and height ratios in log space (`matchWidthOrHeight` 0 = width,
/// 1 = height, 0.5 = both), so a layout looks the same at any window size.
/// A world-space canvas is placed by its Transform (labels over characters).
/// CanvasGroup fades and gates a whole subtree.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine::ui {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas final : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    /// Layout size the game's windows are designed at, canvas units.
    Vector2 referenceResolution{1920, 1080};
    /// 0 matches the width, 1 the height; values between blend (log space).
    float matchWidthOrHeight = 0.5f;
    /// Higher draws later (on top) and receives pointers first.
    int sortingOrder = 0;
    /// World-space canvases: hide behind scenery (depth test) or draw on top.
    bool worldDepthTest = true;

    /// Canvas units -> screen pixels (screen-space canvases; 1 for world space).
    float ScaleFactor() const;
    /// Size of the root rectangle in canvas units (screen size / scale factor).
    Vector2 CanvasSize() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Enabled canvases on active objects, in the order they were enabled.
    static std::vector<Canvas*> Enabled();

protected:
    void OnAttach() override;
};

/// Fades and gates a subtree: alpha multiplies every graphic under it;
/// `interactable` false disables every selectable under it; `blocksRaycasts`
/// false lets pointers pass through its graphics to whatever lies below.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Stop the parents' groups from affecting this subtree.
    bool ignoreParentGroups = false;
};

/// Combined effect of the groups above an object (its own included).
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& object);

}  // namespace engine::ui
