/*
 * Turns the sizes that elements report into child rectangles, one axis at a time. A pass picks the
 * active controllers under a root from one shared list, lets groups total their children's sizes
 * into `_total` from the deepest up, then has controllers write sizes and positions from the root
 * down. Placement reads the `_total` of the same axis, so the input step must come first. The
 * vertical half runs after widths are applied, because heights and grid rows may depend on them.
 * Results go straight into anchors, sizeDelta and anchoredPosition, from which RectTransform
 * derives rectangles on demand.
 */
#include "engine/ui/Layout.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine::ui {

// ---- Reported sizes -------------------------------------------------------------------------

namespace {

enum class Property { Min, Preferred, Flexible };

// The final -1 falls under the "no opinion" rule, so GetProperty skips it.
float Read(const ILayoutElement& e, Property p, int axis) {
    switch (p) {
        case Property::Min: return axis == 0 ? e.MinWidth() : e.MinHeight();
        case Property::Preferred: return axis == 0 ? e.PreferredWidth() : e.PreferredHeight();
        case Property::Flexible: return axis == 0 ? e.FlexibleWidth() : e.FlexibleHeight();
    }
    return -1;
}

// Scans the enabled components for the value with the highest priority; on equal priority the
// larger value wins. If a priority 0 element reports 80 and a priority 1 element reports 50, the
// result is 50. `fallback` is returned when nobody has an opinion.
float GetProperty(const RectTransform& rect, Property p, int axis, float fallback) {
    float value = fallback;
    int bestPriority = -1000000;
    for (auto& c : rect.GetGameObject()->Components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !c->Enabled()) continue;
        const float v = Read(*e, p, axis);
        // Must come before the priority test: a LayoutElement left at -1 would otherwise hide the
        // size reported by a lower-priority component on the same object.
        if (v < 0) continue;
        const int priority = e->LayoutPriority();
        if (priority > bestPriority) {
            value = v;
            bestPriority = priority;
        } else if (priority == bestPriority && v > value) {
            value = v;
        }
    }
    return value;
}

// A disabled LayoutElement no longer takes its object out of the group.
bool IgnoresLayout(const GameObject& o) {
    const LayoutElement* e = o.GetComponent<LayoutElement>();
    return e && e->Enabled() && e->ignoreLayout;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return GetProperty(rect, Property::Min, axis, 0);
}
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    // Preferred is never below minimum: min 50 with preferred 30 gives 50. The placement code
    // interpolates from one to the other and relies on this order.
    return std::max(GetMinSize(rect, axis), GetProperty(rect, Property::Preferred, axis, 0));
}
float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return GetProperty(rect, Property::Flexible, axis, 0);
}

// ---- Registry of controllers ----------------------------------------------------------------------

namespace {
// One list for all layout roots, built on first use; each pass filters it by root.
std::vector<Ref<Component>>& Controllers() {
    static std::vector<Ref<Component>> list;
    return list;
}
void Register(Component* c) { Controllers().emplace_back(c); }
void Unregister(Component* c) {
    // Also sweeps out references that have become empty, so dead entries do not pile up between
    // passes.
    std::erase_if(Controllers(), [c](const Ref<Component>& r) { return !r || r.Get() == c; });
}
}  // namespace

void LayoutGroup::OnEnable() { Register(this); }
void LayoutGroup::OnDisable() { Unregister(this); }
void ContentSizeFitter::OnEnable() { Register(this); }
void ContentSizeFitter::OnDisable() { Unregister(this); }

// ---- LayoutGroup -------------------------------------------------------------------------------

