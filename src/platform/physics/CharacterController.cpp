#include "platform/physics/CharacterController.h"

#include "platform/physics/ControllerHit.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace engine {

GRIP_REGISTER(CharacterController) {
    b.inherit<Collider>();
    b.property("height", &CharacterController::height, &CharacterController::setHeight);
    b.property("radius", &CharacterController::radius, &CharacterController::setRadius);
    b.field("skinWidth", &CharacterController::skinWidth_);
    b.property("stepOffset", &CharacterController::stepOffset, &CharacterController::setStepOffset);
    b.field("slopeLimit", &CharacterController::slopeLimit_);
}

CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

namespace {

float across(const glm::vec3& scale) {
    return std::max(std::abs(scale.x), std::abs(scale.z));
}

} // namespace

CharacterShape CharacterController::motorShape() const {
    glm::vec3 scale = transform().lossyScale();
    CharacterShape s;
    s.radius = radius_ * across(scale);
    s.height = std::max(height_ * std::abs(scale.y), 2.0f * s.radius);
    s.skinWidth = skinWidth_;
    s.stepOffset = stepOffset_;
    s.slopeLimit = slopeLimit_;
    return s;
}

ShapeDesc CharacterController::shape(const glm::vec3& scale) const {
    // The world's stand-in is the capsule with its skin, so that what the character rests against
    // counts as touching it.
    ShapeDesc d;
    d.type = ShapeDesc::Type::Capsule;
    d.radius = radius_ * across(scale) + skinWidth_;
    d.height = std::max(height_ * std::abs(scale.y), 2.0f * radius_ * across(scale)) + 2.0f * skinWidth_;
    return d;
}

void CharacterController::bodyPose(glm::vec3& position, glm::quat& rotation) const {
    const Transform& t = transform();
    position = t.position() + center_ * t.lossyScale();
    rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::vec3 CharacterController::localHalfExtents() const {
    return {radius_, height_ * 0.5f, radius_};
}

void CharacterController::onEnable() {
    Collider::onEnable();
    if (PhysicsSystem* s = scene().system<PhysicsSystem>()) {
        motor_ = std::make_unique<CharacterMotor>(s->world(), motorShape());
        motor_->setSelf(bodyId());
    }
    lastPosition_ = transform().position();
    grounded_ = false;
}

void CharacterController::onDisable() {
    Collider::onDisable();
    motor_.reset();
    grounded_ = false;
}

void CharacterController::refreshShape() {
    if (motor_) motor_->setShape(motorShape());
    reshape();
}

void CharacterController::setHeight(float height) {
    height_ = std::max(height, 0.0f);
    refreshShape();
}

void CharacterController::setRadius(float radius) {
    radius_ = std::max(radius, 0.0f);
    refreshShape();
}

void CharacterController::setStepOffset(float offset) {
    stepOffset_ = std::max(offset, 0.0f);
    if (motor_) motor_->setShape(motorShape());
}

int CharacterController::move(glm::vec3 delta) {
    PhysicsSystem* system = scene().system<PhysicsSystem>();
    if (!motor_ || !system || bodyId() == kNoBody) return 0;
    Transform& t = transform();
    glm::vec3 start = t.position();
    // Put somewhere by hand since the last move (a spawn point, a cut scene): the old ground no
    // longer carries it.
    if (glm::length(start - lastPosition_) > 1e-4f) motor_->resetGround();
    glm::vec3 offset = center_ * t.lossyScale();
    glm::vec3 centre = start + offset;
    motor_->setLayer(object().layer());
    const glm::vec3 from = centre;
    int flags = motor_->move(centre, delta, hits_);
    bool grounded = motor_->grounded();
    // A fast move may pass a thin trigger (a pad's edge, a line across a doorway) between two steps.
    motor_->crossedTriggers(from, centre, crossed_);
    for (BodyId trigger : crossed_)
        system->world().noteCrossing(bodyId(), trigger);
    t.setPosition(centre - offset);
    lastPosition_ = t.position();
    // Moves made outside the frame (a set-up step) are taken to span one physics step.
    float dt = deltaTime() > 0.0f ? deltaTime() : fixedDeltaTime();
    glm::vec3 achieved = dt > 0.0f ? (lastPosition_ - start) / dt : glm::vec3(0.0f);
    system->syncCollider(*this);

    // Handlers get a copy of the hits (one may move the controller again); the copy's storage is
    // kept between moves, and only a move made from inside a handler takes fresh storage.
    std::vector<CharacterHit> nested;
    std::vector<CharacterHit>& hits = delivering_ ? nested : deliveredHits_;
    hits.assign(hits_.begin(), hits_.end());
    const bool outermost = !delivering_;
    delivering_ = true;
    for (const CharacterHit& h : hits) {
        Collider* other = system->collider(h.body);
        if (!other) continue;
        ControllerHit hit;
        hit.controller = this;
        hit.collider = other;
        hit.object = &other->object();
        hit.rigidbody = PhysicsSystem::liveRigidbody(*other);
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = h.moveDirection;
        hit.moveLength = h.moveLength;
        object().sendControllerHit(hit);
        if (!isActiveAndEnabled()) break;
    }
    if (outermost) delivering_ = false;
    // The hits belong to a move still under way, so until here the controller reports the last
    // finished one. A push on a loose body thus takes the speed the character arrived with; the
    // speed left over once the body has stopped it is nothing while it presses against a crate.
    flags_ = flags;
    velocity_ = achieved;
    // A hit handler may have switched the controller off, and off it stands on nothing.
    grounded_ = motor_ && grounded;
    return flags;
}

} // namespace engine
