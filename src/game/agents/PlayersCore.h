#pragma once
/// Common base of the computer participants (Nextbot, Human, Allies): the
/// participant state they all keep (health, side, the shared player info, the
/// match figures of the report), three hooks in a fixed slot order — on
/// creation, on the first frame, every frame — and the plain damage rule.
/// Its own hooks do nothing; subclasses override the slots they need, bring
/// their own PickUpLoot, and may replace Death and GetDamage (a nextbot does).
#include <algorithm>
#include <memory>

#include "engine/core/Core.h"
#include "game/agents/IPlayer.h"

namespace game {

/// What a computer participant did during the match, for the match report.
struct ParticipantStats {
    int kills = 0;   ///< participants it killed (all rounds)
    int deaths = 0;
    int shots = 0;   ///< projectiles fired
    float distanceM = 0.0f;  ///< metres moved while alive (teleports excluded)
    /// Longest stretch, seconds, alive, not fleeing and in play (status Game) without getting
    /// 1 m from where it began.
    float longestStillS = 0.0f;
    /// Where that longest stand was (where it began).
    engine::Vector3 longestStillAt{0.0f};
};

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
    /// credits `from` (CreditKill) and runs Death.
    void GetDamage(float size, IPlayer* from) override {
        if (IsDead()) return;
        _health = std::max(0.0f, _health - size);
        if (IsDead()) {
            CreditKill(from);
            Death();
        }
    }
    /// The match figures so far.
    const ParticipantStats& Stats() const { return _stats; }
    ParticipantStats& Stats() { return _stats; }
    /// Kill credit: adds 1 to the killer's round score and to its match kills (a computer
    /// participant's figures or the local player's). A null killer does nothing.
    static void CreditKill(IPlayer* killer);

    void Awake() override { OnCreate(); }
    void Start() override { OnFirstFrame(); }
    void Update() override {
        TrackMotion();
        OnEveryFrame();
    }

protected:
    /// When the object is created (its tree complete).
    virtual void OnCreate() {}
    /// Before the first frame's update.
    virtual void OnFirstFrame() {}
    /// Every frame while active.
    virtual void OnEveryFrame() {}
    /// Whether the time spent standing counts now: while the round is played (the status is
    /// Game); subclasses add their own exceptions (fleeing).
    virtual bool StillTimeCounts() const;

    float _health = 100.0f;
    game::PlayerType _playerType;
    GamePlayerInfoRef _playerInfo = std::make_shared<GamePlayerInfo>();
    ParticipantStats _stats;

private:
    /// Adds this frame's motion to the figures; a frame skipped (dead, disabled) or a jump of
    /// more than 5 m (a respawn, a teleport) starts a fresh stretch.
    void TrackMotion();
    engine::Vector3 _lastPosition{0.0f};
    engine::Vector3 _stillAnchor{0.0f};
    double _stillSince = 0.0;
    int64_t _lastTrackedFrame = -2;
};

}  // namespace game
