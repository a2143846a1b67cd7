#pragma once

#include <glm/glm.hpp>

namespace engine {

class CharacterController;
class Collider;
class Object;
class Rigidbody;

// One collider that a character body ran into during a move.
struct ControllerHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Object* object = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 moveDirection{0.0f};
    float moveLength = 0.0f;
};

} // namespace engine
