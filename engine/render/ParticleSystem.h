#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {

class EffectBuilder;
class RenderSystem;

/// Emits short-lived camera-facing particles (smoke, fire, sparks, confetti), simulated
/// on the frame's scaled Δt after each frame's updates, so they freeze while the game is
/// paused. Play() and Stop() act on this system and every particle system below it.
/// Stop() ends emission and lets the live particles finish their lives.
class ParticleSystem : public Component {
public:
    /// A value drawn uniformly from [min, max] for each particle.
    struct Range {
        float min = 0.f, max = 0.f;
        Range(float v = 0.f) : min(v), max(v) {}  // NOLINT: a single value reads naturally
        Range(float lo, float hi) : min(lo), max(hi) {}
    };
    /// `count` particles at once, `time` seconds into each cycle.
    struct Burst {
        float time = 0.f;
        int count = 10;
    };
    /// A point of a curve over a particle's life; `time` runs from 0 (birth) to 1 (death).
    struct ColorKey {
        float time;
        Vec4 color;
    };
    struct SizeKey {
        float time;
        float size;
    };
    enum class Space {
        Local,  ///< particles move with the object
        World,  ///< particles stay where they were emitted (smoke behind a car)
    };
    enum class Shape {
        Cone,  ///< from a disc of `shapeRadius` in the local x-z plane, up along local +y within `shapeAngle`
        Sphere,  ///< from inside a ball of `shapeRadius`, outward in every direction
    };
    enum class Look {
        Soft,   ///< round puffs that fade toward the rim
        Solid,  ///< flat squares at random angles (confetti, chips)
    };
    struct Particle {
        Vec3 position;  ///< in the simulation space
        Vec3 velocity;
        Vec4 color;
        float size;
        float angle;  ///< degrees, in the camera plane
        float age;
        float lifetime;
    };

    // Main
    float duration = 5.f;  ///< seconds of one emission cycle
    bool looping = true;
    /// Start playing whenever the object becomes active.
    bool playOnAwake = false;
    int maxParticles = 1000;
    Range startLifetime{5.f};
    Range startSpeed{5.f};
    Range startSize{1.f};
    Vec4 startColor{1.f};
    /// When not empty, each particle takes one of these at random instead of startColor.
    std::vector<Vec4> startColorChoices;
    float gravityModifier = 0.f;  ///< multiples of 9.81 units/s² downward
    float drag = 0.f;             ///< share of its speed a particle loses per second
    Space simulationSpace = Space::Local;
    // Emission
    float rateOverTime = 10.f;  ///< particles per second while playing
    std::vector<Burst> bursts;
    // Shape
    Shape shape = Shape::Cone;
    float shapeAngle = 25.f;  ///< degrees from the axis
    float shapeRadius = 0.5f;
    // Over the particle's life (each multiplies the start value; empty: unchanged)
    std::vector<ColorKey> colorOverLifetime;
    std::vector<SizeKey> sizeOverLifetime;
    // Look
    Look look = Look::Soft;
    bool additive = false;  ///< adds light instead of covering (fire, sparks)

    /// Starts emitting (from the start of a cycle). A system already playing goes on as it was.
    void Play(bool withChildren = true);
    /// Makes room for `maxParticles` now (an effect's builder calls it once configured), so
    /// the first burst in a race allocates nothing; otherwise the first emission does it.
    void Reserve();
    /// Ends emission; live particles finish their lives.
    void Stop(bool withChildren = true);
    /// Removes the live particles.
    void Clear(bool withChildren = true);
    /// Emitting: between Play() and Stop(), or until a non-looping cycle ends.
    bool IsPlaying() const { return _playing; }
    /// Playing, or particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    size_t ParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& Particles() const { return _particles; }
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    /// Advances the system by `dt` seconds; the component does this itself after each
    /// frame's updates, with the frame's scaled Δt.
    void Simulate(float dt);
    /// Appends the particles as camera-facing quads; `world` places a local simulation.
    void BuildGeometry(EffectBuilder& out, const Mat4& world) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    void EmitInCycle(float from, float to);
    float Pick(const Range& r);
    Vec4 ColorAt(float t) const;
    float SizeAt(float t) const;

    std::vector<Particle> _particles;
    bool _playing = false;
    float _cycleTime = 0.f;
    float _rateCarry = 0.f;  // fractional particles owed by rateOverTime
    // A generator of its own: the look of the smoke must not shift the game's random
    // sequence (a repeatable run stays repeatable whatever the effects do).
    Random _random;
    bool _seeded = false;
    RenderSystem* _system = nullptr;
    // BuildGeometry's, kept for their memory.
    mutable std::vector<Vec3> _scratchAt;
    mutable std::vector<size_t> _scratchOrder;
    mutable std::vector<float> _scratchDistance;
};

}  // namespace engine