void LayoutGroup::Awake() {
    // Self() is dereferenced without a null check throughout the groups, so the component has to
    // exist from here on.
    if (!GetComponent<RectTransform>()) GetGameObject()->AddComponent<RectTransform>();
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (GameObject* child : GetGameObject()->Children()) {
        if (!child->ActiveInHierarchy() || child->IsDestroying() || IgnoresLayout(*child)) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// Shares the free space by alignment: 0 keeps content at the start edge, 1 pushes it to the end.
// With width 300, padding 10 + 10 and required 200, the surplus is 80 and centred content starts
// at 10 + 40 = 50. Content that is too large gives a negative surplus, so centred content spills
// over both edges. `required` must exclude padding, which is added here.
float LayoutGroup::StartOffset(int axis, float required) const {
    const float available = Self()->GetRect().Size()[axis];
    const float withPadding = required + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float surplus = available - withPadding;
    const float alignment = axis == 0 ? AnchorX(childAlignment) : AnchorYFromTop(childAlignment);
    return (axis == 0 ? padding.left : padding.top) + surplus * alignment;
}

// With `setSize` false, the `size` argument is ignored and the child's current sizeDelta is used.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, bool setSize) {
    // Children of a group are anchored at the group's upper-left corner.
    child.anchorMin[axis] = child.anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    // Both anchors now coincide on this axis, so sizeDelta is the full size and no share of the
    // parent is added.
    if (setSize) child.sizeDelta[axis] = size;
    else size = child.sizeDelta[axis];
    // Converts an edge distance to a pivot position. For pos 10, size 40 and pivot 0.5, x becomes
    // 30 and y becomes -30: `pos` counts downward from the top while y grows upward.
    if (axis == 0) child.anchoredPosition.x = pos + size * child.pivot.x;
    else child.anchoredPosition.y = -pos - size * (1.0f - child.pivot.y);
}

// ---- Horizontal / vertical ------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool vertical) {
    const float combinedPadding = axis == 0 ? padding.Horizontal() : padding.Vertical();
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when `axis` crosses the stacking direction: x for a vertical group, y for a horizontal
    // one.
    const bool alongOtherAxis = vertical ^ (axis == 1);
    const auto children = LayoutChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        float min, preferred, flexible;
        if (controlSize) {
            min = LayoutUtility::GetMinSize(child, axis);
            preferred = LayoutUtility::GetPreferredSize(child, axis);
            flexible = LayoutUtility::GetFlexibleSize(child, axis);
        } else {
            // An uncontrolled child keeps its own size, so it can neither shrink nor grow and
            // counts the same for both totals.
            min = preferred = child.sizeDelta[axis];
            flexible = 0;
        }
        // Forced expansion guarantees a weight of at least 1; a child that asks for 3 keeps 3.
        if (forceExpand) flexible = std::max(flexible, 1.0f);
        if (alongOtherAxis) {
            // Across the stack the largest child decides. With padding 20 in total and children of
            // 50 and 80 the result is 100.
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            // Along the stack sizes add up, with spacing only between children: padding 20,
            // children 50 and 80 and spacing 5 give 155.
            totalMin += min + (i > 0 ? spacing : 0);
            totalPreferred += preferred + (i > 0 ? spacing : 0);
            totalFlexible += flexible;
        }
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    _total[axis] = {totalMin, totalPreferred, totalFlexible};
}

