#pragma once
/// Particles: emitted by rate and bursts from a cone or a sphere, moved by
/// their speed and gravity, sized and coloured over their life, drawn as
/// camera-facing quads. Simulated in the animation phase (also headless).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ParticleShape : uint8_t {
    Cone,   ///< out of a disc of `radius` along the object's +Z, spread by `angle`
    Sphere  ///< from inside a sphere of `radius`, outward
};
enum class SimulationSpace : uint8_t {
    Local,  ///< particles follow the object
    World   ///< particles stay where they were emitted
};

struct ParticleBurst {
    /// Seconds after the start of each cycle.
    float time = 0.0f;
    int count = 10;
};

/// A value picked uniformly in [min, max] for each new particle.
struct FloatRange {
    float min = 1.0f, max = 1.0f;
};

class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position;  ///< in the simulation space
        Vector3 velocity;
        float age = 0, lifetime = 1, size = 1;
        Color color;
    };

    // ---- Main -------------------------------------------------------------------------
    /// Seconds of one emission cycle.
    float duration = 5.0f;
    bool loop = true;
    /// Starts playing on the first frame (so a builder can set it up after AddComponent).
    bool playOnAwake = true;
    FloatRange startLifetime{1.0f, 1.0f};
    FloatRange startSpeed{5.0f, 5.0f};
    FloatRange startSize{0.2f, 0.2f};
    Color startColor = Color::White();
    /// Multiplies world gravity (9.81 m/s^2 down).
    float gravityModifier = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    /// Emission stops while this many are alive (1..100000).
    int maxParticles = 1000;

    // ---- Emission and shape ---------------------------------------------------------------
    /// Particles per second while playing.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    /// Cone half-angle in degrees.
    float angle = 25.0f;
    float radius = 0.1f;

    // ---- Over the lifetime (linear from start to end) -----------------------------------
    float sizeOverLifetimeStart = 1.0f, sizeOverLifetimeEnd = 1.0f;
    Color colorOverLifetimeStart = Color::White(), colorOverLifetimeEnd = Color::White();

    // ---- Drawing ----------------------------------------------------------------------------
    /// nullptr: a soft round dot.
    TexturePtr texture;
    RenderMode mode = RenderMode::Transparent;

    // ---- Control ----------------------------------------------------------------------------
    void Play();
    /// Stops emitting; with clear, removes the living particles too.
    void Stop(bool clear = false);
    /// Emits n particles at once (also when stopped).
    void Emit(int n);
    void Clear() { _particles.clear(); }
    /// Emitting, or particles still alive.
    bool IsPlaying() const { return _playing || !_particles.empty(); }
    bool IsEmitting() const { return _playing; }
    int ParticleCount() const { return int(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    /// Advances by dt seconds (called by the Renderer system in the animation phase).
    void Simulate(float dt);

    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    float NextRandom();  // 0..1, the system's own stream (drawing never moves the game's random)
    void EmitOne();

    std::vector<Particle> _particles;
    bool _playing = false;
    float _cycleTime = 0.0f;
    float _emitCarry = 0.0f;
    uint32_t _random = 0x9E3779B9u;
};

}  // namespace engine
