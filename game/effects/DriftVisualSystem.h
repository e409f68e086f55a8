#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class GameObject;
class ParticleSystem;
class TrailRenderer;
}  // namespace engine

namespace game {

class CarInfo;

/// The visual effects of one car, made once on start and placed from the model's wheels
/// and body box: tyre smokes and skid trails at the back wheels, crash smokes, an
/// explosion and a fire on the body. The movement code only switches them on and off.
/// Also the way the car's code reaches its model record (`_carInfo`).
class DriftVisualSystem : public engine::Component {
public:
    /// The model's record, found on start on this object or its active descendants.
    engine::Ref<CarInfo> _carInfo;

    engine::Template _smokeTemplate;         ///< required
    engine::Template _crashSmokeTemplate;    ///< required
    engine::Template _crashExplodeTemplate;  ///< optional
    engine::Template _crashFireTemplate;     ///< optional
    engine::Template _trailTemplate;         ///< optional

    /// Entry 0 at the back left wheel, entry 1 at the back right wheel.
    std::vector<engine::Ref<engine::ParticleSystem>> _smokes;
    /// Entry 0 behind the body's centre, entry 1 ahead of it.
    std::vector<engine::Ref<engine::ParticleSystem>> _crashSmokes;
    /// Entry 0 back left, entry 1 back right; empty without a trail template.
    std::vector<engine::Ref<engine::TrailRenderer>> _trails;
    engine::Ref<engine::ParticleSystem> _explode;
    engine::Ref<engine::ParticleSystem> _fire;

    float _smokeScale = 0.3f;
    engine::Vec3 _explodeScaleVector{7.f, 7.f, 7.f};
    /// Set the first time the explosion starts; never cleared.
    bool _isExplosionPlaying = false;

    /// The car model must be in place by now.
    void OnStart() override;

    /// Starts both tyre smokes (with their children); a playing smoke is not restarted.
    void TurnOnSmoke();
    /// Stops emission; the puffs already out live their lifetime.
    void TurnOffSmoke();
    void TurnOnTrail();
    void TurnOffTrail();
    /// Starts the crash smokes; the explosion and the fire the first time only.
    void TurnOnCrashEffects();
    void TurnOnFire();
    /// Stops the crash smokes and the explosion; leaves the fire alone.
    void TurnOffCrashEffects();

private:
    void InitSmokes();
    void InitTrials();
    void InitCrashSmoke();
    void InitCrashExplode();
    void InitCrashFire();

    engine::GameObject& Copy(const engine::Template& t);
    engine::ParticleSystem* ParticlesOf(engine::GameObject& copy) const;
    engine::GameObject* Model() const;
    engine::GameObject* Body() const;
    /// World-space size of the body's bounding box.
    engine::Vec3 BodySize() const;
};

/// Turns the tyre smoke and the skid trails on or off together; no-op without `effects`.
/// Both the player's car and the bots show their drift marks this way.
void ShowDriftMarks(DriftVisualSystem* effects, bool on);

}  // namespace game
