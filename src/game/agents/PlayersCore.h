#pragma once
/// Common base of the computer participants (Nextbot, Human, Allies): the
/// participant state they all keep (health, side, the shared player info) and
/// three hooks in a fixed slot order — on creation, on the first frame, every
/// frame — and the damage rule they share. Its own hooks do nothing; subclasses
/// override the slots they need, bring their own PickUpLoot, and extend Death
/// with what their death shows (calling this one).
#include <memory>

#include "engine/core/Core.h"
#include "game/agents/IPlayer.h"

namespace game {

class PlayersCore : public engine::Component, public IPlayer {
public:
    explicit PlayersCore(game::PlayerType side) : _playerType(side) {}

    // IPlayer state
    engine::Transform* RootObject() const override { return GetTransform(); }
    float Health() const override { return _health; }
    void SetHealth(float value) override { _health = value; }
    game::PlayerType PlayerType() const override { return _playerType; }
    void SetPlayerType(game::PlayerType type) override { _playerType = type; }
    const GamePlayerInfoRef& PlayerInfo() const override { return _playerInfo; }
    void SetPlayerInfo(GamePlayerInfoRef info) override { _playerInfo = std::move(info); }

    /// Health to zero.
    void Death() override { _health = 0.0f; }
    /// Takes `size` off the health of a living participant; the hit that kills
    /// scores a point for `from` (when it has player info) and runs Death.
    void GetDamage(float size, IPlayer* from) override {
        if (IsDead()) return;
        _health -= size;
        if (IsDead()) {
            if (from && from->PlayerInfo()) from->PlayerInfo()->Score += 1;
            Death();
        }
    }

    void Awake() override { OnCreate(); }
    void Start() override { OnFirstFrame(); }
    void Update() override { OnEveryFrame(); }

protected:
    /// When the object is created (its tree complete).
    virtual void OnCreate() {}
    /// Before the first frame's update.
    virtual void OnFirstFrame() {}
    /// Every frame while active.
    virtual void OnEveryFrame() {}

    float _health = 100.0f;
    game::PlayerType _playerType;
    GamePlayerInfoRef _playerInfo = std::make_shared<GamePlayerInfo>();
};

}  // namespace game
