// The sandbox's world objects through the HUD, as a player's fingers use them on
// the sandbox map: a car entered, driven with the joystick and left; a door opened
// and closed (and smashed while the player stands at it); a building piece that
// settles and cuts the navigation mesh, is carried by the move button and turned
// with the rotate pad; and a portal that keeps the player's facing.
#include <gtest/gtest.h>

#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "game/agents/Nextbot.h"
#include "game/data/Configuration.h"
#include "game/match/MatchFixture.h"
#include "game/player/Car.h"
#include "game/player/ConstructTool.h"
#include "game/player/Player.h"
#include "game/player/input/PlayerJoystick.h"
#include "game/props/Door.h"
#include "game/props/InteractableGravyObject.h"
#include "game/props/PortalTeleport.h"
#include "game/ui/Interface.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/InteractButtons.h"

using namespace engine;
using namespace game;

namespace {

// Later moves of the thumb are fed as offsets from this point, so an offset of Reach() in length
// pushes the stick to its rim.
const Vector2 ThumbSpot{200, 200};  // inside the joystick zone (lower left)

// Starts a human match on the sandbox map and looks up its HUD, interact buttons and player once.
// The pointers are borrowed and may be null, so each test asserts the ones it uses before going
// on. The helpers feed pointer events or move bodies directly, and the tests step the harness
// between an action and the expectations that depend on game logic.
struct SandboxHud : MatchFixture {
    SandboxHud() {
        Time::timeScale = 1.0f;
        level = Start(MapType::Sandbox, PlayerType::Human);
        hud = Interface::Instance()->Windows().Game.Get();
        buttons = hud ? hud->Interact() : nullptr;
        player = Player::Instance();
        harness.Step();
        if (player) player->IsInvulnerable = true;
    }
    // The time scale is global and outlives the fixture, so it is put back for the next test in
    // the same process.
    ~SandboxHud() { Time::timeScale = 1.0f; }
    // Hands one raw pointer event to Input. The id stands for a finger and must stay the same from
    // Down through Move to Up. The tests use 1 for the joystick, 3 for the move button and 8 for
    // the spin button, so that fingers can be down together without mixing.
    void Feed(int id, PointerPhase phase, Vector2 at) {
        PointerEvent e;
        e.id = id;
        e.phase = phase;
        e.position = at;
        Input::FeedPointer(e);
    }
    static Vector2 CentreOf(ui::Button* b) { return b->GetComponent<ui::RectTransform>()->ScreenRect().Center(); }
    // Looks at the whole hierarchy, so a button that is active itself but sits in a hidden panel
    // counts as not shown. A null button counts as not shown too.
    static bool Shown(ui::Button* b) { return b && b->GetGameObject()->ActiveInHierarchy(); }
    // The assertion returns from this helper only: after a tap on a hidden button the test is
    // marked failed but runs on. Finger 7 is not used by any of the held drags.
    void Tap(ui::Button* b) {
        ASSERT_TRUE(Shown(b));
        harness.Tap(b, 7);
    }
    /// The player walks (is put) to `at`, facing along `forward`.
    void PutPlayer(const Vector3& at) {
        // The controller is off while the transform is written, so that it takes up the new place
        // when switched on instead of working against the jump. Only the position is written here;
        // the rotation stays as it was.
        auto* cc = player->GetComponent<CharacterController>();
        cc->SetEnabled(false);
        player->GetTransform()->SetPosition(at);
        cc->SetEnabled(true);
    }
    /// A clear lane of open ground: 40 m along +Z and 12 m to the right (for a turn), none of
    /// the map's props in it.
    Vector3 ClearLane() const {
        // Tries a 21 by 21 grid of starting points and returns the first that passes, beginning at
        // (-60, -60) and running through z before x moves on.
        for (float x = -60; x <= 60; x += 6)
            for (float z = -60; z <= 60; z += 6) {
                // Probes up to 23 rows by 5 columns of spheres and stops at the first hit. With a
                // radius of 1.5 at height 1.6 a sphere's lowest point is at 0.1, so flat ground at
                // 0 does not count as an obstacle. The probes begin 4 m behind and to the left of
                // the start, which leaves room for the car's own body.
                bool clear = true;
                for (float dz = -4; dz <= 40 && clear; dz += 2)
                    for (float dx = -4; dx <= 12 && clear; dx += 4)
                        clear = !Physics::CheckSphere({x + dx, 1.6f, z + dz}, 1.5f, Physics::DefaultRaycastLayers,
                                                      QueryTriggerInteraction::Ignore);
                RaycastHit ground;
                // The ray runs from y 5 down to y -5. A start whose surface is at 0.3 or higher is
                // refused, so the lane does not begin on top of something. The hit point is
                // returned, not the grid point, so the caller gets the real ground height.
                if (clear && Physics::Raycast({x, 5, z}, {0, -1, 0}, ground, 10.0f) && ground.point.y < 0.3f)
                    return ground.point;
            }
        // This function returns a value, so a fatal assertion cannot be used in it. The failure is
        // recorded and the origin goes back to let the caller finish.
        ADD_FAILURE() << "no clear lane on the map";
        return Vector3(0);
    }
    /// The car spawned by the sandbox, moved to the start of a clear lane facing +Z.
    Car* CarOnLane() {
        // Takes the first configured car. It is placed 0.3 m above the ground to drop onto its
        // wheels, so callers step the harness for a second or more before they use it. The
        // identity rotation points it along +Z, the long way of the lane.
        GameObject* o = level->Sandbox().SandboxSpawnCar(Configuration::Data().Cars().front());
        if (!o) return nullptr;
        o->GetTransform()->SetPositionAndRotation(ClearLane() + Vector3(0, 0.3f, 0), Quat::Identity);
        return o->GetComponent<Car>();
    }
    // The joystick's radius in screen pixels, the unit pointer events use. The radius is held in
    // canvas units: 100 units at a scale factor of 0.5 would be 50 pixels.
    float Reach() const {
        OnScreenStick* stick = PlayerJoystick::Instance()->Stick();
        return stick->radius * stick->GetComponent<ui::RectTransform>()->GetCanvas()->ScaleFactor();
    }
    // Falls back to the first preset when none has the type, so the configured list must not be
    // empty. The result refers to the configuration's own data.
    const ConstructObjectPreset& Piece(ConstructType type) const {
        for (const ConstructObjectPreset& p : Configuration::Data().ConstructObjects())
            if (p.Type == type) return p;
        return Configuration::Data().ConstructObjects().front();
    }
    Level* level = nullptr;
    GameWindow* hud = nullptr;
    InteractButtons* buttons = nullptr;
    Player* player = nullptr;
};

}  // namespace

