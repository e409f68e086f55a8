/*
 * Converts vectors, quaternions and poses between the engine's types and Bullet's, component by
 * component.
 */
#pragma once
// Private to engine/physics: conversions between the engine's math and Bullet's.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Math.h"

namespace engine {

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
// Components go to MakeQuat with w last, Bullet's order.
inline Quat FromBt(const btQuaternion& q) {
    return MakeQuat(q.x(), q.y(), q.z(), q.w());
}
// Takes the position first, whereas btTransform's constructor wants the rotation first.
inline btTransform MakeBtTransform(const Vec3& position, const Quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace engine
