// The world-object buttons of the HUD (reference 1920x1080, landscape):
//   InteractButtons          under the HUD's controls (hidden while dead)
//     GetInCar, Door         right of centre, above the rotate pad: offered while the player
//                            stands at a car / a door
//     Construct              sandbox maps: the move button and the rotate pad (left of the fire button)
//       Move                 follows the finger while held
//       RotatePad            four buttons, faded in while the tool is in use
//     CarPanel               the car layout: the get-out button where the jump button sits
#include "game/ui/match/InteractButtons.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/platform/Platform.h"
#include "game/player/Car.h"
#include "game/player/ConstructTool.h"
#include "game/player/Player.h"
#include "game/player/PlayerUi.h"
#include "game/player/input/LookZone.h"
#include "game/props/Door.h"
#include "game/props/InteractableGravyObject.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

// Looked up afresh at each use and may be null, so callers check it before touching the player.
Player* LocalPlayer() { return Player::Instance(); }

// The position in this array is the axis number used everywhere here: by the labels below, the
// button offsets in Create and the key list in PollKeys. Reorder one and the others must follow,
// or a button turns the piece another way than its label says.
constexpr Vector3 kRotationAxes[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
constexpr const char* kRotateLabels[4] = {"TIP+", "TIP-", "SPIN+", "SPIN-"};
constexpr float kFadeSeconds = 0.1f;

Button* MakeButton(RectTransform* parent, const std::string& label, Color color, Vector2 anchor, Vector2 position,
                   Vector2 size) {
    Button* b = UIFactory::TextButton(parent, label, color);
    b->GetComponent<RectTransform>()->Set(anchor, anchor, {0.5f, 0.5f}, position, size);
    return b;
}

// Blends each channel in a straight line: from 0.2 to 0.6 with k = 0.25 gives 0.3. k is not
// clamped here, so the caller keeps it between 0 and 1.
Color Toward(Color from, Color to, float k) {
    return Color(from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
                 from.a + (to.a - from.a) * k);
}

}  // namespace

