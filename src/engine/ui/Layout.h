#pragma once
/// Automatic layout: elements report minimum / preferred / flexible sizes
/// (ILayoutElement), controllers place children or size themselves
/// (ILayoutController). Horizontal sizes are computed bottom-up then applied
/// top-down, then the same for vertical sizes (text height depends on width).
/// The UI runs a pass over every canvas before pointer handling and before
/// drawing; LayoutRebuilder::ForceRebuildLayoutImmediate runs one at once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

/// Where content sits inside its box (also used for text alignment).
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
/// 0, 0.5 or 1 along x (left..right) and along y from the top (upper..lower).
inline float AnchorX(TextAnchor a) { return float(int(a) % 3) * 0.5f; }
inline float AnchorYFromTop(TextAnchor a) { return float(int(a) / 3) * 0.5f; }

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    /// Negative values mean "no opinion".
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    /// The highest priority among an object's elements wins.
    virtual int LayoutPriority() const { return 0; }
};

/// Groups and fitters register themselves while enabled, so a layout pass visits
/// only them instead of walking every element.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    /// Self controllers (fitters) run before group controllers on the same object.
    virtual bool IsSelfController() const { return false; }
};

/// Overrides the sizes an element reports, or takes it out of its group.
class LayoutElement final : public Component, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int layoutPriority = 1;
    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

/// Sizes an element reports on one axis (0 x, 1 y).
namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
}

/// Common part of the three layout groups.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float MinWidth() const override { return _total[0].min; }
    float PreferredWidth() const override { return _total[0].preferred; }
    float FlexibleWidth() const override { return _total[0].flexible; }
    float MinHeight() const override { return _total[1].min; }
    float PreferredHeight() const override { return _total[1].preferred; }
    float FlexibleHeight() const override { return _total[1].flexible; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    struct Totals { float min = 0, preferred = 0, flexible = 0; };
    /// Active children with a RectTransform that do not ignore layout, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform* Self() const { return GetComponent<RectTransform>(); }
    /// Offset from the start edge (left, or top) for content of `required` size along `axis`.
    float StartOffset(int axis, float required) const;
    /// Places a child along an axis measured from the left or top edge.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, bool setSize);
    Totals _total[2];
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    /// Last child first.
    bool reverseArrangement = false;

protected:
    void CalcAlongAxis(int axis, bool vertical);
    void SetChildrenAlongAxis(int axis, bool vertical);
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, false); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, true); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

/// Cells of a fixed size, filled row by row from the upper left.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCells(0); }
    void SetLayoutVertical() override { SetCells(1); }

private:
    void SetCells(int axis);
    int ColumnsFor(float width, int count) const;
};

/// Sizes its own element to its minimum or preferred size on each axis.
class ContentSizeFitter final : public Component, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool IsSelfController() const override { return true; }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
};

namespace LayoutRebuilder {
/// Lays out `root` and everything under it now.
void ForceRebuildLayoutImmediate(RectTransform& root);
}

}  // namespace engine::ui
