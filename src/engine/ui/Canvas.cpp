/*
 * Canvases add themselves to one static list when enabled, and EventSystem reads it through
 * Enabled() to find what to hit-test. A canvas also marks itself on its object's RectTransform,
 * and its Awake requests the scene's event and drawing systems.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"

namespace engine::ui {

float Canvas::ScaleFactor() const {
    if (renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
    const float w = std::max(1, Screen::width), h = std::max(1, Screen::height);
    const float rx = std::max(1.0f, referenceResolution.x), ry = std::max(1.0f, referenceResolution.y);
    // Logs let opposite ratios cancel: at match 0.5, a width ratio of 2 and a height ratio of 0.5
    // give 1 and -1, so the scale is 2^0 = 1, where a plain average gives 1.25.
    const float logW = std::log2(w / rx), logH = std::log2(h / ry);
    return std::exp2(Mathf::LerpUnclamped(logW, logH, Mathf::Clamp01(matchWidthOrHeight)));
}

Vector2 Canvas::CanvasSize() const {
    const float s = ScaleFactor();
    return {float(Screen::width) / s, float(Screen::height) / s};
}

namespace {
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> list;
    return list;
}
}  // namespace

void Canvas::OnEnable() { Registry().emplace_back(this); }

void Canvas::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<Canvas>& r) { return !r || r.Get() == this; });
}

std::vector<Canvas*> Canvas::Enabled() {
    std::vector<Canvas*> out;
    // Drops refs whose canvas is gone.
    std::erase_if(Registry(), [](const Ref<Canvas>& r) { return !r; });
    for (auto& r : Registry())
        if (Canvas* c = r.Get(); c && c->IsActiveAndEnabled()) out.push_back(c);
    return out;
}

void Canvas::OnAttach() {
    if (RectTransform* rt = GetComponent<RectTransform>()) rt->_ownCanvas = this;
}

void Canvas::OnDestroy() {
    if (RectTransform* rt = GetComponent<RectTransform>()) rt->_ownCanvas.Reset();
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) GetGameObject()->AddComponent<RectTransform>();
    GetScene().System<EventSystem>();
    GetScene().System<UIRenderer>();
}

// Walks from the object to the root: two nested groups at alpha 0.5 give 0.25, and no group at all
// leaves the defaults.
GroupState GroupStateOf(const GameObject& object) {
    GroupState state;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->Enabled()) continue;
        state.alpha *= g->alpha;
        state.interactable = state.interactable && g->interactable;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
        // Checked last, so the group that ignores its parents still counts itself.
        if (g->ignoreParentGroups) break;
    }
    return state;
}

}  // namespace engine::ui