InteractButtons* InteractButtons::Create(RectTransform* parent, RectTransform* normalPanel) {
    RectTransform* root = UIFactory::Element("InteractButtons", parent);
    root->StretchToParent();
    auto* self = root->GetGameObject()->AddComponent<InteractButtons>();
    // The normal panel is held by Ref because the car methods switch it off and on, though it is
    // not built here.
    self->_normalHudPanel.Reset(normalPanel);
    Ref<InteractButtons> me(self);

    Button* getIn = MakeButton(root, "GET IN", Color::Bytes(250, 150, 40), {1, 0}, {-730, 770}, {220, 130});
    getIn->onClick.Subscribe([me] { if (InteractButtons* b = me.Get()) b->ClickGetInCar(); });
    getIn->GetGameObject()->SetActive(false);
    self->_getInCarButton.Reset(getIn);

    // Beside GET IN: high on the right, a wide phone's short canvas (21:9) loses it off the top.
    Button* door = MakeButton(root, "DOOR", Color::Bytes(186, 140, 92), {1, 0}, {-970, 700}, {220, 110});
    door->onClick.Subscribe([me] { if (InteractButtons* b = me.Get()) b->MoveDoor(); });
    // The button's caption doubles as the door's state: RedrawDoorIcon replaces "DOOR" with "OPEN"
    // or "CLOSE".
    if (Text* caption = door->GetComponentInChildren<Text>()) self->_openDoorIcon.Reset(caption);
    door->GetGameObject()->SetActive(false);
    self->_openDoorButton.Reset(door);

    RectTransform* construct = UIFactory::Element("Construct", root);
    construct->StretchToParent();
    self->_constructPanel.Reset(construct);
    Button* move = MakeButton(construct, "MOVE", self->_constructCantMoveColor, {1, 0}, {-830, 200}, {200, 170});
    move->GetGameObject()->SetName("Move");
    {
        auto* trigger = move->GetGameObject()->AddComponent<EventTrigger>();
        trigger->dragWithoutThreshold = true;
        trigger->onPointerDown.Subscribe([me](PointerEventData& p) { if (InteractButtons* b = me.Get()) b->OnMoveDown(p); });
        // The move button covers part of the screen, so it passes its touches on to the look zone;
        // the same finger then holds the tool and turns the view.
        trigger->onDrag.Subscribe([](PointerEventData& p) { if (LookZone* l = LookZone::Instance()) l->OnTouchContinue(p); });
        trigger->onPointerUp.Subscribe([me](PointerEventData& p) {
            if (LookZone* l = LookZone::Instance()) l->OnTouchUp(p);
            // Only the finger that began the hold can end it. The release just sets a flag, and
            // MoveConstruct does the cleaning up when it next looks at it.
            if (InteractButtons* b = me.Get(); b && p.pointerId == b->_movePointer) b->_moveReleased = true;
        });
    }
    self->_constructMoveButton.Reset(move);
    // Must be read before the button is first dragged, since the glide back after a hold and the
    // reset in OnDisable both return to this spot.
    self->_moveHome = move->GetComponent<RectTransform>()->anchoredPosition;

    RectTransform* pad = UIFactory::Element("RotatePad", construct);
    pad->StretchToParent();
    auto* group = pad->GetGameObject()->AddComponent<CanvasGroup>();
    // An alpha of zero only makes the pad invisible; the two flags below are what stop its buttons
    // from taking touches.
    group->alpha = 0.0f;
    group->interactable = false;
    group->blocksRaycasts = false;
    self->_constructRotateButton.Reset(group);
    const Vector2 centre{-830, 480};
    const Vector2 offsets[4] = {{0, 95}, {0, -95}, {125, 0}, {-125, 0}};
    for (int i = 0; i < 4; ++i) {
        Button* r = MakeButton(pad, kRotateLabels[i], Color::Bytes(80, 170, 230), {1, 0}, centre + offsets[i], {130, 90});
        auto* trigger = r->GetGameObject()->AddComponent<EventTrigger>();
        trigger->dragWithoutThreshold = false;
        // Pressing and releasing only start and stop the turning. The piece itself is turned from
        // Update, on each frame the button stays down.
        trigger->onPointerDown.Subscribe([me, i](PointerEventData&) { if (InteractButtons* b = me.Get()) b->RotateConstructStart(i); });
        trigger->onPointerUp.Subscribe([me](PointerEventData&) { if (InteractButtons* b = me.Get()) b->RotateConstructEnd(); });
        self->_rotateButtons[i].Reset(r);
    }
    construct->GetGameObject()->SetActive(false);

    RectTransform* carPanel = UIFactory::Element("CarPanel", root);
    carPanel->StretchToParent();
    Button* getOut = MakeButton(carPanel, "GET OUT", Color::Bytes(230, 90, 70), {1, 0}, {-190, 190}, {250, 150});
    getOut->onClick.Subscribe([me] { if (InteractButtons* b = me.Get()) b->ClickGetOutCar(); });
    self->_getOutCarButton.Reset(getOut);
    carPanel->GetGameObject()->SetActive(false);
    self->_carHudPanel.Reset(carPanel);
    // Comes after the move button and the pad are stored, because it reads both. Forcing it sets
    // the first colour and alpha at once, with no fade.
    self->ChangeMoveToolColor(false, true);
    return self;
}

// Each registration here has its counterpart in OnDestroy; keep the two lists matched, so that
// neither registry is left with a destroyed component.
void InteractButtons::Awake() {
    CarHud::Register(this);
    PropsHud::Register(this);
}

void InteractButtons::OnDestroy() {
    CarHud::Unregister(this);
    PropsHud::Unregister(this);
}

// Update calls this every frame, so SetActive is reached only when the state really changes. A
// null component is ignored.
void InteractButtons::SetShown(Component* c, bool shown) {
    if (c && c->GetGameObject()->ActiveSelf() != shown) c->GetGameObject()->SetActive(shown);
}

Button* InteractButtons::RotateButton(int axis) const {
    return axis >= 0 && axis < 4 ? _rotateButtons[axis].Get() : nullptr;
}

// ---- Cars -------------------------------------------------------------------------------------------

void InteractButtons::ShowGetInCarButton(bool active, Car* car) {
    // The offer is remembered even when the button cannot be shown, for instance while the player
    // is driving. Update applies it again each frame, so the button appears once the player is
    // out.
    _lastCar.Reset(car);
    _getInShown = active;
    const Player* p = LocalPlayer();
    SetShown(_getInCarButton.Get(), active && car && !(p && p->CurrentCar()));
}