// Uses the group's current size, which its parent or a fitter has set earlier in the pass, and the
// totals CalcAlongAxis stored for this axis.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool vertical) {
    const float size = Self()->GetRect().Size()[axis];
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignmentOnAxis = axis == 0 ? AnchorX(childAlignment) : AnchorYFromTop(childAlignment);
    const bool alongOtherAxis = vertical ^ (axis == 1);
    auto children = LayoutChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    // Must measure children exactly as CalcAlongAxis does; otherwise the shares computed from
    // `_total` would not add up to the group's size.
    auto sizesOf = [&](RectTransform& child, float& min, float& preferred, float& flexible) {
        if (controlSize) {
            min = LayoutUtility::GetMinSize(child, axis);
            preferred = LayoutUtility::GetPreferredSize(child, axis);
            flexible = LayoutUtility::GetFlexibleSize(child, axis);
        } else {
            min = preferred = child.sizeDelta[axis];
            flexible = 0;
        }
        if (forceExpand) flexible = std::max(flexible, 1.0f);
    };
    if (alongOtherAxis) {
        const float inner = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            sizesOf(*child, min, preferred, flexible);
            // Fills the inner size within the child's limits. With inner 180, min 50 and preferred
            // 120, a child without flexibility gets 120 and a flexible one 180. If inner is below
            // min, the child stays at min and overflows.
            const float required = controlSize ? Mathf::Clamp(inner, min, flexible > 0 ? size : preferred)
                                               : child->sizeDelta[axis];
            const float start = StartOffset(axis, required);
            if (controlSize) SetChildAlongAxis(*child, axis, start, required, true);
            else SetChildAlongAxis(*child, axis, start + (required - child->sizeDelta[axis]) * alignmentOnAxis, 0, false);
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0;
    const float surplus = size - _total[axis].preferred;
    if (surplus > 0) {
        // Without flexible children the whole stack is shifted by the alignment; StartOffset adds
        // padding again, hence the subtraction. Otherwise the surplus is split by weight: 100 over
        // weights 1 and 3 gives 25 and 75.
        if (_total[axis].flexible == 0) pos = StartOffset(axis, _total[axis].preferred - (axis == 0 ? padding.Horizontal() : padding.Vertical()));
        else flexibleMultiplier = surplus / _total[axis].flexible;
    }
    // How far children grow from minimum to preferred: totals 100 and 200 in a size of 150 give
    // 0.5. Below the minimum it stays 0, so children overflow instead of shrinking further. Equal
    // totals take the 0 branch to avoid dividing by zero.
    const float minMaxLerp = _total[axis].min != _total[axis].preferred
        ? Mathf::Clamp01((size - _total[axis].min) / (_total[axis].preferred - _total[axis].min)) : 0;
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        sizesOf(*child, min, preferred, flexible);
        // Flexible space comes on top of the preferred size, since the multiplier is non-zero only
        // when the size exceeds the preferred total.
        const float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        // An uncontrolled child keeps its size and is aligned inside its slot: a child of 40 in a
        // slot of 100, centred, is moved by 30.
        if (controlSize) SetChildAlongAxis(*child, axis, pos, childSize, true);
        else SetChildAlongAxis(*child, axis, pos + (childSize - child->sizeDelta[axis]) * alignmentOnAxis, 0, false);
        // Advances by the slot, not by the child's own size, so expanded slots keep their room.
        pos += childSize + spacing;
    }
}

// ---- Grid ----------------------------------------------------------------------------------------

int GridLayoutGroup::ColumnsFor(float width, int count) const {
    switch (constraint) {
        case Constraint::FixedColumnCount: return std::max(1, constraintCount);
        case Constraint::FixedRowCount:
            // Seven cells in 3 rows need ceil(2.33) = 3 columns. The small subtraction stops a
            // quotient just above a whole number from adding a column.
            return std::max(1, int(std::ceil(float(count) / float(std::max(1, constraintCount)) - 0.001f)));
        case Constraint::Flexible: break;
    }
    // n columns have only n - 1 gaps, so one spacing is added before dividing by cell plus
    // spacing. Width 320 with cells of 100 and spacing 10 gives 330 / 110 = 3; the small term
    // keeps such an exact fit from rounding down.
    const float inner = width - padding.Horizontal() + spacing.x + 0.001f;
    return std::max(1, int(std::floor(inner / std::max(1e-3f, cellSize.x + spacing.x))));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    const int count = int(LayoutChildren().size());
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::Flexible) {
        // Prefers a roughly square grid: 10 cells ask for 4 columns, while a single column remains
        // the minimum.
        preferredColumns = std::max(1, int(std::ceil(std::sqrt(float(count)))));
    } else {
        // Width 0 is harmless here because both fixed constraints ignore it.
        minColumns = preferredColumns = ColumnsFor(0, count);
    }
    auto width = [&](int columns) { return padding.Horizontal() + (cellSize.x + spacing.x) * columns - spacing.x; };
    // Flexible -1 means no opinion, which GetFlexibleSize reports as 0.
    _total[0] = {width(minColumns), width(preferredColumns), -1};
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = int(LayoutChildren().size());
    // Reads the width already applied by the horizontal step, so the reported height matches the
    // real wrapping.
    const int columns = ColumnsFor(Self()->GetRect().width, count);
    const int rows = constraint == Constraint::FixedRowCount ? std::max(1, constraintCount)
                                                             : int(std::ceil(float(count) / float(columns) - 0.001f));
    const float h = padding.Vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
    _total[1] = {h, h, -1};
}

