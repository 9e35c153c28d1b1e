#pragma once
/// One magazine of a weapon: how many rounds a full one holds and whether it
/// has been emptied and dropped. Sits on the magazine part of the weapon model.
#include <string>

#include "engine/core/Core.h"

namespace game {

class MagazineBehaviour : public engine::Component {
public:
    /// Rounds in one full magazine (>= 0).
    virtual int GetAmmunitionTotal() const = 0;
    /// HUD picture resource of the magazine.
    virtual const std::string& GetSprite() const = 0;
};

class Magazine final : public MagazineBehaviour {
public:
    int _ammunitionTotal = 30;
    std::string sprite;
    /// The magazine has been emptied and dropped (it no longer counts).
    bool Used = false;

    int GetAmmunitionTotal() const override { return _ammunitionTotal; }
    const std::string& GetSprite() const override { return sprite; }
};

}  // namespace game