void InteractButtons::ShowGetOutCarButton(bool active) { SetShown(_getOutCarButton.Get(), active); }

bool InteractButtons::CarPanelShown() const {
    const RectTransform* panel = _carHudPanel.Get();
    return panel && panel->GetGameObject()->ActiveSelf();
}

void InteractButtons::ClickGetInCar() {
    Player* p = LocalPlayer();
    Car* car = _lastCar.Get();
    if (!p || !car || p->IsDead() || p->CurrentCar()) return;
    // A held piece is let go and its turning stopped before the player enters the car, as the tool
    // is not used from inside one.
    if (p->IsConstructToolUsing) p->ConstructToolStop();
    RotateConstructEnd();
    p->GetInCar(car);
    // The offer is used up here; left standing, Update would show GET IN again once the player
    // leaves the car, even far from where it was made.
    _lastCar.Reset();
    _getInShown = false;
    SetShown(_getInCarButton.Get(), false);
    ShowGetOutCarButton(true);
    SetShown(_normalHudPanel.Get(), false);
    SetShown(_carHudPanel.Get(), true);
}

// The layout goes back to normal even without a player. Update relies on this when the car
// disappears and nobody pressed the button.
void InteractButtons::ClickGetOutCar() {
    if (Player* p = LocalPlayer()) p->GetOutCar();
    ShowGetOutCarButton(false);
    SetShown(_normalHudPanel.Get(), true);
    SetShown(_carHudPanel.Get(), false);
}

// ---- Doors ------------------------------------------------------------------------------------------

void InteractButtons::ShowDoorButton(Door* door, bool show) {
    _lastDoor.Reset(door);
    // Asking to show the button without a door counts as hiding it.
    _doorShown = show && door;
    SetShown(_openDoorButton.Get(), _doorShown);
    RedrawDoorIcon();
}

void InteractButtons::RedrawDoorIcon() {
    const Door* door = _lastDoor.Get();
    if (!door) return;
    if (Text* icon = _openDoorIcon.Get()) icon->SetText(door->Opened() ? "CLOSE" : "OPEN");
}

std::string InteractButtons::DoorIconShown() const {
    const Button* b = _openDoorButton.Get();
    const Text* icon = _openDoorIcon.Get();
    return b && icon && b->GetGameObject()->ActiveInHierarchy() ? icon->GetText() : std::string();
}

// Asks for the opposite of the door's present state, then redraws the caption from what Opened()
// reports right after the call. Both the button and the key come through here.
void InteractButtons::MoveDoor() {
    Door* door = _lastDoor.Get();
    if (!door) return;
    door->MoveDoor(!door->Opened());
    RedrawDoorIcon();
}

// ---- Construct tool -------------------------------------------------------------------------------

void InteractButtons::ChangeMoveToolColor(bool canMove, bool force) {
    // The result depends on whether the tool is in use at this moment, so callers start or stop
    // the tool first and call this afterwards.
    const Player* p = LocalPlayer();
    const bool using_ = p && p->IsConstructToolUsing;
    const bool usable = using_ || canMove;
    _lastCheckConstructStatus = usable;
    _iconTarget = usable ? _constructCanMoveColor : _constructCantMoveColor;
    Button* move = _constructMoveButton.Get();
    Image* icon = move ? move->GetComponent<Image>() : nullptr;
    CanvasGroup* pad = _constructRotateButton.Get();
    // Forced, the colour and alpha jump to their targets. Otherwise only the targets are set and
    // Update fades toward them.
    if (force) {
        if (icon) icon->color = _iconTarget;
        _padAlphaTarget = usable ? 1.0f : 0.0f;
        if (pad) pad->alpha = _padAlphaTarget;
    } else {
        _padAlphaTarget = usable && using_ ? 1.0f : 0.0f;
    }
    if (icon) icon->raycastTarget = usable;
    if (pad) {
        // Touch handling switches at once, without waiting for the fade, so a pad that is still
        // fading out no longer reacts.
        pad->interactable = usable && using_;
        pad->blocksRaycasts = usable && using_;
    }
}

