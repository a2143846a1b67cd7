/*
 * Converts vectors and quaternions between GLM and Bullet by value, component by component.
 */
#pragma once

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Between the engine's GLM values and Bullet's.
inline btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
    // GLM's constructor takes w first, Bullet's takes it last.
    return {q.w(), q.x(), q.y(), q.z()};
}

} // namespace engine
