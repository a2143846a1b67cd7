#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <string>
#include <vector>

namespace engine {

class Collider;
class Object;
class Rigidbody;
class Transform;

// What a body hears when it begins touching another: the other side and where they touch. Contact
// normals point from the other body's surface towards the body that hears the entry.
struct Collision {
    Collider* collider = nullptr;
    Object* object = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
    std::string tag;
    std::vector<ContactPoint> contacts;
};

} // namespace engine