// Returns the target and not the alpha on screen, so it reads 1 as soon as the pad starts to fade
// in.
float InteractButtons::RotatePadAlpha() const { return _padAlphaTarget; }

void InteractButtons::RotateConstructStart(int axis) {
    _constructRotationOn = true;
    if (axis >= 0 && axis < 4) _lastConstructRotationAxis = kRotationAxes[axis];
}

void InteractButtons::RotateConstructEnd() {
    _constructRotationOn = false;
    _lastConstructRotationAxis = Vec3::Zero;
}

void InteractButtons::OnMoveDown(PointerEventData& p) {
    // A second finger on the button is ignored while the first one holds it.
    if (_moveHeld) return;
    if (LookZone* look = LookZone::Instance()) look->OnTouchDown(p);
    _moveHeld = true;
    // Cleared before the routine starts, or the release of the previous hold would end this one on
    // its first check.
    _moveReleased = false;
    _movePointer = p.pointerId;
    StartRoutine(MoveConstruct());
}

// Runs for the length of one hold. Release, death, entering a car or losing the player leaves the
// loop, and the code after it puts everything back. If the component is disabled meanwhile, that
// ending is not reached and OnDisable does the work.
Routine InteractButtons::MoveConstruct() {
    if (Player* p = LocalPlayer()) p->ConstructToolStart();
    ChangeMoveToolColor(true, false);
    co_await NextFrame();
    while (true) {
        Player* p = LocalPlayer();
        LookZone* look = LookZone::Instance();
        if (!p || _moveReleased || p->IsDead() || p->CurrentCar()) break;
        // The button rides under the finger; the finger turns the view, so the piece follows.
        if (Button* b = _constructMoveButton.Get(); b && look && look->Tracks(_movePointer)) {
            RectTransform* rt = b->GetComponent<RectTransform>();
            const Canvas* canvas = rt->GetCanvas();
            // Touch positions are in screen pixels and anchoredPosition in canvas units. At a
            // scale of 1.5, a finger 60 pixels away moves the button by 40 units. The lower limit
            // prevents a division by zero.
            const float scale = canvas ? std::max(canvas->ScaleFactor(), 1e-3f) : 1.0f;
            rt->anchoredPosition += (look->CurrentTouchPosition() - rt->ScreenRect().Center()) / scale;
        }
        co_await NextFrame();
    }
    if (Player* p = LocalPlayer()) p->ConstructToolStop();
    _moveHeld = false;
    RotateConstructEnd();
    ChangeMoveToolColor(false, false);
    if (Button* b = _constructMoveButton.Get()) {
        // The glide back outlasts this routine, so it holds a Ref; if the button is destroyed on
        // the way, the setter does nothing.
        Ref<RectTransform> rt(b->GetComponent<RectTransform>());
        Tween::To([rt] { return rt ? rt->anchoredPosition : Vector2(0); },
                  [rt](const Vector2& v) { if (RectTransform* r = rt.Get()) r->anchoredPosition = v; }, _moveHome, 0.15f);
    }
}

void InteractButtons::OnDisable() {
    // The routine stops with the HUD: a held piece is let go here.
    if (_moveHeld || _keyMove)
        if (Player* p = LocalPlayer()) p->ConstructToolStop();
    // Both ways of holding the tool, finger and key, are cleared, so the next enable starts with
    // nothing held. The button then jumps home without a glide.
    _moveHeld = _keyMove = false;
    _keyAxis = -1;
    RotateConstructEnd();
    if (Button* b = _constructMoveButton.Get()) b->GetComponent<RectTransform>()->anchoredPosition = _moveHome;
}

// ---- Every frame ------------------------------------------------------------------------------------

