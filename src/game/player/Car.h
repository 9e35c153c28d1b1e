#pragma once
/// A drivable sandbox car: a light arcade car on a wheeled vehicle body. The
/// HUD offers the get-in button while the player stands in its trigger; the
/// player gets in and out through Player::GetInCar / GetOutCar. While driven,
/// the car's own chase camera shows it, the movement axes ("Vertical":
/// throttle, pushing against the motion brakes first; "Horizontal": steering)
/// drive it, and the (inactive) player rides at the driver point.
#include "engine/core/Core.h"

namespace engine {
class Vehicle;
}

namespace game {

class Player;

class Car : public engine::Component {
public:
    /// Template data: the chase camera's object (inactive until someone drives) and the
    /// driver point (active exactly while there is a driver).
    struct TemplateData {
        engine::Ref<engine::GameObject> camera;
        engine::Ref<engine::Transform> driverPoint;
    };
    /// Builders call it inside their build scope, before Awake.
    void SetTemplateData(const TemplateData& data);

    /// Top speeds, m/s, forwards and in reverse.
    float maxForwardSpeed = 24.0f;
    float maxReverseSpeed = 8.0f;

    /// The player takes the wheel: camera on, CanMove.
    void GetInCar(Player* player);
    /// The driver leaves: camera off, parked.
    void GetOutCar();
    /// The player driving, or nullptr (also once that player is destroyed).
    Player* Driver() const;
    engine::Transform* DriverPoint() const { return _driverPoint.Get(); }
    bool CanMove() const { return _canMove; }
    engine::GameObject* CameraObject() const { return _camera.Get(); }
    engine::Vehicle* Wheels() const { return _vehicle.Get(); }
    /// Where a leaving driver stands: beside the driver's door when that is clear, else on the roof.
    engine::Vector3 ExitPoint() const;
    /// Metres driven with a driver at the wheel, this car's life.
    float DrivenMetres() const { return _drivenMetres; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    /// Turns the movement axes into throttle, steering and brake.
    void Drive();
    engine::Ref<engine::GameObject> _camera;
    engine::Ref<engine::Transform> _driverPoint;
    engine::Ref<engine::Vehicle> _vehicle;
    engine::Ref<Player> _driver;
    bool _canMove = false;
    bool _offered = false;
    float _drivenMetres = 0.0f;
    engine::Vector3 _lastPosition{0};
};

}  // namespace game
