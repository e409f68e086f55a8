#pragma once
/// The driving steps that the player's car and the bots share: the drive with its speed
/// cap, the heading snap, the drift's body yaw and orbit, the coast after the finish and
/// the wheels. Each takes the parts it moves and the numbers it needs, so the two
/// movement components keep their own tuning and their own order of steps. They live in
/// core/ because car/ and bots/ both drive with them and neither builds on the other's.
///
/// Every Δt (`dt`) here is the physics step: all of these run in OnFixedUpdate.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class CarInfo;

/// `car`'s rotation with its world yaw moved to the nearest multiple of 90° (a remainder
/// of exactly 45° goes down), its local pitch and roll kept.
engine::Quat AxisHeading(const engine::Transform& car);

/// Which side of `car` the world `point` lies on: -1 left, +1 right (also straight ahead
/// or behind). Never 0.
int32_t SideOf(const engine::Transform& car, const engine::Vec3& point);

/// One forward push of `rb` along the unit `direction` at `speed` (units per second): a
/// non-zero `saveVelocity` first gives the body full speed at once and is cleared; then a
/// continuous force of `speed`, and a velocity above `speed` is cut back to it.
void Drive(engine::Rigidbody& rb, const engine::Vec3& direction, float speed, float& saveVelocity);

/// Stops `rb` for a drift step, noting a speed above 1 in `saveVelocity` so the next
/// forward step restores full speed.
void HaltForDrift(engine::Rigidbody& rb, float& saveVelocity);

/// One coasting step after the finish: the velocity falls by the fraction 2·`dt`, and
/// below a speed of 2 the body stops dead. True while it still rolls.
bool Coast(engine::Rigidbody& rb, float dt);

/// One step of the body's yaw into a drift: turns `body` about the world `pivot` and the
/// up axis by side × 4·dt·speed ÷ (d ÷ 15) degrees, d being the body's distance to the
/// grapple `point`. Skipped once the y component of the body's local rotation has reached
/// ±`maxY`, and while d is not above `minDistance` (the angle grows without bound as d
/// shrinks).
void YawBodyIntoDrift(engine::Transform& body, const engine::Vec3& pivot, const engine::Vec3& point,
                      int32_t side, float speed, float dt, float maxY, float minDistance);

/// One orbit step: turns `car` about the world `point` and the up axis by side × 1.7°,
/// whatever the speed or the distance (85° per second at the 0.02 s step).
void OrbitStep(engine::Transform& car, const engine::Vec3& point, int32_t side);

/// Eases `body` back to its rest pose: its local rotation toward the identity by
/// `rotationFraction`, its local x and z toward 0 by `positionFraction`.
void StraightenBody(engine::Transform& body, float rotationFraction, float positionFraction);

/// Spins the four wheels (back left, back right, front left, front right) about their own
/// right axis by `radians` each, when `speed` is above 0.5.
void SpinWheels(const CarInfo& info, float speed, float radians);

/// Steers the front wheels against the drift: toward the body's local rotation with its
/// y component halved and negated, by `fraction` (clamped to 1).
void SteerFrontWheels(const CarInfo& info, const engine::Quat& bodyLocal, float fraction);

/// Turns the front wheels back to straight by `fraction` (clamped to 1): toward the
/// identity, or with `keepSpin` only the y component goes and the spin stays.
void StraightenFrontWheels(const CarInfo& info, float fraction, bool keepSpin);

}  // namespace game