void GridLayoutGroup::SetCells(int axis) {
    const auto children = LayoutChildren();
    const int count = int(children.size());
    if (count == 0) return;
    if (axis == 0) {
        for (RectTransform* c : children) c->sizeDelta = cellSize;
    }
    // Capped at the cell count so that a short single row is aligned by the cells it has, not by
    // the columns that would fit.
    const int columns = std::min(count, ColumnsFor(Self()->GetRect().width, count));
    const int rows = int(std::ceil(float(count) / float(columns) - 0.001f));
    const Vector2 required{columns * cellSize.x + (columns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
    const float start = StartOffset(axis, required[axis]);
    for (int i = 0; i < count; ++i) {
        // Row-major order: with 3 columns, cell 5 lands in column 2, row 1.
        const int cell = axis == 0 ? i % columns : i / columns;
        SetChildAlongAxis(*children[size_t(i)], axis, start + (cellSize[axis] + spacing[axis]) * cell, cellSize[axis], true);
    }
}

// ---- ContentSizeFitter ----------------------------------------------------------------------------

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    RectTransform* rt = GetComponent<RectTransform>();
    if (mode == FitMode::Unconstrained || !rt) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
    // Goes through the anchors so a stretched element also ends up at exactly this size.
    rt->SetSizeWithCurrentAnchors(axis, size);
}

// ---- The pass --------------------------------------------------------------------------------------

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    // The controllers under `root`, by depth: a group's input needs only its direct
    // children's sizes (deeper groups first), and a group places its children
    // before they place theirs (shallower first); a fitter runs before the group
    // on the same object.
    struct Entry { int depth; bool group; size_t order; Component* component; ILayoutController* controller; };
    std::vector<Entry> entries;
    Transform* rootTransform = root.GetTransform();
    std::erase_if(Controllers(), [](const Ref<Component>& r) { return !r; });
    for (auto& ref : Controllers()) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        Transform* t = c->GetTransform();
        // Controllers on the root itself take part too, at depth 0.
        if (t != rootTransform && !t->IsChildOf(rootTransform)) continue;
        int depth = 0;
        for (Transform* p = t; p && p != rootTransform; p = p->Parent()) ++depth;
        auto* ctl = dynamic_cast<ILayoutController*>(c);
        // `order` records the registration sequence; std::sort is not stable, so it is needed to
        // break ties predictably.
        entries.push_back({depth, !ctl->IsSelfController(), entries.size(), c, ctl});
    }
    if (entries.empty()) return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        if (a.group != b.group) return !a.group;
        return a.order < b.order;
    });
    auto inputs = [&](int axis) {
        // Backwards through the sorted list means deepest first. Fitters are not ILayoutElements
        // and are skipped.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (auto* e = dynamic_cast<ILayoutElement*>(it->component)) {
                if (axis == 0) e->CalculateLayoutInputHorizontal();
                else e->CalculateLayoutInputVertical();
            }
    };
    // These four steps cannot be swapped: each placement needs the totals of its axis, and the
    // vertical inputs need final widths.
    inputs(0);
    for (const Entry& e : entries) e.controller->SetLayoutHorizontal();
    inputs(1);
    for (const Entry& e : entries) e.controller->SetLayoutVertical();
}

}  // namespace engine::ui
