#include "player/HandAim.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "player/HandGrapper.h"
#include "player/HandTarget.h"

GRIP_REGISTER(HandAim) {
    b.field("controller", &HandAim::controller);
    b.field("eye", &HandAim::eye);
    b.field("mask", &HandAim::mask);
    b.field("nearest", &HandAim::nearest);
    b.field("handRadius", &HandAim::handRadius);
    b.readOnly("aimPoint", &HandAim::aimPoint_);
    b.readOnly("aimed", &HandAim::aimed_);
}

bool HandAim::atRest(const Shooter& hand) {
    const engine::Transform* at = hand.movePoint.get();
    return at && !hand.StopToEnd && !hand.returning() && !hand.selecteInstance &&
           at->localPosition() == hand.restPosition();
}

// Triggers are looked through (a pad, a post's ring, a room's trigger), except the ones a hand
// is launched at: the handles take it by their name, the targets by being hit.
bool HandAim::forHands(const engine::Collider& collider) {
    const std::string_view name = collider.object().name();
    return name.find(HandGrapper::kLeftHandle) != std::string_view::npos ||
           name.find(HandGrapper::kRightHandle) != std::string_view::npos ||
           collider.getComponent<HandTarget>() != nullptr;
}

void HandAim::onStart() {
    if (!controller) controller.reset(getComponent<PlayerShootController>());
    if (!eye)
        if (engine::Camera* camera = engine::Camera::main(scene())) eye.reset(&camera->transform());
    PlayerShootController* hands = controller.get();
    if (!hands) return;
    Shooter* both[2] = {&hands->Left, &hands->Right};
    for (int i = 0; i < 2; ++i) {
        arms_[i].hand = both[i];
        engine::Transform* moving = both[i]->movePoint.get();
        engine::Transform* arm = moving ? moving->parent() : nullptr;
        arms_[i].arm.reset(arm);
        if (arm) arms_[i].restPosition = arm->localPosition();
    }
}

void HandAim::onLateUpdate() {
    const engine::Transform* view = eye.get();
    const engine::PhysicsSystem* physics = engine::PhysicsSystem::of(scene());
    if (!view || !physics || !controller) return;
    findAim(*physics, *view);
    for (Arm& a : arms_)
        point(a, *physics, *view);
}

void HandAim::findAim(const engine::PhysicsSystem& physics, const engine::Transform& view) {
    const float reach =
        std::max(arms_[0].hand ? arms_[0].hand->length : 0.0f, arms_[1].hand ? arms_[1].hand->length : 0.0f);
    // Far enough to turn the arms toward a handle a little out of reach too, so a step closer is
    // all it takes.
    const float far = std::max(reach, nearest) * 2.0f;
    const glm::vec3 from = view.position(), ahead = view.forward();
    // A view standing still over a still world asks the same ray with the same answer.
    const auto hit = physics.raycast(aimLook_, from, ahead, far, mask.value,
                                     [](const engine::Collider& c) { return !c.isTrigger() || forHands(c); });
    aimed_.reset(hit ? hit->collider : nullptr);
    // Into the open, the hands meet where they reach. The hit is kept to the millimetre: Bullet's own
    // builds for a phone's processor and a desktop's may differ in a ray's last bits, and a session
    // recorded on one must replay the same on the other.
    const float distance = hit ? std::round(hit->distance * 1000.0f) / 1000.0f : reach;
    aimPoint_ = from + ahead * std::max(distance, nearest);
}

void HandAim::point(Arm& a, const engine::PhysicsSystem& physics, const engine::Transform& view) const {
    engine::Transform* arm = a.arm.get();
    if (!arm || !a.hand || !arm->object().activeInHierarchy() || !atRest(*a.hand)) return;
    engine::Transform* parent = arm->parent();
    if (!parent) return;
    const glm::vec3 origin = parent->transformPoint(a.restPosition);
    const glm::vec3 axis = glm::normalize(aimPoint_ - origin);
    const glm::vec3 up = view.up();
    if (std::abs(glm::dot(axis, up)) > 0.999f) return;
    // Written only when it changes: a player standing still moves no hand's body.
    const glm::quat turned = glm::inverse(parent->rotation()) * glm::quatLookAtLH(axis, up);
    if (std::abs(glm::dot(turned, arm->localRotation())) < 1.0f - 1e-7f) arm->setLocalRotation(turned);
    const float rest = a.hand->restPosition().z;
    const float reach = clearReach(physics, a.looks, view.position(), origin, axis, rest);
    const glm::vec3 at = a.restPosition - parent->inverseTransformDirection(axis) * (rest - reach);
    if (glm::any(glm::greaterThan(glm::abs(at - arm->localPosition()), glm::vec3(1e-5f))))
        arm->setLocalPosition(at);
}

float HandAim::clearReach(const engine::PhysicsSystem& physics, engine::PhysicsWorld::RayMemo (&looks)[2],
                          glm::vec3 eyeAt, glm::vec3 origin, glm::vec3 axis, float rest) const {
    // The hand sits at origin + axis * s. Its nearest place to the eye along the axis is s0; from
    // there out to the rest place, the farthest one the eye still sees in front of what stands
    // behind it is kept. Two looks are enough: the second checks the way to the place the first
    // chose, which may pass a nearer corner.
    const glm::vec3 offset = origin - eyeAt;
    const float s0 = std::max(0.0f, -glm::dot(offset, axis));
    const float closest2 = glm::dot(offset, offset) - s0 * s0;
    float s = rest;
    const auto solids = [](const engine::Collider& c) { return !c.isTrigger(); };
    for (int look = 0; look < 2; ++look) {
        const glm::vec3 to = offset + axis * s;
        const float away = glm::length(to);
        if (away < 1e-4f) break;
        const auto hit = physics.raycast(looks[look], eyeAt, to, away + handRadius, mask.value, solids);
        if (!hit) break;
        const float room = hit->distance - handRadius;
        if (room >= away) break;
        const float past = room * room - closest2;
        const float fits = past > 0.0f ? s0 + std::sqrt(past) : s0;
        s = std::clamp(std::min(fits, s), s0, rest);
    }
    return s;
}
