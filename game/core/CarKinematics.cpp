/*
 * Holds the motion steps as free functions without state of their own: whatever must last between
 * steps stays with the caller, such as the saveVelocity passed by reference. HaltForDrift fills
 * that value and Drive consumes it, so the two have to be given the same variable. Driving and
 * coasting act on the rigid body's velocity, while the yaw, orbit and wheel steps write transforms
 * directly. The easing functions take a ready fraction, and the caller works the time step into it
 * where needed.
 */
#include "game/core/CarKinematics.h"

#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/CarInfo.h"

namespace game {

using engine::Quat;
using engine::Vec3;

namespace {
// Applied per call with no time step in the product, so changing the physics rate changes how fast
// cars swing. A quarter turn takes about 53 steps.
constexpr float kOrbitDegreesPerStep = 1.7f;
// Rotations are stored as quaternions, so a yaw set to 45° reads back as 45.000004°; a
// remainder that close to 45° still counts as the halfway mark, which snaps down.
constexpr float kHalfwayTolerance = 1e-3f;
// Below this speed a finished car is stopped dead rather than left creeping.
constexpr float kCoastStopSpeed = 2.f;

// Either pointer may be null when the scene leaves a wheel unset, so callers test each one.
std::array<engine::GameObject*, 2> FrontWheels(const CarInfo& info) {
    return {info.wheelFrontLeft.Get(), info.wheelFrontRight.Get()};
}
}  // namespace

Quat AxisHeading(const engine::Transform& car) {
    float h = car.EulerAngles().y;
    float m = std::fmod(h, 90.f);
    float target = h;
    // A yaw of 130° leaves 40 and goes to 90°, 140° leaves 50 and goes to 180°, and 135° goes down
    // to 90°.
    if (m != 0.f) target = (m <= 45.f + kHalfwayTolerance) ? h - m : h + (90.f - m);
    Vec3 local = car.LocalEulerAngles();
    return engine::FromEuler(Vec3(local.x, target, local.z));
}

int32_t SideOf(const engine::Transform& car, const Vec3& point) {
    Vec3 d = point - car.Position();
    return glm::dot(d, car.Right()) < 0.f ? -1 : 1;
}

void Drive(engine::Rigidbody& rb, const Vec3& direction, float speed, float& saveVelocity) {
    // Only whether the value is non-zero matters: a saved 12 with a speed of 18 restores 18.
    if (saveVelocity != 0.f) {
        rb.SetVelocity(direction * speed);
        saveVelocity = 0.f;
    }
    rb.AddForce(direction * speed);
    Vec3 v = rb.Velocity();
    // Trims the length and keeps the direction, so sideways motion is scaled down with the rest
    // rather than removed.
    if (glm::length(v) > speed) rb.SetVelocity(engine::SafeNormalize(v) * speed);
}

void HaltForDrift(engine::Rigidbody& rb, float& saveVelocity) {
    float speed = rb.Speed();
    // Only the first step of a drift still moves; the later ones must not overwrite it.
    if (speed > 1.f) saveVelocity = speed;
    rb.SetVelocity(Vec3(0.f));
}

bool Coast(engine::Rigidbody& rb, float dt) {
    // At a 0.02 s step each call keeps 96% of the velocity, so 18 becomes 17.28 and the stop comes
    // after about 54 steps.
    Vec3 v = engine::Lerp(rb.Velocity(), Vec3(0.f), 2.f * dt);
    rb.SetVelocity(v);
    if (glm::length(v) >= kCoastStopSpeed) return true;
    rb.SetVelocity(Vec3(0.f));
    return false;
}

void YawBodyIntoDrift(engine::Transform& body, const Vec3& pivot, const Vec3& point, int32_t side,
                      float speed, float dt, float maxY, float minDistance) {
    float y = body.LocalRotation().y;
    float d = glm::length(point - body.Position());
    // The bound is tested before turning, so the last step may end slightly past it. For a pure
    // yaw, y is the sine of half the angle, so 0.45 means about 53°. The strict distance test also
    // keeps a zero d out of the division, even with a minDistance of 0.
    if (y > -maxY && y < maxY && d > minDistance) {
        // With speed 18 and a 0.02 s step this is 1.44° at distance 15, 0.72° at 30 and 2.88° at
        // 7.5.
        float degrees = static_cast<float>(side) * 4.f * dt * speed / (d / 15.f);
        body.RotateAround(pivot, engine::kUp, degrees);
    }
}

void OrbitStep(engine::Transform& car, const Vec3& point, int32_t side) {
    car.RotateAround(point, engine::kUp, static_cast<float>(side) * kOrbitDegreesPerStep);
}

void StraightenBody(engine::Transform& body, float rotationFraction, float positionFraction) {
    body.SetLocalRotation(engine::Slerpish(body.LocalRotation(), engine::Identity(), rotationFraction));
    Vec3 p = body.LocalPosition();
    // The target reuses the current y, so the body's height is left alone.
    body.SetLocalPosition(engine::Lerp(p, Vec3(0.f, p.y, 0.f), positionFraction));
}

void SpinWheels(const CarInfo& info, float speed, float radians) {
    if (speed <= 0.5f) return;
    for (engine::GameObject* wheel : {info.wheelBackLeft.Get(), info.wheelBackRight.Get(),
                                      info.wheelFrontLeft.Get(), info.wheelFrontRight.Get()}) {
        if (!wheel) continue;
        // About the wheel's own right axis: a turn on the local side, no world maths.
        engine::Transform& t = wheel->transform;
        // The result feeds the next step's product, so it is normalised each time to stop rounding
        // errors from building up.
        t.SetLocalRotation(
            glm::normalize(t.LocalRotation() * glm::angleAxis(radians, engine::Vec3(1.f, 0.f, 0.f))));
    }
}

void SteerFrontWheels(const CarInfo& info, const Quat& bodyLocal, float fraction) {
    // A body y of 0.4 gives the wheels -0.2. The wheel's own rotation is not part of the target,
    // so its spin fades as it steers.
    Quat target = engine::MakeQuat(bodyLocal.x, -0.5f * bodyLocal.y, bodyLocal.z, bodyLocal.w);
    for (engine::GameObject* wheel : FrontWheels(info)) {
        if (!wheel) continue;
        engine::Transform& t = wheel->transform;
        t.SetLocalRotation(engine::Slerpish(t.LocalRotation(), target, fraction));
    }
}

void StraightenFrontWheels(const CarInfo& info, float fraction, bool keepSpin) {
    for (engine::GameObject* wheel : FrontWheels(info)) {
        if (!wheel) continue;
        engine::Transform& t = wheel->transform;
        Quat q = t.LocalRotation();
        // With keepSpin the target is built from each wheel's own rotation, so the two front
        // wheels may keep different spins.
        Quat target = keepSpin ? engine::MakeQuat(q.x, 0.f, q.z, q.w) : engine::Identity();
        t.SetLocalRotation(engine::Slerpish(q, target, fraction));
    }
}

}  // namespace game