TEST(SandboxCar, EnteredDrivenAndLeftThroughTheHudButtons) {
    SandboxHud t;
    ASSERT_TRUE(t.level && t.buttons && t.player);
    Car* car = t.CarOnLane();
    ASSERT_NE(car, nullptr);
    GameObject* carObject = car->GetGameObject();
    EXPECT_FALSE(car->CameraObject()->ActiveSelf()) << "an empty car's camera is off";
    t.harness.StepSeconds(1.5f);
    ASSERT_TRUE(car->Wheels()->Built());
    EXPECT_FALSE(SandboxHud::Shown(t.buttons->GetInCarButton())) << "nobody at the car yet";

    // Walking up to the driver's door offers the get-in button.
    t.PutPlayer(car->ExitPoint() - Vector3(0, 1.0f, 0));
    // The offer depends on where the player stands, so a few frames pass for the car to be noticed
    // before the button is checked.
    t.harness.StepFrames(5);
    ASSERT_TRUE(SandboxHud::Shown(t.buttons->GetInCarButton()));
    EXPECT_EQ(t.buttons->LastCar(), car);
    t.Tap(t.buttons->GetInCarButton());
    EXPECT_EQ(car->Driver(), t.player);
    EXPECT_TRUE(car->CanMove());
    EXPECT_FALSE(t.player->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(t.buttons->CarPanelShown());
    EXPECT_TRUE(SandboxHud::Shown(t.buttons->GetOutCarButton()));
    EXPECT_FALSE(SandboxHud::Shown(t.buttons->GetInCarButton()));
    EXPECT_FALSE(SandboxHud::Shown(t.hud->JumpButton())) << "the normal buttons give way to the car's";
    EXPECT_FALSE(SandboxHud::Shown(t.buttons->MoveButton()));
    EXPECT_EQ(Camera::Main(), car->CameraObject()->GetComponent<Camera>()) << "the chase camera shows the car";

    // The thumb pushes the joystick forward: the car drives off the way it faces.
    const Vector3 start = carObject->GetTransform()->Position();
    const Vector3 facing = carObject->GetTransform()->Forward();
    t.Feed(1, PointerPhase::Down, ThumbSpot);
    // The press gets a frame of its own, so the stick sees where the thumb landed before it sees
    // the thumb move.
    t.harness.Step();
    t.Feed(1, PointerPhase::Move, ThumbSpot + Vector2(0, t.Reach()));
    t.harness.StepSeconds(2.5f);
    const Vector3 driven = carObject->GetTransform()->Position() - start;
    // The projection on the old facing counts only forward travel; sliding sideways or rolling
    // backwards would not reach the 8 m.
    EXPECT_GT(glm::dot(driven, facing), 8.0f);
    EXPECT_GT(car->Wheels()->ForwardSpeed(), 4.0f);
    // The player's object is inactive during the ride, so this shows that its position is still
    // carried along with the car.
    EXPECT_LT(glm::distance(t.player->GetTransform()->Position(), car->DriverPoint()->Position()), 0.01f)
        << "the player rides at the driver point";
    // Thumb to the right: it turns right.
    t.Feed(1, PointerPhase::Move, ThumbSpot + Vector2(t.Reach() * 0.8f, t.Reach() * 0.6f));
    t.harness.StepSeconds(1.5f);
    const Vector3 turned = carObject->GetTransform()->Forward();
    // For a car facing +Z that turns towards +X the cross product points along +Y, so a right turn
    // is positive. On level ground 0.2 is the sine of about 11.5 degrees.
    EXPECT_GT(glm::dot(glm::cross(facing, turned), Vector3(0, 1, 0)), 0.2f) << "a right turn (about +Y)";
    // Pulling back brakes the car to a stop before it reverses.
    t.Feed(1, PointerPhase::Move, ThumbSpot - Vector2(0, t.Reach()));
    float slowest = 100.0f;
    // Leaves the loop as soon as the car is nearly still, because holding the stick back any
    // longer would start it reversing. The 240 steps are the upper limit if it never slows down.
    for (int i = 0; i < 240 && car->Wheels()->ForwardSpeed() > 0.3f; ++i) {
        t.harness.Step();
        slowest = std::min(slowest, car->Wheels()->ForwardSpeed());
    }
    EXPECT_LT(car->Wheels()->ForwardSpeed(), 0.5f) << "stopped within four seconds";
    t.Feed(1, PointerPhase::Up, ThumbSpot - Vector2(0, t.Reach()));
    t.harness.StepFrames(3);

    // Out through the get-out button.
    const Vector3 exit = car->ExitPoint();
    t.Tap(t.buttons->GetOutCarButton());
    EXPECT_TRUE(t.player->GetGameObject()->ActiveSelf());
    EXPECT_EQ(t.player->CurrentCar(), nullptr);
    EXPECT_EQ(car->Driver(), nullptr);
    EXPECT_FALSE(car->CanMove());
    EXPECT_LT(glm::distance(t.player->GetTransform()->Position(), exit), 0.6f);
    EXPECT_FALSE(t.buttons->CarPanelShown());
    EXPECT_TRUE(SandboxHud::Shown(t.hud->JumpButton()));
    EXPECT_FALSE(car->CameraObject()->ActiveSelf());
    EXPECT_NE(Camera::Main(), car->CameraObject()->GetComponent<Camera>());
    // Parked: the hand brake holds it.
    t.harness.StepSeconds(1.0f);
    // The absolute value catches a roll in either direction.
    EXPECT_LT(std::fabs(car->Wheels()->ForwardSpeed()), 0.3f);
}

TEST(SandboxCar, KeyboardAndGamepadGetInAndOut) {
    SandboxHud t;
    ASSERT_TRUE(t.level && t.buttons && t.player);
    Car* car = t.CarOnLane();
    ASSERT_NE(car, nullptr);
    t.harness.StepSeconds(1.0f);
    t.PutPlayer(car->ExitPoint() - Vector3(0, 1.0f, 0));
    t.harness.StepFrames(5);
    Input::SetGamepadConnected(true);
    // The press and the release each get a step, so the game sees one full push of the button. The
    // F key below is fed in the same way.
    Input::FeedGamepadButton(GamepadButton::North, true);
    t.harness.Step();
    Input::FeedGamepadButton(GamepadButton::North, false);
    t.harness.Step();
    EXPECT_EQ(car->Driver(), t.player) << "the north button gets in";
    Input::FeedKey(KeyCode::F, true);
    t.harness.Step();
    Input::FeedKey(KeyCode::F, false);
    t.harness.Step();
    EXPECT_EQ(car->Driver(), nullptr) << "F gets out";
    EXPECT_FALSE(t.buttons->CarPanelShown());
    // The connected state belongs to Input and not to the fixture, so it is cleared here for the
    // tests that follow.
    Input::SetGamepadConnected(false);
}

TEST(SandboxDoor, OpensAndClosesFromItsButtonAndASmashedDoorTakesItsButtonAway) {
    SandboxHud t;
    ASSERT_TRUE(t.level && t.buttons && t.player);
    // Twelve metres ahead is out of the button's range, so the first check can show that there is
    // no offer from afar.
    const Vector3 at = t.player->GetTransform()->Position() + t.player->GetTransform()->Forward() * 12.0f;
    GameObject* doorObject = Resources::Instantiate("Prefabs/Props/Door", t.level->GetTransform(), at, Quat::Identity);
    ASSERT_NE(doorObject, nullptr);
    // Damage goes in through this component. It sits on the same object as the Door, so breaking
    // the piece takes the door with it.
    auto* piece = doorObject->AddComponent<InteractableGravyObject>();
    piece->breakable = true;
    Door* door = doorObject->GetComponent<Door>();
    t.harness.StepFrames(3);
    EXPECT_FALSE(SandboxHud::Shown(t.buttons->DoorButton())) << "far from the door";

    // The door stands unrotated at this point, so the player ends up 1.2 m away on its -Z side.
    t.PutPlayer(at + Vector3(0, 0.05f, -1.2f));
    t.harness.StepFrames(5);
    ASSERT_TRUE(SandboxHud::Shown(t.buttons->DoorButton()));
    EXPECT_EQ(t.buttons->DoorIconShown(), "OPEN");
    t.Tap(t.buttons->DoorButton());
    EXPECT_TRUE(door->Opened());
    EXPECT_EQ(t.buttons->DoorIconShown(), "CLOSE");
    // Opened() flips with the tap, while the leaf needs time to swing. The angle is therefore
    // compared only after the wait, here and again after closing.
    t.harness.StepSeconds(0.6f);
    EXPECT_NEAR(door->LeafAngle(), door->openAngle, 0.01f) << "the leaf swung open";
    t.Tap(t.buttons->DoorButton());
    EXPECT_FALSE(door->Opened());
    EXPECT_EQ(t.buttons->DoorIconShown(), "OPEN");
    t.harness.StepSeconds(0.6f);
    EXPECT_NEAR(door->LeafAngle(), 0.0f, 0.01f);

    // Walking away hides the button; coming back shows it again.
    t.PutPlayer(at + Vector3(0, 0.05f, -9.0f));
    t.harness.StepFrames(5);
    EXPECT_FALSE(SandboxHud::Shown(t.buttons->DoorButton()));
    t.PutPlayer(at + Vector3(0, 0.05f, -1.2f));
    t.harness.StepFrames(5);
    ASSERT_TRUE(SandboxHud::Shown(t.buttons->DoorButton()));

    // A nextbot smashes it while the player stands there.
    Ref<Door> ref(door);
    piece->TakeDamage(150.0f, at);
    t.harness.StepFrames(3);
    EXPECT_FALSE(SandboxHud::Shown(t.buttons->DoorButton()));
    EXPECT_FALSE(ref) << "no door any more";
    // No expectation follows: the call passes by returning without a door to act on.
    t.buttons->MoveDoor();  // nothing remembered: nothing happens
}

TEST(SandboxConstruct, APiecesSettlesCutsTheNavMeshAndIsCarriedAndTurnedFromTheHud) {
    SandboxHud t;
    ASSERT_TRUE(t.level && t.buttons && t.player);
    const Vector3 feet = t.player->GetTransform()->Position();
    const Vector3 ahead = t.player->GetTransform()->Forward();
    NavMeshHit hit;
    const Vector3 spot = feet + ahead * 8.0f;
    ASSERT_TRUE(NavMesh::SamplePosition(spot, hit, 1.0f, NavMesh::AllAreas)) << "walkable before the piece";
    GameObject* wall = t.level->Sandbox().SandboxSpawnConstructObject(t.Piece(ConstructType::Wall));
    ASSERT_NE(wall, nullptr);
    auto* piece = wall->GetComponent<InteractableGravyObject>();
    ASSERT_NE(piece, nullptr);
    // Gives the first obstacle found on the piece or its children, or null if there is none. It is
    // asked afresh at each use instead of being kept across the piece's changes of state.
    auto obstacleOf = [](GameObject* o) {
        for (NavMeshObstacle* ob : o->GetComponentsInChildren<NavMeshObstacle>()) return ob;
        return static_cast<NavMeshObstacle*>(nullptr);
    };
    ASSERT_NE(obstacleOf(wall), nullptr);
    // The piece needs this time to fall, come to rest and be frozen; the hole in the mesh is
    // checked only after that.
    t.harness.StepSeconds(2.0f);
    EXPECT_TRUE(piece->rb->IsKinematic()) << "settled and frozen";
    EXPECT_TRUE(obstacleOf(wall)->IsCarved());
    const Vector3 wallBase = wall->GetTransform()->Position();
    // The search radius is 0.15 here against 1.0 before the spawn. A wide search could find
    // walkable ground beside the wall and miss that the footprint itself is cut out.
    EXPECT_FALSE(NavMesh::SamplePosition(wallBase, hit, 0.15f, NavMesh::AllAreas)) << "its footprint is cut out";

    // Idle, the search sees the wall ahead: the move button is usable, the pad hidden.
    t.harness.StepSeconds(0.3f);
    EXPECT_TRUE(t.buttons->MoveToolUsable());
    EXPECT_EQ(t.buttons->RotatePadAlpha(), 0.0f);

    // The finger goes down on the move button: the tool grabs the wall at its distance.
    ui::Button* move = t.buttons->MoveButton();
    ASSERT_TRUE(SandboxHud::Shown(move));
    // Kept as a fixed point because the button follows the finger: its centre would be a different
    // place once the drag has begun.
    const Vector2 down = SandboxHud::CentreOf(move);
    t.Feed(3, PointerPhase::Down, down);
    t.harness.Step();
    ConstructTool* tool = t.player->Tool();
    ASSERT_EQ(t.player->TargetInteractableGravyObject(), piece);
    EXPECT_TRUE(t.player->IsConstructToolUsing);
    Transform* cam = t.player->MainCamera()->GetTransform();
    const float dist = tool->DistToObject();
    EXPECT_NEAR(dist, glm::distance(cam->Position(), tool->ObjectHitPoint()), 0.05f);
    // The wall was spawned ahead of the player, near the spot 8 m away that was sampled above, so
    // the grab distance must fall in this range.
    EXPECT_GT(dist, 6.0f);
    EXPECT_LT(dist, 9.0f);
    t.harness.StepSeconds(0.3f);
    EXPECT_EQ(t.buttons->RotatePadAlpha(), 1.0f) << "the pad shows while the tool is in use";

    // Dragging the same finger turns the view: the wall swings round with it at the same distance.
    const float yawBefore = t.player->GetTransform()->EulerAngles().y;
    // Twenty moves of 30 pixels, one per frame, make a drag of 600 pixels. Finger 3 stays down
    // afterwards, which keeps the wall held during the spin.
    for (int i = 1; i <= 20; ++i) {
        t.Feed(3, PointerPhase::Move, down + Vector2(float(i) * 30.0f, 0));
        t.harness.Step();
    }
    // The wall trails the view, so it gets a second to catch up before its distance is compared
    // with the one at the grab.
    t.harness.StepSeconds(1.0f);
    // DeltaAngle takes the short way round: from 350 to 10 degrees is 20, not -340. The direction
    // of the turn does not matter here, only its size.
    const float turned = Mathf::DeltaAngle(yawBefore, t.player->GetTransform()->EulerAngles().y);
    EXPECT_GT(std::fabs(turned), 20.0f) << "the move finger looks";
    EXPECT_NEAR(glm::distance(cam->Position(), tool->ObjectHitPoint()), dist, 0.3f);
    const Vector3 toWall = glm::normalize(tool->ObjectHitPoint() - cam->Position());
    // A dot product of 0.99 allows the wall to be about 8 degrees off the view's centre line.
    EXPECT_GT(glm::dot(toWall, cam->Forward()), 0.99f) << "it stays in the middle of the screen";
    // The button's resting place is x = -830, the value it must return to at the end. Here it has
    // to be more than 100 canvas units to the right of that.
    EXPECT_TRUE(move->GetComponent<ui::RectTransform>()->anchoredPosition.x > -830.0f + 100.0f)
        << "the button rides under the finger";

    // A second finger holds the spin button: the wall turns about the view's up axis.
    const Quaternion before = wall->GetTransform()->Rotation();
    ui::Button* spin = t.buttons->RotateButton(2);
    ASSERT_TRUE(spin && spin->IsInteractable());
    t.Feed(8, PointerPhase::Down, SandboxHud::CentreOf(spin));
    t.harness.StepSeconds(1.0f);
    t.Feed(8, PointerPhase::Up, SandboxHud::CentreOf(spin));
    t.harness.Step();
    EXPECT_FALSE(t.buttons->RotationOn());
    // The rotation that leads from the old pose to the new one. A quaternion's w is the cosine of
    // half the angle, so 40 degrees gives about 0.94. The absolute value is needed because q and
    // -q are the same rotation, and the clamp keeps a rounding error above 1 from making acos
    // return NaN.
    const Quaternion delta = glm::normalize(wall->GetTransform()->Rotation() * glm::inverse(before));
    const float angle = glm::degrees(2.0f * std::acos(std::clamp(std::fabs(delta.w), 0.0f, 1.0f)));
    EXPECT_NEAR(angle, 40.0f, 3.0f);

    // The finger lifts: the wall drops, the button flies home, the wall settles again and cuts
    // the mesh where it now stands.
    t.Feed(3, PointerPhase::Up, down + Vector2(600, 0));
    t.harness.Step();
    EXPECT_FALSE(t.player->IsConstructToolUsing);
    EXPECT_EQ(t.player->TargetInteractableGravyObject(), nullptr);
    EXPECT_FALSE(piece->rb->IsKinematic());
    EXPECT_TRUE(piece->rb->UseGravity());
    t.harness.StepSeconds(3.0f);
    EXPECT_NEAR(move->GetComponent<ui::RectTransform>()->anchoredPosition.x, -830.0f, 1.0f);
    EXPECT_TRUE(piece->rb->IsKinematic()) << "settled again";
    EXPECT_TRUE(obstacleOf(wall)->IsCarved());
    // Must hold for the next two checks to make sense: if the wall had come down on its old place,
    // the old footprint could not be walkable while the new one is cut out.
    ASSERT_GT(glm::distance(wall->GetTransform()->Position(), wallBase), 3.0f) << "it moved";
    EXPECT_TRUE(NavMesh::SamplePosition(wallBase, hit, 0.15f, NavMesh::AllAreas)) << "the old footprint is walkable again";
    EXPECT_FALSE(NavMesh::SamplePosition(wall->GetTransform()->Position(), hit, 0.15f, NavMesh::AllAreas))
        << "the new one is cut out";
}

TEST(Portal, CarriesThePlayerAndKeepsItsFacing) {
    SandboxHud t;
    ASSERT_TRUE(t.level && t.player);
    // The player turns a little first, so the facing to keep is not the map's default.
    Transform* body = t.player->GetTransform();
    Transform* cam = t.player->MainCamera()->GetTransform();
    const Vector3 at = body->Position() + body->Forward() * 6.0f;
    GameObject* target = GameObject::Create("Destination", t.level->GetTransform());
    target->GetTransform()->SetPosition(at + Vector3(20, 0.2f, 5));
    // If the portal passed this rotation on to the player, the facing check at the end would show
    // it.
    target->GetTransform()->SetRotation(Quat::Euler(0, 170, 0));  // a destination facing elsewhere
    GameObject* portalObject = GameObject::Create("Portal", t.level->GetTransform());
    // The trigger is a 2 m cube centred 1 m above the spot, so it reaches from the player's feet
    // up to 2 m.
    portalObject->GetTransform()->SetPosition(at + Vector3(0, 1, 0));
    auto* zone = portalObject->AddComponent<BoxCollider>();
    zone->SetIsTrigger(true);
    zone->SetSize({2, 2, 2});
    GameObject* screen = GameObject::Create("Loading");
    auto* fader = screen->AddComponent<ui::CanvasGroup>();
    // Starts switched off, so finding it active later shows that the portal turned it on.
    screen->SetActive(false);
    auto* portal = portalObject->AddComponent<PortalTeleport>();
    // The portal's references and settings are filled in before the first step, so that it does
    // not run a frame without them.
    portal->destination.Reset(target->GetTransform());
    portal->loadingScreen.Reset(screen);
    portal->canvasGroup.Reset(fader);
    portal->displayName = "Far Field";
    portal->fadeDuration = 0.5f;
    t.harness.Step();
    // Taken before the player is put into the zone, because the crossing begins within the next
    // few frames.
    const Vector3 forwardBefore = cam->Forward();
    t.PutPlayer(at);
    t.harness.StepFrames(3);
    EXPECT_TRUE(portal->Crossing());
    EXPECT_TRUE(screen->ActiveSelf());
    t.harness.StepSeconds(0.5f);
    EXPECT_GT(fader->alpha, 0.9f) << "faded in";
    // The first half second covered the fade in. These 0.7 s cover the move to the destination and
    // the fade out, which takes another 0.5 s.
    t.harness.StepSeconds(0.7f);
    EXPECT_LT(glm::distance(body->Position(), target->GetTransform()->Position()), 0.5f);
    // A dot product of 0.999 leaves room for only about 2.6 degrees of difference.
    EXPECT_GT(glm::dot(cam->Forward(), forwardBefore), 0.999f) << "the same facing on arrival";
    EXPECT_LT(fader->alpha, 0.1f);
    EXPECT_FALSE(screen->ActiveSelf());
    EXPECT_FALSE(portalObject->ActiveSelf()) << "a portal works once";
}

TEST(SandboxConstruct, ANextbotAtAPieceWearsItDownUntilItIsDebris) {
    SandboxHud t;
    ASSERT_TRUE(t.level && t.player);
    GameObject* crate = t.level->Sandbox().SandboxSpawnConstructObject(t.Piece(ConstructType::Crate));
    ASSERT_NE(crate, nullptr);
    // Held as a Ref because the component goes away when the crate breaks, and the test has to see
    // that happen.
    Ref<InteractableGravyObject> piece(crate->GetComponent<InteractableGravyObject>());
    t.harness.StepSeconds(1.0f);
    ASSERT_TRUE(piece);
    Nextbot* bot = t.level->SpawnNextbot(Configuration::Data().Nextbots().front(),
                                         crate->GetTransform()->Position() + Vector3(1.2f, 0, 0), 0);
    ASSERT_NE(bot, nullptr);
    t.level->Nextbots.emplace_back(bot);
    bot->SandboxCanMove = true;
    t.harness.StepFrames(3);
    ASSERT_TRUE(piece);
    EXPECT_LT(piece->Health, 100.0f) << "the nextbot's blow landed on the piece";
    // The rest of the blows, at once: the piece breaks into loose chunks and stays as debris.
    piece->TakeDamage(piece->Health, crate->GetTransform()->Position());
    t.harness.StepFrames(2);
    EXPECT_FALSE(piece);
    int loose = 0;
    // Counts direct children of the level whose name begins with the prefix and which have a body
    // of their own. The rfind with position 0 matches at the start of the name only.
    for (GameObject* o : t.level->GetGameObject()->Children())
        if (o->Name().rfind("Piece_", 0) == 0 && o->GetComponent<Rigidbody>()) ++loose;
    EXPECT_EQ(loose, 6);
}
