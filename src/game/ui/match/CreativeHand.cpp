// The hand cursor:
//   [CreativeHand]   RectTransform anchored at the canvas's lower-left corner, CreativeHand
//     Hand           the drawn hand (a palm and a pointing finger), tilted 35 degrees
#include "game/ui/match/CreativeHand.h"

#include "engine/anim/Animation.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

// Template builder that `Launch` registers. It needs a current scene, as the build scope
// dereferences it; a null parent is passed on as a null rect.
GameObject* BuildHand(Transform* parent) {
    Scene::BuildScope scope(*Scene::Current());
    RectTransform* root = UIFactory::Element("[CreativeHand]", parent ? parent->GetComponent<RectTransform>() : nullptr);
    // Anchored at the canvas's lower-left corner, so `anchoredPosition` is in the same space as
    // the pointer position `Update` computes. The pivot is the middle of the top edge, so the
    // finger's end follows the pointer, not the palm.
    root->Set({0, 0}, {0, 0}, {0.5f, 1.0f}, {0, 0}, {90, 120});
    RectTransform* hand = UIFactory::Element("Hand", root);
    hand->StretchToParent();
    hand->GetTransform()->SetLocalEulerAngles({0, 0, 35});
    Image* palm = UIFactory::Panel(hand, Color::Bytes(255, 224, 189));
    palm->sprite = UISkin::Default().circle;
    palm->raycastTarget = false;
    palm->GetComponent<RectTransform>()->Set({0, 0}, {1, 0.6f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image* finger = UIFactory::Panel(hand, Color::Bytes(255, 224, 189));
    finger->raycastTarget = false;
    // Anchors are fractions of the 90x120 box: the finger is 0.24 * 90 = 21.6 wide and starts at
    // 45% of the height, overlapping the palm, which ends at 60%, so no gap shows.
    finger->GetComponent<RectTransform>()->Set({0.38f, 0.45f}, {0.62f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    root->GetGameObject()->AddComponent<CreativeHand>();
    return root->GetGameObject();
}

}  // namespace

CreativeHand* CreativeHand::Launch() {
    // Registered on first use only; later launches reuse the template.
    if (!Resources::HasTemplate(ResourcePath))
        Resources::RegisterTemplate(ResourcePath, [](const TemplateContext& ctx) { return BuildHand(ctx.parent); });
    const std::vector<Canvas*> canvases = Canvas::Enabled();
    if (canvases.empty()) return nullptr;
    GameObject* hand = Resources::Instantiate(ResourcePath, canvases.front()->GetTransform());
    return hand ? hand->GetComponent<CreativeHand>() : nullptr;
}

void CreativeHand::Awake() {
    _myTranform.Reset(GetComponent<RectTransform>());
    // Starting with the target at the current position keeps the hand still until a pointer event
    // arrives.
    if (RectTransform* rt = _myTranform.Get()) _target = rt->anchoredPosition;
    // The hand is a picture, never a target for the fingers.
    for (Image* image : GetComponentsInChildren<Image>(true)) image->raycastTarget = false;
}

// Animates the root's scale and the first child's tilt together. The tweens hold `Ref`s because
// the hand may be destroyed before they end.
void CreativeHand::Press(bool down) {
    _pressed = down;
    Ref<Transform> self(GetTransform());
    const Vector3 scale(down ? 0.8f : 1.0f);
    Tween::To([self] { return self ? self->LocalScale() : Vector3(1); },
              [self](const Vector3& v) { if (Transform* t = self.Get()) t->SetLocalScale(v); }, scale, PressSeconds);
    if (GetGameObject()->Children().empty()) return;
    Ref<Transform> child(GetGameObject()->Children()[0]->GetTransform());
    // The z angle stays at the resting 35 degrees; pressing only adds 15 degrees about x and y.
    const Vector3 angles = down ? Vector3(15, 15, 35) : Vector3(0, 0, 35);
    Tween::To([child] { return child ? child->LocalEulerAngles() : Vector3(0); },
              [child](const Vector3& v) { if (Transform* t = child.Get()) t->SetLocalEulerAngles(v); }, angles,
              PressSeconds);
}

void CreativeHand::Update() {
    RectTransform* rt = _myTranform.Get();
    if (!rt) return;
    const Canvas* canvas = rt->GetCanvas();
    // Pointer positions are divided by this to get canvas units: at scale 2, (800, 400) becomes
    // (400, 200). The floor prevents a division by zero.
    const float scale = canvas ? std::max(canvas->ScaleFactor(), 1e-3f) : 1.0f;
    for (const PointerEvent& e : Input::PointerEvents()) {
        _target = e.position / scale;
        if (!_seenPointer) rt->anchoredPosition = _target;  // first sight: it appears under the pointer
        _seenPointer = true;
        // `_pressed` lets only a change of state start a tween, so a second finger going down does
        // not restart the press.
        if (e.phase == PointerPhase::Down && !_pressed) Press(true);
        if ((e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel) && _pressed) Press(false);
    }
    const Vector2 to = _target - rt->anchoredPosition;
    const float step = Speed * Time::unscaledDeltaTime;
    const float dist = glm::length(to);
    // Lands exactly on the target when it is within one step, which also avoids dividing by a zero
    // distance. At 60 frames a second a step is 800 / 60, about 13.3 units.
    rt->anchoredPosition = dist <= step ? _target : rt->anchoredPosition + to / dist * step;
}

}  // namespace game
