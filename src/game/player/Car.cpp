/*
 * Moves a car from the player's input while someone drives it and holds it on the brake otherwise.
 * The trigger callbacks offer the car to the HUD, GetInCar then sets the driver and _canMove, and
 * GetOutCar undoes both. Each Update carries the driver along, adds up the distance and passes
 * throttle, steering and brake to the Vehicle. LateUpdate places the camera afterwards, and does
 * nothing while the camera object is inactive.
 */
#include "game/player/Car.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "game/player/CarHud.h"
#include "game/player/Player.h"

namespace game {

using namespace engine;

namespace {
/// The chase camera: behind and above, looking a little ahead of the car.
constexpr Vector3 kCameraOffset{0.0f, 3.4f, -7.5f};
constexpr float kCameraLookAhead = 3.0f;
constexpr float kCameraFollowRate = 6.0f;
}  // namespace

void Car::SetTemplateData(const TemplateData& data) {
    _camera = data.camera;
    _driverPoint = data.driverPoint;
}

void Car::Awake() {
    _vehicle.Reset(GetComponent<Vehicle>());
    if (GameObject* cam = _camera.Get()) cam->SetActive(false);
    if (Transform* point = _driverPoint.Get()) point->GetGameObject()->SetActive(false);
    _lastPosition = GetTransform()->Position();
}

void Car::GetInCar(Player* player) {
    _driver.Reset(player);
    _canMove = player != nullptr;
    if (GameObject* cam = _camera.Get()) cam->SetActive(_canMove);
    _offered = false;
    // Starts the distance count here, so the first driven frame adds no jump from an older
    // position.
    _lastPosition = GetTransform()->Position();
    LateUpdate();  // the camera starts where it belongs
}

void Car::GetOutCar() {
    _driver.Reset(nullptr);
    _canMove = false;
    if (GameObject* cam = _camera.Get()) cam->SetActive(false);
    if (Vehicle* v = _vehicle.Get()) v->SetInput(0.0f, 0.0f, 1.0f);
}

Player* Car::Driver() const { return _driver.Get(); }

Vector3 Car::ExitPoint() const {
    const Transform* t = GetTransform();
    // The door is on the left, so the point lies 1.9 units against the right axis and 1.1 up.
    const Vector3 side = t->Position() - t->Right() * 1.9f + Vector3(0, 1.1f, 0);
    // A wall or another car beside the door: out through the roof. (The car itself and the
    // player, who may already stand there, do not count.)
    for (Collider* c : Physics::OverlapSphere(side, 0.5f, ~(1 << Physics::IgnoreRaycastLayer), QueryTriggerInteraction::Ignore)) {
        GameObject* o = c->GetGameObject();
        if (o->GetComponentInParent<Car>() == this || o->GetComponentInParent<Player>(true)) continue;
        return t->Position() + Vector3(0, 2.2f, 0);
    }
    return side;
}

void Car::Update() {
    Player* driver = _driver.Get();
    // The reference turns null when the player is destroyed, while _canMove stays true. That
    // mismatch is the sign to park the car and switch its camera off.
    if (!driver && _canMove) GetOutCar();  // the driver is gone
    if (Transform* point = _driverPoint.Get()) {
        if (point->GetGameObject()->ActiveSelf() != (driver != nullptr)) point->GetGameObject()->SetActive(driver != nullptr);
        if (driver) driver->GetTransform()->SetPosition(point->Position());
    }
    const Vector3 here = GetTransform()->Position();
    // Movement without a driver, such as being pushed, is not counted, but _lastPosition follows
    // it all the same.
    if (driver) _drivenMetres += glm::distance(here, _lastPosition);
    _lastPosition = here;
    Drive();
}

void Car::Drive() {
    Vehicle* v = _vehicle.Get();
    if (!v) return;
    if (!_canMove) {
        v->SetInput(0.0f, 0.0f, 1.0f);  // parked: the hand brake is on
        return;
    }
    const float ahead = Input::GetAxis("Vertical");
    const float steer = Input::GetAxis("Horizontal");
    const float speed = v->ForwardSpeed();
    float throttle = ahead, brake = 0.0f;
    if (std::fabs(ahead) < 0.05f) {
        throttle = 0.0f;
        brake = 0.05f;  // rolling: it slows down by itself
    } else if (ahead * speed < 0.0f && std::fabs(speed) > 0.8f) {
        // Pulling back while moving forwards (or the other way) brakes first, then reverses.
        throttle = 0.0f;
        // At speed 10 with the axis at -1 this brakes fully with no throttle. Once the speed is
        // down to 0.8 the branch no longer applies and the same axis drives the car backwards.
        brake = std::fabs(ahead);
    }
    // Above the top speed only the throttle is cut; steering and braking still work.
    if ((throttle > 0.0f && speed > maxForwardSpeed) || (throttle < 0.0f && -speed > maxReverseSpeed)) throttle = 0.0f;
    v->SetInput(throttle, steer, brake);
}

void Car::LateUpdate() {
    GameObject* cam = _camera.Get();
    if (!cam || !cam->ActiveSelf()) return;
    const Transform* t = GetTransform();
    Vector3 forward = t->Forward();
    forward.y = 0.0f;
    // With the nose pointing straight up or down nothing is left on the ground plane, and
    // normalizing a zero vector would give invalid numbers.
    if (Vec3::SqrMagnitude(forward) < 1e-6f) forward = Vec3::Forward;
    forward = glm::normalize(forward);
    const Quaternion yaw = Quat::LookRotation(forward);
    const Vector3 wanted = t->Position() + yaw * kCameraOffset;
    Transform* ct = cam->GetTransform();
    // The exponential makes the follow speed independent of the frame rate: a frame of 0.02 s
    // closes about 11 percent of the gap, one of 0.1 s about 45 percent.
    const float k = 1.0f - std::exp(-kCameraFollowRate * Time::deltaTime);
    // More than 20 units away (400 squared) the camera jumps instead of gliding across the map.
    // With no time passing k would be 0 and the camera would not move at all, so it jumps then
    // too.
    const Vector3 at = Vec3::SqrMagnitude(ct->Position() - wanted) > 400.0f || Time::deltaTime <= 0.0f
                           ? wanted
                           : glm::mix(ct->Position(), wanted, k);
    const Vector3 look = t->Position() + Vector3(0, 1.0f, 0) + forward * kCameraLookAhead;
    ct->SetPositionAndRotation(at, Quat::LookRotation(look - at));
}

void Car::OnDestroy() {
    // Only the car that made the offer withdraws it, so destroying another car leaves the button
    // alone.
    if (_offered)
        if (CarHud* hud = CarHud::Current()) hud->ShowGetInCarButton(false, nullptr);
}

void Car::OnTriggerEnter(Collider& other) {
    if (!other.GetGameObject()->CompareTag("Player") || _driver) return;
    Player* player = other.GetGameObject()->GetComponentInParent<Player>();
    if (player && player->CurrentCar()) return;
    _offered = true;
    if (CarHud* hud = CarHud::Current()) hud->ShowGetInCarButton(true, this);
}

void Car::OnTriggerExit(Collider& other) {
    // GetInCar clears _offered, so leaving the trigger after that does not touch the button.
    if (!other.GetGameObject()->CompareTag("Player") || !_offered) return;
    _offered = false;
    if (CarHud* hud = CarHud::Current()) hud->ShowGetInCarButton(false, nullptr);
}

}  // namespace game
