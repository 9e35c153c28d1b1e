#pragma once
/// What a car tells the match HUD: offer or withdraw the get-in button. The
/// HUD window implements it and registers itself while it exists.
namespace game {

class Car;

class CarHud {
public:
    virtual ~CarHud() = default;
    /// Shows the get-in button for `car` (remembered) or hides it (`car` may be nullptr).
    virtual void ShowGetInCarButton(bool active, Car* car) = 0;
    virtual void ShowGetOutCarButton(bool active) = 0;

    /// The registered HUD, or nullptr (no HUD: tests, tools).
    static CarHud* Current() { return s_current; }
    static void Register(CarHud* hud) { s_current = hud; }
    /// Clears the registration if it is still `hud`.
    static void Unregister(CarHud* hud) {
        if (s_current == hud) s_current = nullptr;
    }

private:
    static inline CarHud* s_current = nullptr;
};

}  // namespace game
