#pragma once

#include "platform/navigation/NavMesh.h"
#include "platform/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

class NavigationSystem;

// Walks its object over the navigation mesh to a destination. Switching it off leaves the object
// where it is, free to be moved by hand; switching it on again places it on the mesh from wherever
// the object is then, with no destination. Moving the object by hand while it is on puts it there.
class NavMeshAgent : public Component {
    GRIP_COMPONENT(NavMeshAgent)

public:
    // False when there is no mesh or no place on it near the agent or the destination. A destination
    // that cannot be reached sends the agent to the nearest reachable point and says so once in the
    // log, until a reachable one is set.
    bool setDestination(glm::vec3 target);
    glm::vec3 destination() const { return destination_; }
    void resetPath();

    bool hasPath() const { return hasPath_; }
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    // Straight-line distance left to the point the agent is walking to (0 without a path).
    float remainingDistance() const;
    glm::vec3 velocity() const { return velocity_; }

    float speed() const { return speed_; }
    void setSpeed(float speed);
    float acceleration() const { return acceleration_; }
    void setAcceleration(float acceleration);
    float angularSpeed() const { return angularSpeed_; }
    void setAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float distance) { stoppingDistance_ = distance; }
    float baseOffset() const { return baseOffset_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class NavigationSystem;

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    float baseOffset_ = 0.0f;

    NavigationSystem* system_ = nullptr;
    int crowdIndex_ = -1;
    glm::vec3 destination_{0.0f};
    glm::vec3 target_{0.0f};
    bool hasPath_ = false;
    // The last path asked for, kept so a new destination reuses its storage.
    NavPath path_;
    bool warnedUnreachable_ = false;
    bool warnedOffMesh_ = false;
    glm::vec3 velocity_{0.0f};
    glm::vec3 lastPlaced_{0.0f};
};

} // namespace engine