void InteractButtons::PollKeys() {
    Player* p = LocalPlayer();
    if (!p || p->IsDead()) return;
    auto down = [](KeyCode k, GamepadButton b) { return Input::GetKeyDown(k) || Input::GetGamepadButtonDown(b); };
    auto held = [](KeyCode k, GamepadButton b) { return Input::GetKey(k) || Input::GetGamepadButton(b); };
    const bool toolHeld = _moveHeld || _keyMove;
    // The car and door keys rest while a piece is held, whether by finger or by key.
    if (!toolHeld) {
        if (down(KeyCode::F, GamepadButton::North)) {
            // One key serves both directions: in a car it gets out, otherwise it gets in, provided
            // a car is on offer.
            if (p->CurrentCar()) ClickGetOutCar();
            else if (_getInShown) ClickGetInCar();
        }
        if (down(KeyCode::E, GamepadButton::RightStick)) MoveDoor();
    }
    const bool sandbox = SandboxMapSelected() && !p->CurrentCar();
    // Entering a car or leaving a sandbox map makes this false, so the tool is put away even with
    // the key still down.
    const bool wantTool = sandbox && held(KeyCode::Q, GamepadButton::LeftStick);
    // A hold already begun by finger takes precedence, so the key does not start the tool a second
    // time.
    if (wantTool && !_keyMove && !_moveHeld) {
        _keyMove = true;
        p->ConstructToolStart();
        ChangeMoveToolColor(true, false);
    } else if (!wantTool && _keyMove) {
        _keyMove = false;
        p->ConstructToolStop();
        RotateConstructEnd();
        _keyAxis = -1;
        ChangeMoveToolColor(false, false);
    }
    // Tested again and not taken from `toolHeld`, because the lines above may just have started or
    // ended the key hold.
    if (!(_moveHeld || _keyMove)) return;
    // The rotate pad on keys 1-4, or the d-pad: up / down tip, right / left spin (the HUD's own
    // d-pad shortcuts rest while the tool is held).
    const bool keys[4] = {held(KeyCode::Alpha1, GamepadButton::DpadUp), held(KeyCode::Alpha2, GamepadButton::DpadDown),
                          held(KeyCode::Alpha3, GamepadButton::DpadRight), held(KeyCode::Alpha4, GamepadButton::DpadLeft)};
    int axis = -1;
    // The lowest number wins: with keys 2 and 4 both down, the axis is 1.
    for (int i = 0; i < 4 && axis < 0; ++i)
        if (keys[i]) axis = i;
    // Acts only on a change. With no key down the axis stays -1, so a turn begun by touching the
    // pad is not stopped each frame. Going from key 1 to key 3 switches the axis directly, without
    // a stop between.
    if (axis != _keyAxis) {
        if (axis >= 0) RotateConstructStart(axis);
        else if (_keyAxis >= 0) RotateConstructEnd();
        _keyAxis = axis;
    }
}

void InteractButtons::Update() {
    Player* p = LocalPlayer();
    const bool inCar = p && p->CurrentCar();
    // A car that went away (cleared, destroyed) under its driver: back to the normal layout.
    if (!inCar && CarPanelShown()) ClickGetOutCar();
    SetShown(_constructPanel.Get(), p && SandboxMapSelected() && !inCar && !p->IsDead());
    // The car or door may be destroyed while its button is showing. Its Ref is then empty, and the
    // offer is withdrawn.
    if (_getInShown && !_lastCar) ShowGetInCarButton(false, nullptr);
    if (_doorShown && !_lastDoor) ShowDoorButton(nullptr, false);
    SetShown(_getInCarButton.Get(), _getInShown && _lastCar && !inCar);
    SetShown(_openDoorButton.Get(), _doorShown && !inCar);
    PollKeys();
    // Comes after PollKeys, so a key pressed this frame already turns the piece.
    if (_constructRotationOn && p)
        if (InteractableGravyObject* piece = p->TargetInteractableGravyObject()) piece->Rotating(_lastConstructRotationAxis);
    // Colour and pad fades.
    const float k = std::clamp(Time::unscaledDeltaTime / kFadeSeconds, 0.0f, 1.0f);
    // Each frame covers a share k of what is left, so the fade slows toward its end. At 60 frames
    // a second k is about 0.017 / 0.1 = 0.17, and a frame of 0.1 seconds or longer lands on the
    // target at once. Unscaled time keeps the fade going while game time is slowed or stopped.
    if (Button* move = _constructMoveButton.Get())
        if (Image* icon = move->GetComponent<Image>()) icon->color = Toward(icon->color, _iconTarget, k);
    if (CanvasGroup* pad = _constructRotateButton.Get())
        pad->alpha += (_padAlphaTarget - pad->alpha) * k;
}

}  // namespace game
