/*
 * Passes an agent's wishes on to the Detour crowd that moves it. Enabling registers the agent with
 * the scene's NavigationSystem, which gives it a crowd index once it stands on a mesh.
 * Destinations need that index; speed and acceleration are stored in any case and reach the crowd
 * at once only while there is one. The walking itself happens in NavigationSystem::update, which
 * also clears hasPath_ on arrival.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/core/Log.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/Scene.h"

#include <DetourCrowd.h>

#include <cstdio>

namespace engine {

GRIP_REGISTER(NavMeshAgent) {
    b.property("speed", &NavMeshAgent::speed, &NavMeshAgent::setSpeed);
    b.property("acceleration", &NavMeshAgent::acceleration, &NavMeshAgent::setAcceleration);
    b.property("angularSpeed", &NavMeshAgent::angularSpeed, &NavMeshAgent::setAngularSpeed);
    b.property("stoppingDistance", &NavMeshAgent::stoppingDistance, &NavMeshAgent::setStoppingDistance);
    b.field("baseOffset", &NavMeshAgent::baseOffset_);
}

namespace {

std::string describe(glm::vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

} // namespace

void NavMeshAgent::onEnable() {
    system_ = scene().system<NavigationSystem>();
    hasPath_ = false;
    if (system_) system_->addAgent(*this);
}

void NavMeshAgent::onDisable() {
    // This must come before the pointer is cleared: removeAgent gives the crowd slot back and
    // resets the index, path and velocity.
    if (system_) system_->removeAgent(*this);
    system_ = nullptr;
}

// Plans a path to learn where the walk can end, then gives the crowd only that end point and lets
// it steer. destination_ keeps the point asked for, so that it can be asked for again after a move
// by hand; target_ keeps the point walked to.
bool NavMeshAgent::setDestination(glm::vec3 target) {
    destination_ = target;
    if (!system_ || !system_->mesh() || crowdIndex_ < 0) {
        log().warning("NavMeshAgent on " + object().path() + ": not on a navigation mesh, destination " +
                      describe(target) + " ignored");
        return false;
    }
    const NavMesh& mesh = *system_->mesh();
    // The path starts at the feet: with a base offset of 1, an object at y 3 stands on the mesh at
    // y 2.
    glm::vec3 from = transform().position() - glm::vec3(0, baseOffset_, 0);
    NavPath& path = path_;
    mesh.findPath(from, target, path);
    if (path.points.empty()) {
        log().warning("NavMeshAgent on " + object().path() + ": no path to " + describe(target));
        hasPath_ = false;
        return false;
    }
    glm::vec3 end = path.points.back();
    if (!path.complete) {
        if (!warnedUnreachable_)
            log().warning("NavMeshAgent on " + object().path() + ": destination " + describe(target) +
                          " cannot be reached; walking to the nearest reachable point " + describe(end));
        warnedUnreachable_ = true;
    } else {
        warnedUnreachable_ = false;
    }
    glm::vec3 onMesh;
    // The crowd takes a target as a polygon and a point on it, so the path's end is looked up on
    // the mesh.
    auto ref = mesh.nearestPolygon(end, 1.0f, onMesh);
    if (!ref || !system_->crowd()->requestMoveTarget(crowdIndex_, dtPolyRef(ref), &onMesh.x)) {
        hasPath_ = false;
        return false;
    }
    target_ = onMesh;
    hasPath_ = true;
    return true;
}

void NavMeshAgent::resetPath() {
    if (system_ && system_->crowd() && crowdIndex_ >= 0) system_->crowd()->resetMoveTarget(crowdIndex_);
    hasPath_ = false;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0.0f;
    glm::vec3 here = transform().position() - glm::vec3(0, baseOffset_, 0);
    // Height is left out: a target 3 away along x and 4 along z is 5 away, on whatever floor.
    return glm::length(glm::vec2(target_.x - here.x, target_.z - here.z));
}

void NavMeshAgent::setSpeed(float speed) {
    speed_ = std::max(speed, 0.0f);
    if (system_ && system_->crowd() && crowdIndex_ >= 0) {
        // The crowd replaces the whole parameter set, so the current one is copied and a single
        // value changed.
        dtCrowdAgentParams params = system_->crowd()->getAgent(crowdIndex_)->params;
        params.maxSpeed = speed_;
        system_->crowd()->updateAgentParameters(crowdIndex_, &params);
    }
}

void NavMeshAgent::setAcceleration(float acceleration) {
    acceleration_ = std::max(acceleration, 0.0f);
    if (system_ && system_->crowd() && crowdIndex_ >= 0) {
        dtCrowdAgentParams params = system_->crowd()->getAgent(crowdIndex_)->params;
        params.maxAcceleration = acceleration_;
        system_->crowd()->updateAgentParameters(crowdIndex_, &params);
    }
}

} // namespace engine
