/*
 * Turns the frame's pointer events into handler calls on UI objects. PollEvents lays out the
 * canvases, then routes each event by pointer id to HandleDown, HandleMove or HandleUp. These use
 * Raycast to find the graphic under the pointer, FindHandler to climb to the nearest object that
 * handles the event, and Execute to call it. What a press resolved to stays in the pointer's entry
 * in _pointers until its up or cancel, so later events act on the pressed object even when the
 * pointer has left it.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

/// Root canvases (not nested in another canvas) of the scene, in hierarchy order.
std::vector<Canvas*> RootCanvases(Scene& scene) {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvas::Enabled()) {
        if (&c->GetScene() != &scene) continue;
        GameObject* p = c->GetGameObject()->Parent();
        // A nested canvas is reached through its parents in HitTest; listing it here too would
        // test it twice.
        if (p && p->GetComponentInParent<Canvas>()) continue;
        out.push_back(c);
    }
    return out;
}

bool Clips(const GameObject& o) {
    const Mask* m = o.GetComponent<Mask>();
    const RectMask2D* r = o.GetComponent<RectMask2D>();
    return (m && m->Enabled()) || (r && r->Enabled());
}

/// Depth-first, last child first; the screen matrix and the pointer-blocking
/// state come down from the parent so each object is looked at once.
Graphic* HitTest(GameObject& o, Vector2 p, const Affine2& parentToScreen, bool blocks) {
    // Returning here skips the whole subtree, as does a missing RectTransform below.
    if (!o.ActiveInHierarchy() || o.IsDestroying()) return nullptr;
    RectTransform* rt = o.GetComponent<RectTransform>();
    if (!rt) return nullptr;
    // An object with its own canvas supplies its full screen matrix; the others extend the
    // parent's.
    const Affine2 toScreen = rt->OwnCanvas() ? rt->LocalToScreen() : parentToScreen * rt->LocalMatrix();
    // ignoreParentGroups replaces the inherited state with true, but the group's own
    // blocksRaycasts still applies.
    if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g && g->Enabled())
        blocks = (g->ignoreParentGroups || blocks) && g->blocksRaycasts;
    // The inverse is computed at most once per object, and only if a mask or a raycast target
    // needs it.
    bool insideKnown = false, inside = false;
    auto contains = [&] {
        if (!insideKnown) {
            insideKnown = true;
            // A matrix flattened by zero scale has no usable inverse, so such an object contains
            // no point.
            inside = std::fabs(glm::determinant(toScreen)) > 1e-12f &&
                     rt->GetRect().Contains(TransformPoint2(glm::inverse(toScreen), p));
        }
        return inside;
    };
    // Only a mask limits children to this rectangle. Without one, a child that sticks out of its
    // parent can still be hit.
    if (Clips(o) && !contains()) return nullptr;
    const auto& children = o.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Graphic* g = HitTest(**it, p, toScreen, blocks)) return g;
    // Tested after the children because a group further down with ignoreParentGroups can block
    // again.
    if (!blocks) return nullptr;
    Graphic* g = o.GetComponent<Graphic>();
    if (!g || !g->Enabled() || !g->raycastTarget) return nullptr;
    return contains() ? g : nullptr;
}

}  // namespace

void EventSystem::LayoutAllCanvases(Scene& scene) {
    for (Canvas* c : RootCanvases(scene))
        if (RectTransform* rt = c->GetComponent<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
}

Graphic* EventSystem::Raycast(Vector2 position) const {
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    std::vector<Canvas*> canvases = RootCanvases(*scene);
    std::erase_if(canvases, [](Canvas* c) { return c->renderMode != CanvasRenderMode::ScreenSpaceOverlay; });
    // Top-most first: higher sorting order, then later in the hierarchy.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // Walking the ascending sort backwards puts the highest order first. Canvases A, B, C with
    // orders 0, 5, 0 sort to A, C, B and are tried as B, C, A.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (Graphic* g = HitTest(*(*it)->GetGameObject(), position, Affine2(1.0f), true)) return g;
    return nullptr;
}

void EventSystem::SetSelected(GameObject* object) {
    GameObject* old = _selected.Get();
    if (old == object) return;
    // Stored before the handlers run, so they already see the new selection through
    // CurrentSelected().
    _selected.Reset(object);
    Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::WantsTextInput() const {
    GameObject* s = _selected.Get();
    if (!s || !s->ActiveInHierarchy()) return false;
    for (auto& c : s->Components())
        if (auto* r = dynamic_cast<ITextInputReceiver*>(c.get()); r && c->Enabled() && r->WantsTextInput()) return true;
    return false;
}

// Handlers are looked up from the hit object upwards, so moving between two children of one
// handler sends it an exit and then an enter.
void EventSystem::UpdateEnter(PointerEventData& p, GameObject* hovered) {
    GameObject* old = p.pointerEnter.Get();
    if (old == hovered) return;
    p.pointerEnter.Reset(hovered);
    Execute<IPointerExitHandler>(FindHandler<IPointerExitHandler>(old), [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    Execute<IPointerEnterHandler>(FindHandler<IPointerEnterHandler>(hovered), [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
}

void EventSystem::HandleDown(PointerEventData& p) {
    Graphic* hit = Raycast(p.position);
    GameObject* go = hit ? hit->GetGameObject() : nullptr;
    p.taken = go != nullptr;
    p.pressPosition = p.position;
    p.eligibleForClick = true;
    p.dragging = false;
    // Both drag flags are reset before OnInitializePotentialDrag, which may clear them for this
    // press.
    p.useDragThreshold = true;
    p.releasePressOnDrag = true;
    p.rawHit.Reset(go);
    // Pressing anywhere moves keyboard focus (nothing selectable: none).
    SetSelected(FindHandler<ISelectHandler>(go));
    // With no down handler on the way up, the nearest click handler becomes the pressed object, so
    // click-only elements work too.
    GameObject* press = FindHandler<IPointerDownHandler>(go);
    if (press) Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    else press = FindHandler<IPointerClickHandler>(go);
    p.pointerPress.Reset(press);
    GameObject* drag = FindHandler<IDragHandler>(go);
    p.pointerDrag.Reset(drag);
    Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
    UpdateEnter(p, go);
}

// At 320 dpi a threshold of 10 becomes 20 pixels; at 96 dpi it would be 6, so it stays 10.
float EventSystem::DragThreshold() const {
    // The same finger travel on a dense phone screen is more pixels.
    return std::max(pixelDragThreshold, pixelDragThreshold * Screen::dpi / 160.0f);
}

void EventSystem::HandleMove(PointerEventData& p) {
    GameObject* drag = p.pointerDrag.Get();
    // Distance is measured straight from the press position, so small movements back and forth do
    // not add up to a drag.
    if (drag && !p.dragging &&
        (!p.useDragThreshold || glm::length(p.position - p.pressPosition) >= DragThreshold())) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
        // The drag takes the pointer from a different pressed element (a button in a scroll view).
        GameObject* press = p.pointerPress.Get();
        // An element that handles both press and drag keeps its press, and can still be clicked on
        // release.
        if (press && press != drag && p.releasePressOnDrag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
            p.eligibleForClick = false;
            p.pointerPress.Reset();
        }
    }
    // The move that crosses the threshold sends both OnBeginDrag and the first OnDrag.
    if (drag && p.dragging) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p); });
    Graphic* hit = Raycast(p.position);
    UpdateEnter(p, hit ? hit->GetGameObject() : nullptr);
}

// Handlers run in a fixed order: up, click, end of drag, then exit. A cancel skips only the click.
void EventSystem::HandleUp(PointerEventData& p, bool cancelled) {
    GameObject* press = p.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    Graphic* hit = cancelled ? nullptr : Raycast(p.position);
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit ? hit->GetGameObject() : nullptr);
    // The release must resolve to the very object that was pressed; sliding off a button and
    // letting go does not click it.
    if (!cancelled && p.eligibleForClick && press && clickTarget == press)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    if (p.dragging)
        Execute<IEndDragHandler>(p.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    p.dragging = false;
    UpdateEnter(p, nullptr);
}

void EventSystem::CancelPointer(int pointerId) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) return;
    HandleUp(it->second, true);
    _pointers.erase(it);
}

// Unlike CancelPointer, this keeps the pointer's entry, so its drag and hover go on. The emptied
// press prevents a second up later.
void EventSystem::ReleasePointersOn(GameObject& object) {
    for (auto& entry : _pointers) {
        PointerEventData& p = entry.second;
        if (p.pointerPress.Get() != &object) continue;
        Execute<IPointerUpHandler>(&object, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.pointerPress.Reset();
        p.eligibleForClick = false;
    }
}

void EventSystem::PollEvents() {
    Scene* scene = Scene::Current();
    if (!scene) return;
    // Raycast reads the rectangles, so layout has to be current before the first event.
    LayoutAllCanvases(*scene);
    // By reference, because takenByUI is written back into the shared event.
    for (PointerEvent& e : Input::PointerEvents()) {
        auto it = _pointers.find(e.id);
        if (e.phase == PointerPhase::Down) {
            if (it != _pointers.end()) {  // a lost up: finish the old press first
                HandleUp(it->second, true);
                _pointers.erase(it);
            }
            PointerEventData& p = _pointers[e.id];
            p.pointerId = e.id;
            p.isMouse = e.isMouse;
            p.position = e.position;
            p.delta = {0, 0};
            HandleDown(p);
            e.takenByUI = e.takenByUI || p.taken;
            continue;
        }
        if (it == _pointers.end()) continue;  // went down before the UI existed
        PointerEventData& p = it->second;
        p.delta = e.position - p.position;
        // A delta reported by the event wins over the difference of positions.
        if (e.delta != Vector2(0)) p.delta = e.delta;
        p.position = e.position;
        if (e.phase == PointerPhase::Move) {
            HandleMove(p);
        } else {
            // An up that arrives at a new position is handled as a move first, so a drag receives
            // its last stretch before it ends.
            if (p.delta != Vector2(0)) HandleMove(p);
            HandleUp(p, e.phase == PointerPhase::Cancel);
        }
        // taken is decided at the press and kept: a finger that went down outside the UI stays
        // unmarked when it slides over a button.
        e.takenByUI = e.takenByUI || p.taken;
        if (e.phase != PointerPhase::Move) _pointers.erase(e.id);
    }
    // The platform delivers typed text only while asked to (the on-screen keyboard on phones).
    if (const bool wants = WantsTextInput(); wants != _textInputOn) {
        // Remembered so that the platform is called only when the answer changes.
        _textInputOn = wants;
        if (Platform::HasGraphics()) wants ? Platform::StartTextInput() : Platform::StopTextInput();
    }
    if (const float scroll = Input::MouseScroll(); scroll != 0) {
        // The wheel uses temporary event data, leaving any held mouse press or drag untouched.
        PointerEventData p;
        p.pointerId = Input::MousePointerId;
        p.isMouse = true;
        p.position = Input::MousePosition();
        p.scrollDelta = {0, scroll};
        Graphic* hit = Raycast(p.position);
        Execute<IScrollHandler>(FindHandler<IScrollHandler>(hit ? hit->GetGameObject() : nullptr),
                                [&](IScrollHandler& h) { h.OnScroll(p); });
    }
}

void EventSystem::OnObjectDestroying(GameObject& object) {
    // A pressed element that goes away releases its pointer's press (handles read empty after).
    for (auto& [id, p] : _pointers)
        if (p.pointerPress.Get() == &object) p.eligibleForClick = false;
}

}  // namespace engine::ui
