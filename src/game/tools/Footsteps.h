#pragma once
/// Steps, jumps and landings of a walking body, heard: a step sounds each
/// time the body has covered one stride on the ground, the stride growing a
/// little with speed (so a run patters faster than a walk), in the sound of
/// the surface under it (the ground collider's tag: "Concrete", "Metal",
/// "Dirt", "Blood"). Leaving the ground upward sounds the jump, coming down
/// after a moment in the air sounds the landing. The local player hears its
/// own steps flat (2D); computer bodies sound them in 3D, quieter. Sits on
/// the body's root object (its position is the feet).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Core.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class Footsteps final : public engine::Component {
public:
    using ClipLoader = std::function<std::shared_ptr<const engine::AudioClip>(const std::string&)>;

    /// Loads a sound by resource name ("Sounds/Player/Footstep_Dirt"); no sound plays without one.
    ClipLoader loadClip;
    /// Step sounds are `stepClip` + "_" + surface tag on the four surfaces, `stepClip` elsewhere.
    std::string stepClip = "Sounds/Player/Footstep";
    std::string jumpClip = "Sounds/Player/Jump";
    std::string landClip = "Sounds/Player/Land";
    /// Metres per step at standstill speed, and what each metre per second of speed adds.
    float strideBase = 1.0f, stridePerSpeed = 0.15f;
    /// Below this horizontal speed (m/s) the feet make no sound.
    float minSpeed = 0.8f;
    float volume = 0.8f;
    /// 3D sound at the body (computer participants) instead of flat.
    bool spatial = false;
    float maxDistance = 30.0f;
    /// Seconds in the air before touching down sounds a landing.
    float minAirTime = 0.25f;
    /// Upward speed (m/s) that counts as a jump when the body leaves the ground.
    float jumpSpeed = 2.0f;
    /// Layers the ground is looked for on (leave out the body's own layer).
    int groundMask = ~(1 << 2);
    /// Whether the body stands on the ground (its controller knows best); when unset, a short ray
    /// down from the feet decides.
    std::function<bool()> grounded;

    int StepsPlayed() const { return _steps; }
    int JumpsPlayed() const { return _jumps; }
    int LandingsPlayed() const { return _landings; }
    /// The tag of the ground of the last step ("" before the first).
    const std::string& LastSurface() const { return _lastSurface; }

    void Start() override;
    void Update() override;

private:
    bool OnGround(std::string* surface) const;
    void Play(const std::string& name, float volumeScale);

    engine::Ref<engine::AudioSource> _source;
    bool _started = false, _wasGrounded = true;
    engine::Vector3 _last{0};
    float _travelled = 0.0f, _airTime = 0.0f;
    int _steps = 0, _jumps = 0, _landings = 0;
    std::string _lastSurface;
};

}  // namespace game
