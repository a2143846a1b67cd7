#pragma once

#include "platform/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Collider;
class PhysicsSystem;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Makes the colliders on its object (and below) move: kinematic ones follow their objects and push
// what they meet; a loose one is moved by the solver, which writes its pose back to the object after
// each step. The solver moves the body of the first collider on the rigid body's own object; other
// colliders under it follow their objects like kinematic ones.
class Rigidbody : public Component {
    GRIP_COMPONENT(Rigidbody)

public:
    float mass() const { return mass_; }
    void setMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);

    // Force and Acceleration act over one physics step; Impulse and VelocityChange at once. Bodies
    // that are kinematic, or not in the world, ignore them.
    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode = ForceMode::Force);
    glm::vec3 velocity() const;
    glm::vec3 angularVelocity() const;

    // The collider whose body the solver moves while the rigid body is loose; null if none.
    Collider* primaryCollider() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    glm::vec3 toImpulse(glm::vec3 force, ForceMode mode) const;

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
};

} // namespace engine
