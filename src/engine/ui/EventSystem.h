#pragma once
/// Pointer events for user-interface elements. The EventSystem (a scene system
/// that runs right after the platform's events) hit-tests each pointer event
/// against the screen-space canvases, top-most first, and sends it to the
/// handlers of the element it hit: each pointer id keeps its own pressed and
/// dragged element, so several fingers work at once. Events it takes are
/// marked `takenByUI` so gameplay touch surfaces do not also act on them.
/// A drag past the threshold hands the pointer to the nearest drag handler
/// (a scroll view), which cancels the press of the button under the finger.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine::ui {

class Graphic;

struct PointerEventData {
    int pointerId = 0;
    bool isMouse = false;
    Vector2 position{0};       ///< screen pixels, bottom-left origin
    Vector2 delta{0};          ///< movement since this pointer's previous event
    Vector2 pressPosition{0};  ///< where it went down
    Vector2 scrollDelta{0};
    Ref<GameObject> pointerPress;  ///< receives up and click
    Ref<GameObject> pointerDrag;   ///< receives the drag events
    Ref<GameObject> pointerEnter;  ///< the element under the pointer
    Ref<GameObject> rawHit;        ///< the graphic that was hit at press time
    bool dragging = false;
    bool eligibleForClick = false;
    /// Handlers of InitializePotentialDrag may clear it to drag at once (sliders).
    bool useDragThreshold = true;
    /// When a drag starts on another element than the pressed one, the press is
    /// released (a scroll view taking the finger from a button). A drag handler
    /// may clear it in InitializePotentialDrag to let both work on one finger.
    bool releasePressOnDrag = true;
    bool taken = false;  ///< the press hit the UI
};

class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
class IInitializePotentialDragHandler { public: virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData&) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
class IScrollHandler { public: virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };
/// Implemented by elements that take typed text while selected.
class ITextInputReceiver { public: virtual ~ITextInputReceiver() = default; virtual bool WantsTextInput() const = 0; };
class ISelectHandler { public: virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
class IDeselectHandler { public: virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };

/// Pointer events as Event members, for wiring handlers without a subclass
/// (touch areas, HUD buttons that act on press and release). By default it
/// drags at once, so a held touch area tracks every movement of its finger.
class EventTrigger final : public Component,
                           public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
                           public IPointerEnterHandler, public IPointerExitHandler,
                           public IInitializePotentialDragHandler, public IBeginDragHandler,
                           public IDragHandler, public IEndDragHandler {
public:
    Event<PointerEventData&> onPointerDown, onPointerUp, onPointerClick, onPointerEnter, onPointerExit;
    Event<PointerEventData&> onBeginDrag, onDrag, onEndDrag;
    /// Start dragging at once instead of after the threshold.
    bool dragWithoutThreshold = true;
    /// Dragging here keeps a child's press (a fire button on the look area stays
    /// held while the same finger aims). False hands the finger over like a scroll view.
    bool keepChildPress = false;

    void OnPointerDown(PointerEventData& e) override { onPointerDown.Raise(e); }
    void OnPointerUp(PointerEventData& e) override { onPointerUp.Raise(e); }
    void OnPointerClick(PointerEventData& e) override { onPointerClick.Raise(e); }
    void OnPointerEnter(PointerEventData& e) override { onPointerEnter.Raise(e); }
    void OnPointerExit(PointerEventData& e) override { onPointerExit.Raise(e); }
    void OnInitializePotentialDrag(PointerEventData& e) override {
        if (dragWithoutThreshold) e.useDragThreshold = false;
        if (keepChildPress) e.releasePressOnDrag = false;
    }
    void OnBeginDrag(PointerEventData& e) override { onBeginDrag.Raise(e); }
    void OnDrag(PointerEventData& e) override { onDrag.Raise(e); }
    void OnEndDrag(PointerEventData& e) override { onEndDrag.Raise(e); }
};

class EventSystem final : public SceneSystem {
public:
    /// Right after the platform has fed this frame's events.
    int Order() const override { return SystemOrder::UIEvents; }
    void PollEvents() override;
    void OnObjectDestroying(GameObject& object) override;

    /// Movement in pixels before a press becomes a drag (at 160 dpi; scaled up on denser screens).
    float pixelDragThreshold = 10.0f;
    float DragThreshold() const;

    /// The top-most raycast target under a screen point (pointer-blocking
    /// canvas groups and masks respected), or nullptr.
    Graphic* Raycast(Vector2 screenPosition) const;
    /// The element that has keyboard focus (an input field), or nullptr.
    GameObject* CurrentSelected() const { return _selected.Get(); }
    void SetSelected(GameObject* object);
    /// True while a focused element wants typed text (the platform shows the
    /// on-screen keyboard / starts text input).
    bool WantsTextInput() const;
    /// Pointers currently down, by id.
    const std::map<int, PointerEventData>& Pointers() const { return _pointers; }
    /// Sends an up (without click) to what a pointer presses and forgets it.
    void CancelPointer(int pointerId);
    /// Sends a pointer-up to every press held on `object` (a HUD releasing a held button).
    void ReleasePointersOn(GameObject& object);
    /// Runs the layout pass over every canvas (also done before pointers and drawing).
    static void LayoutAllCanvases(Scene& scene);

    /// First object from `start` up whose enabled component implements H.
    template <typename H>
    static GameObject* FindHandler(GameObject* start);
    /// Calls `fn` on every enabled H of `target`; false when there is none.
    template <typename H, typename F>
    static bool Execute(GameObject* target, F&& fn);

private:
    void HandleDown(PointerEventData& p);
    void HandleMove(PointerEventData& p);
    void HandleUp(PointerEventData& p, bool cancelled);
    void UpdateEnter(PointerEventData& p, GameObject* hovered);

    std::map<int, PointerEventData> _pointers;
    Ref<GameObject> _selected;
    bool _textInputOn = false;
};

template <typename H>
GameObject* EventSystem::FindHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->Parent()) {
        if (!o->ActiveInHierarchy()) continue;
        for (auto& c : o->Components())
            if (dynamic_cast<H*>(c.get()) && c->Enabled()) return o;
    }
    return nullptr;
}

template <typename H, typename F>
bool EventSystem::Execute(GameObject* target, F&& fn) {
    if (!target) return false;
    bool any = false;
    // Collect first: a handler may add or remove components.
    std::vector<Ref<Component>> list;
    for (auto& c : target->Components())
        if (dynamic_cast<H*>(c.get()) && c->Enabled()) list.emplace_back(c.get());
    for (auto& ref : list)
        if (Component* c = ref.Get(); c && c->Enabled()) {
            fn(*dynamic_cast<H*>(c));
            any = true;
        }
    return any;
}

}  // namespace engine::ui
