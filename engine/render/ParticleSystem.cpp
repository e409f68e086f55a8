/*
 * Ages, moves and emits particles, and turns the live ones into camera-facing quads. OnLateUpdate
 * drives Simulate, which first advances and removes old particles, then emits for the part of the
 * cycle the step covered, through EmitInCycle and Emit. BuildGeometry only reads the particles, so
 * drawing never changes the simulation. World-space particles take the object's scale when
 * emitted, local ones when drawn.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Engine.h"
#include "engine/render/EffectBuilder.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;

float MaxScale(const Vec3& s) {
    return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

float MatrixScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

// Keys must be in ascending time. Values are blended linearly between neighbours and held flat
// beyond the first and last key. With keys 1 at 0.2 and 3 at 0.6, t = 0.3 gives f = 0.25 and the
// value 1.5.
template <class Key, class Value>
Value Evaluate(const std::vector<Key>& keys, float t, Value Key::*field, Value fallback) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return keys.front().*field;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0.f ? (t - keys[i - 1].time) / span : 1.f;
            return keys[i - 1].*field + (keys[i].*field - keys[i - 1].*field) * f;
        }
    return keys.back().*field;
}

}  // namespace

namespace {

// This system's object and its active descendants, as GetComponentsInChildren walks them,
// without gathering them into a list first (smoke is switched on and off every step).
template <class Fn>
void ForEachSystem(GameObject& object, Fn&& fn) {
    // The starting object is visited whether or not it is active; below it, an inactive child
    // hides its whole branch.
    for (auto& c : object.Components())
        if (auto* s = ComponentCast::To<ParticleSystem>(c.get())) fn(*s);
    for (Transform* child : object.transform.Children())
        if (child->Object().ActiveSelf()) ForEachSystem(child->Object(), fn);
}

template <class Fn>
void ForEach(ParticleSystem& self, bool withChildren, Fn&& fn) {
    if (withChildren)
        ForEachSystem(self.Object(), fn);
    else
        fn(self);
}

}  // namespace

void ParticleSystem::Play(bool withChildren) {
    ForEach(*this, withChildren, [](ParticleSystem& s) {
        if (s._playing) return;
        s._playing = true;
        s._cycleTime = 0.f;
        // Dropping the carry keeps a fraction owed by an earlier run from emitting a particle
        // early in this one.
        s._rateCarry = 0.f;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(*this, withChildren, [](ParticleSystem& s) { s._playing = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(*this, withChildren, [](ParticleSystem& s) { s._particles.clear(); });
}

float ParticleSystem::Pick(const Range& r) {
    return r.min == r.max ? r.min : _random.Range(r.min, r.max);
}

void ParticleSystem::Emit(int count) {
    if (_system && _system->Unseen()) return;  // the cycle still runs, so play states stay true
    if (!_seeded) {
        // Mixing in the object's id gives systems on different objects different sequences, while
        // the same id repeats its own.
        _random.Seed(0x9E3779B97F4A7C15ull ^ Object().Id());
        _seeded = true;
    }
    Random& random = _random;
    const Transform& t = GetTransform();
    const bool world = simulationSpace == Space::World;
    // A world-space particle no longer follows the object, so scale goes into its velocity and
    // size here. Local ones stay unscaled because BuildGeometry applies the object's matrix to
    // them.
    const float scale = world ? MaxScale(t.LossyScale()) : 1.f;
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        Vec3 origin(0.f), dir(0.f, 1.f, 0.f);
        const float azimuth = random.Range(0.f, 2.f * kPi);
        if (shape == Shape::Sphere) {
            // A uniform height together with a uniform azimuth spreads directions evenly over the
            // sphere, without crowding at the poles. The max guards the root against rounding
            // below zero.
            const float z = random.Range(-1.f, 1.f), ring = std::sqrt(std::max(0.f, 1.f - z * z));
            dir = Vec3(ring * std::cos(azimuth), z, ring * std::sin(azimuth));
            // The cube root fills the ball evenly by volume: a draw of 0.125 lands at half the
            // radius, which encloses an eighth of the ball.
            origin = dir * (shapeRadius * std::cbrt(random.Range(0.f, 1.f)));
        } else {
            // Points further out on the disc lean further out, so the spray opens like a cone.
            const float share = std::sqrt(random.Range(0.f, 1.f));
            // `share` is a square root so that points cover the disc evenly by area. A draw of
            // 0.25 gives share 0.5: half the radius out and, with a shapeAngle of 25, a lean of
            // 12.5 degrees.
            const float tilt = glm::radians(shapeAngle) * share;
            origin = Vec3(std::cos(azimuth), 0.f, std::sin(azimuth)) * (shapeRadius * share);
            dir =
                Vec3(std::sin(tilt) * std::cos(azimuth), std::cos(tilt), std::sin(tilt) * std::sin(azimuth));
        }
        Particle p{};
        const float speed = Pick(startSpeed);
        p.position = world ? t.TransformPoint(origin) : origin;
        p.velocity = (world ? t.TransformDirection(dir) * scale : dir) * speed;
        p.size = Pick(startSize) * scale;
        p.color = startColorChoices.empty() ? startColor
                                            : startColorChoices[static_cast<size_t>(random.Range(
                                                  0, static_cast<int>(startColorChoices.size())))];
        p.angle = look == Look::Solid ? random.Range(0.f, 360.f) : 0.f;
        // The floor keeps the lifetime above zero, since BuildGeometry divides the age by it.
        p.lifetime = std::max(Pick(startLifetime), 1e-3f);
        // Room for the most there can be, once: a burst of smoke then allocates nothing.
        if (_particles.capacity() == 0) Reserve();
        _particles.push_back(p);
    }
}

void ParticleSystem::EmitInCycle(float from, float to) {
    // The interval includes `from` but not `to`, so a burst on the border between two steps fires
    // once, in the later one. A burst timed at or past the cycle's end does not fire.
    for (const Burst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
    _rateCarry += std::max(rateOverTime, 0.f) * (to - from);
    // Only whole particles are emitted and the rest is carried over. At 10 per second with steps
    // of 0.25, the first step owes 2.5 and emits 2; the next owes 3 and emits 3.
    const int due = static_cast<int>(_rateCarry);
    _rateCarry -= static_cast<float>(due);
    Emit(due);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.f || (!_playing && _particles.empty())) return;  // an idle system has nothing to do
    Vec3 gravity(0.f, -kGravity * gravityModifier, 0.f);
    // Gravity is given in world axes, but local particles move in the object's frame, so it is
    // converted to keep pulling down in the world.
    if (simulationSpace == Space::Local && gravityModifier != 0.f)
        gravity = GetTransform().InverseTransformVector(gravity);
    // Drag 2 over a step of 0.1 keeps 0.8 of the velocity. The clamp stops a long step from
    // turning the velocity backwards.
    const float keep = std::max(0.f, 1.f - drag * dt);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Removal comes before emission, so expired particles free their places under maxParticles
    // within the same step.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!_playing) return;
    const float cycle = std::max(duration, 1e-3f);
    float from = _cycleTime, to = _cycleTime + dt;
    // A step that passes the cycle's end is split there. With a duration of 5, a cycle time of 4.9
    // and a step of 0.3, it emits for 4.9 to 5, then for 0 to 0.2. A long step may go round
    // several times; the floor on `cycle` makes each round shorten what is left.
    for (;;) {
        EmitInCycle(from, std::min(to, cycle));
        if (to < cycle) {
            _cycleTime = to;
            return;
        }
        if (!looping) {
            _playing = false;
            _cycleTime = 0.f;
            return;
        }
        from = 0.f;
        to -= cycle;
    }
}

Vec4 ParticleSystem::ColorAt(float t) const {
    return Evaluate(colorOverLifetime, t, &ColorKey::color, Vec4(1.f));
}

float ParticleSystem::SizeAt(float t) const {
    return Evaluate(sizeOverLifetime, t, &SizeKey::size, 1.f);
}

void ParticleSystem::BuildGeometry(EffectBuilder& out, const Mat4& world) const {
    if (_particles.empty()) return;
    const bool local = simulationSpace == Space::Local;
    const float scale = local ? MatrixScale(world) : 1.f;
    std::vector<Vec3>& at = _scratchAt;
    at.resize(_particles.size());
    for (size_t i = 0; i < _particles.size(); ++i)
        at[i] = local ? Vec3(world * Vec4(_particles[i].position, 1.f)) : _particles[i].position;
    // Back to front, so the blended puffs cover each other the right way round.
    std::vector<size_t>& order = _scratchOrder;
    order.resize(_particles.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::vector<float>& dist = _scratchDistance;
    dist.resize(at.size());
    for (size_t i = 0; i < at.size(); ++i) dist[i] = glm::distance(at[i], out.Eye());
    // Sorting indices leaves the particles in place, and the distances worked out beforehand are
    // not recomputed in each comparison.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return dist[a] > dist[b]; });
    for (size_t i : order) {
        const Particle& p = _particles[i];
        const float life = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        out.Billboard(at[i], p.size * scale * SizeAt(life), p.angle, p.color * ColorAt(life));
    }
}

void ParticleSystem::Reserve() {
    // At least one place is reserved, so Emit's zero-capacity test does not keep calling this.
    // Above 4096 the vector grows as particles arrive.
    _particles.reserve(static_cast<size_t>(std::clamp(maxParticles, 1, 4096)));
}

void ParticleSystem::OnEnable() {
    _system = GetEngine().FindSystem<RenderSystem>();
    if (_system) _system->Add(*this);
    // Only this system starts: those below it follow their own playOnAwake when they are enabled.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

void ParticleSystem::OnLateUpdate() {
    Simulate(GetEngine().GetTime().DeltaTime());
}

}  // namespace engine
