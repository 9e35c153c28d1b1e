#pragma once
/// A pickup lying on the map: it turns and bobs, and hands its kind to the
/// first participant that walks into its trigger (the player; a computer human
/// unless the pickup is paid by a rewarded video; the local nextbot player for
/// speed and wings). A paid pickup asks for a video first and is given only
/// when the video earned its reward; a closed video consumes it.
#include "engine/core/Core.h"
#include "game/data/Configuration.h"

namespace engine {
class Collider;
}

namespace game {

class Loot : public engine::Component {
public:
    using Type = LootType;

    /// Set by the pickup's resource.
    void Setup(Type type, bool adPickup);
    Type LootKind() const { return _type; }
    bool IsAdPickup() const { return _adPickup; }
    /// False once a touch was accepted (a pickup is taken once).
    bool CanUse() const { return _canUse; }

    /// The rewarded-video placement that pays for a pickup of `type`.
    static const char* AdPlacement(Type type);

    void OnTriggerEnter(engine::Collider& other) override;
    void Update() override;

    /// Hands the pickup to the participant that touched it, then removes it.
    void Take();

private:
    void RemoveAndDestroy();

    Type _type = Type::Jump;
    bool _adPickup = false;
    engine::Ref<engine::GameObject> _lastTarget;
    bool _canUse = true;
    float _phase = 0.0f;
};

/// Builds the pickup object of `type` ("Prefabs/Loot/Loot_{type}"): the generated model
/// "Models/Loot/Loot_{type}", a trigger sphere, and over paid pickups a "VIDEO" label.
engine::GameObject* BuildLootObject(LootType type, engine::Transform* parent);
/// The kinds whose pickups are paid by a rewarded video.
bool IsAdLootKind(LootType type);

}  // namespace game
