/*
 * Creates a car's effects up front and leaves them idle until the switching methods are called.
 * OnStart finds the model record first, because each Init method takes its wheels, body or size
 * from it; each then copies a template, attaches and places the copy, and stores a reference to
 * its particle system or trail. The TurnOn and TurnOff methods work only on those stored
 * references, so an effect that was not made is skipped. The explosion is a one-time event guarded
 * by a flag, while smokes and trails can be switched repeatedly.
 */
#include "game/effects/DriftVisualSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/CarInfo.h"

namespace game {

namespace {
// Just beyond half the body's length, so the crash smokes and the fire clear its ends.
constexpr float kEndFactor = 1.9f;

void Attach(engine::GameObject& copy, engine::GameObject& parent) {
    copy.transform.SetParent(&parent.transform, true);
}

// Leaves a missing or already running system alone, so repeated switch-on calls do not disturb an
// effect in progress.
void PlayOnce(engine::ParticleSystem* p) {
    if (p && !p->IsPlaying()) p->Play();
}
}  // namespace

void DriftVisualSystem::OnStart() {
    _carInfo = Object().GetComponentInChildren<CarInfo>();
    // Returning here leaves the lists empty and the references unset, so later switch calls find
    // nothing to act on.
    if (!_carInfo) return;  // a car without a model record: nothing to place the effects on
    InitSmokes();
    if (_trailTemplate) InitTrials();
    InitCrashSmoke();
    InitCrashExplode();
    InitCrashFire();
}

engine::GameObject& DriftVisualSystem::Copy(const engine::Template& t) {
    return GetEngine().Instantiate(t);
}

engine::ParticleSystem* DriftVisualSystem::ParticlesOf(engine::GameObject& copy) const {
    return copy.GetComponentInChildren<engine::ParticleSystem>();
}

engine::GameObject* DriftVisualSystem::Model() const {
    return _carInfo ? &_carInfo->Object() : nullptr;
}

// A record may lack a body renderer, so callers check this for null; Model() needs only the
// record, which OnStart has already made sure of.
engine::GameObject* DriftVisualSystem::Body() const {
    if (!_carInfo) return nullptr;
    engine::MeshRenderer* body = _carInfo->car.Get();
    return body ? &body->Object() : nullptr;
}

engine::Vec3 DriftVisualSystem::BodySize() const {
    // A zero size makes the offsets computed from it vanish instead of stopping the set-up.
    if (!_carInfo) return engine::Vec3(0.f);
    engine::MeshRenderer* body = _carInfo->car.Get();
    return body ? body->Bounds().size : engine::Vec3(0.f);
}

void DriftVisualSystem::InitSmokes() {
    if (!_smokeTemplate) return;
    for (engine::GameObject* wheel : {_carInfo->wheelBackLeft.Get(), _carInfo->wheelBackRight.Get()}) {
        engine::GameObject& copy = Copy(_smokeTemplate);
        engine::ParticleSystem* smoke = ParticlesOf(copy);
        // Added even when the wheel or the particle system is missing, so the index keeps telling
        // left from right.
        _smokes.emplace_back(smoke);
        if (wheel) Attach(copy, *wheel);
        // Scale and position are set after attaching so that they count relative to the wheel;
        // position 0 is the wheel's own origin.
        copy.transform.SetLocalScale(engine::Vec3(_smokeScale));
        copy.transform.SetLocalPosition(engine::Vec3(0.f));
        // Keeps a template that plays by itself from smoking before the first TurnOnSmoke.
        if (smoke) smoke->Stop();
    }
}

void DriftVisualSystem::InitTrials() {
    for (engine::GameObject* wheel : {_carInfo->wheelBackLeft.Get(), _carInfo->wheelBackRight.Get()}) {
        engine::GameObject& copy = Copy(_trailTemplate);
        engine::TrailRenderer* trail = copy.GetComponentInChildren<engine::TrailRenderer>();
        _trails.emplace_back(trail);
        if (wheel) Attach(copy, *wheel);
        // _smokeScale sizes the trails as well as the tyre smokes, so changing it affects both.
        copy.transform.SetLocalScale(engine::Vec3(_smokeScale));
        if (wheel) {
            // An absolute world height near the road, whatever the wheel's own height.
            const engine::Vec3 at = wheel->transform.Position();
            const engine::MeshRenderer* tyre = wheel->GetComponent<engine::MeshRenderer>();
            const float h = tyre ? tyre->Bounds().size.y : 0.f;
            // A tyre 0.6 high puts the trail at height 0.4; a wheel without a renderer of its own
            // puts it at 0.
            copy.transform.SetPosition(engine::Vec3(at.x, h / 1.5f, at.z));
        }
        if (trail) trail->emitting = false;
    }
}

void DriftVisualSystem::InitCrashSmoke() {
    if (!_crashSmokeTemplate) return;
    engine::GameObject* model = Model();
    engine::GameObject* body = Body();
    engine::GameObject& first = Copy(_crashSmokeTemplate);
    engine::GameObject& second = Copy(_crashSmokeTemplate);
    // The second copy is stored first because it is the one placed behind the body, which makes it
    // entry 0.
    _crashSmokes.emplace_back(ParticlesOf(second));
    _crashSmokes.emplace_back(ParticlesOf(first));
    Attach(second, *model);
    Attach(first, *model);
    // A world height used as a local one: exact for a model standing unscaled at the origin.
    const engine::Vec3 s = BodySize();
    const float y = model->transform.Position().y + s.y * 0.5f;
    const float zb = body ? body->transform.LocalPosition().z : 0.f;
    // For a body 3.8 long centred at 0.1 the offset is 3.8 / 1.9 = 2, so the smokes sit at -1.9
    // and 2.1, each 0.1 beyond an end of the body.
    second.transform.SetLocalPosition(engine::Vec3(0.f, y, zb - s.z / kEndFactor));
    first.transform.SetLocalPosition(engine::Vec3(0.f, y, zb + s.z / kEndFactor));
    for (const auto& smoke : _crashSmokes)
        if (smoke) smoke->Stop();
}

void DriftVisualSystem::InitCrashExplode() {
    if (!_crashExplodeTemplate) return;
    engine::GameObject* body = Body();
    engine::GameObject& copy = Copy(_crashExplodeTemplate);
    _explode = ParticlesOf(copy);
    if (body) Attach(copy, *body);
    // The base height is this object's own local y, not the body's: with 0.5 here and a body 1.2
    // high, the explosion sits at 0.5 + 1.8 = 2.3.
    const float yd = GetTransform().LocalPosition().y;
    copy.transform.SetLocalPosition(engine::Vec3(0.f, yd + BodySize().y * 1.5f, 0.f));
    copy.transform.SetLocalScale(_explodeScaleVector);
    if (_explode) _explode->Stop();
}

void DriftVisualSystem::InitCrashFire() {
    if (!_crashFireTemplate) return;
    engine::GameObject* model = Model();
    engine::GameObject* body = Body();
    engine::GameObject& copy = Copy(_crashFireTemplate);
    // The particle system may sit on a child of the copy. Its own object is the one put to sleep
    // below, because TurnOnFire wakes exactly that object; the copy itself is used only when it
    // holds no particle system.
    _fire = ParticlesOf(copy);
    if (body) Attach(copy, *body);
    const engine::Vec3 s = BodySize();
    const float y = model->transform.Position().y + s.y * 0.5f;
    const float zb = body ? body->transform.LocalPosition().z : 0.f;
    copy.transform.SetLocalPosition(engine::Vec3(0.f, y, zb + s.z / kEndFactor));
    (_fire ? _fire->Object() : copy).SetActive(false);
}

void DriftVisualSystem::TurnOnSmoke() {
    for (const auto& smoke : _smokes) PlayOnce(smoke.Get());
}

void DriftVisualSystem::TurnOffSmoke() {
    for (const auto& smoke : _smokes)
        if (smoke) smoke->Stop();
}

void DriftVisualSystem::TurnOnTrail() {
    // Without a template InitTrials never ran, so there are no trails to switch.
    if (!_trailTemplate) return;
    for (const auto& trail : _trails)
        if (trail) trail->emitting = true;
}

void DriftVisualSystem::TurnOffTrail() {
    if (!_trailTemplate) return;
    for (const auto& trail : _trails)
        if (trail) trail->emitting = false;
}

void DriftVisualSystem::TurnOnCrashEffects() {
    for (const auto& smoke : _crashSmokes) PlayOnce(smoke.Get());
    // The flag outlasts TurnOffCrashEffects, so a later crash brings back the smokes alone. The
    // fire is lit inside this branch, so it depends on there being an explosion.
    if (_explode && !_isExplosionPlaying) {
        _isExplosionPlaying = true;
        _explode->Play();
        TurnOnFire();
    }
}

void DriftVisualSystem::TurnOnFire() {
    engine::ParticleSystem* fire = _fire.Get();
    if (!fire) return;
    // InitCrashFire left this object asleep, so it is woken before the system is asked to play.
    fire->Object().SetActive(true);
    // Waking an object does not start a particle system that is not set to play on
    // awake; the fire must burn either way.
    PlayOnce(fire);
}

void DriftVisualSystem::TurnOffCrashEffects() {
    for (const auto& smoke : _crashSmokes)
        if (smoke) smoke->Stop();
    if (_explode) _explode->Stop();
}

// Repeating the same value changes nothing: a running smoke is not restarted and the trails are
// set to the state they already have.
void ShowDriftMarks(DriftVisualSystem* effects, bool on) {
    if (!effects) return;
    if (on) {
        effects->TurnOnSmoke();
        effects->TurnOnTrail();
    } else {
        effects->TurnOffSmoke();
        effects->TurnOffTrail();
    }
}

}  // namespace game
