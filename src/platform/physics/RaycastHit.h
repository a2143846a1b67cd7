/*
 * The answer to a ray in scene terms; its pointers start null and it frees none.
 */
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Object;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Object* object = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

} // namespace engine
