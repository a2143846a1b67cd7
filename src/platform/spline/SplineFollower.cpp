/*
 * Moves an object along a Spline by distance rather than by percent, so its pace does not depend
 * on how the control points are spaced. onUpdate passes the frame time to advance, which asks the
 * spline for the next percent, handles an arrival at an end and calls place to write the
 * transform. percent_ holds the progress, and the two armed flags decide whether an arrival
 * notifies.
 */
#include "platform/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

void Codec<SplineDirection>::read(SplineDirection& out, const nlohmann::json& j, LoadContext&) {
    if (j == "forward")
        out = SplineDirection::Forward;
    else if (j == "backward")
        out = SplineDirection::Backward;
    else
        throw LoadError("expected \"forward\" or \"backward\", got " + j.dump());
}

nlohmann::json Codec<SplineDirection>::write(const SplineDirection& v) {
    return v == SplineDirection::Forward ? "forward" : "backward";
}

void Codec<SplineWrap>::read(SplineWrap& out, const nlohmann::json& j, LoadContext&) {
    if (j == "clamp")
        out = SplineWrap::Clamp;
    else if (j == "loop")
        out = SplineWrap::Loop;
    else if (j == "pingPong")
        out = SplineWrap::PingPong;
    else
        throw LoadError("expected \"clamp\", \"loop\" or \"pingPong\", got " + j.dump());
}

nlohmann::json Codec<SplineWrap>::write(const SplineWrap& v) {
    switch (v) {
    case SplineWrap::Clamp:
        return "clamp";
    case SplineWrap::Loop:
        return "loop";
    case SplineWrap::PingPong:
        return "pingPong";
    }
    return "clamp";
}

GRIP_REGISTER(SplineFollower) {
    b.field("spline", &SplineFollower::spline_);
    b.field("follow", &SplineFollower::follow_);
    b.field("followSpeed", &SplineFollower::followSpeed_);
    b.field("direction", &SplineFollower::direction_);
    b.field("wrapMode", &SplineFollower::wrap_);
    b.field("startPercent", &SplineFollower::startPercent_);
    b.field("applyRotation", &SplineFollower::applyRotation_);
}

void SplineFollower::onStart() {
    if (!spline_) spline_.reset(getComponent<Spline>());
    // Placing at the start percent emits nothing, even at 0 or 1; notifications come only from
    // advance.
    setPercent(startPercent_);
}

void SplineFollower::setPercent(double percent) {
    percent_ = std::clamp(percent, 0.0, 1.0);
    beginningArmed_ = endArmed_ = true;
    place();
}

void SplineFollower::onUpdate() {
    advance(deltaTime());
}

void SplineFollower::advance(double dt) {
    if (!follow_) {
        wasFollowing_ = false;
        return;
    }
    // The first step after follow is switched on arms both ends again.
    if (!wasFollowing_) beginningArmed_ = endArmed_ = true;
    wasFollowing_ = true;
    Spline* s = spline_.get();
    if (!s) return;
    bool forward = direction_ == SplineDirection::Forward;
    // The sign of the speed is dropped, so direction_ alone decides which way the follower goes.
    double distance = std::abs(static_cast<double>(followSpeed_) * dt);
    double next = s->travel(percent_, forward ? distance : -distance);
    bool atEnd = forward ? next >= 1.0 : next <= 0.0;
    if (!atEnd) {
        percent_ = next;
        if (percent_ > 0.0) beginningArmed_ = true;
        if (percent_ < 1.0) endArmed_ = true;
        place();
        return;
    }
    // What remains of the step beyond the end. On a spline 10 long, a step of 2 from distance 9.5
    // leaves 1.5: Loop goes on to 1.5 from the beginning, PingPong back to 8.5, and Clamp drops
    // it.
    double left = distance - std::abs(s->calculateLength(percent_, next));
    percent_ = next;
    place();
    // Read before the flag is cleared. Under Clamp the flag then stays off while the follower
    // rests at the end; the other modes arm it again below, so their next arrival notifies too.
    bool notify = forward ? endArmed_ : beginningArmed_;
    (forward ? endArmed_ : beginningArmed_) = false;
    if (wrap_ == SplineWrap::Loop) {
        percent_ = s->travel(forward ? 0.0 : 1.0, forward ? left : -left);
        beginningArmed_ = endArmed_ = true;
        place();
    } else if (wrap_ == SplineWrap::PingPong) {
        // Turned before the last place(), so the object already faces its new way in this step.
        direction_ = forward ? SplineDirection::Backward : SplineDirection::Forward;
        percent_ = s->travel(percent_, forward ? -left : left);
        beginningArmed_ = endArmed_ = true;
        place();
    }
    // Emitted last, so a handler that calls setPercent or setFollow is not overwritten by the rest
    // of the step. Under Loop, percent() has already wrapped by now, while the handler still
    // receives the end that was reached.
    if (notify) (forward ? onEndReached : onBeginningReached).emit(forward ? 1.0 : 0.0);
}

void SplineFollower::place() {
    Spline* s = spline_.get();
    if (!s || s->pointCount() == 0) return;
    SplineSample sample = s->evaluate(percent_);
    transform().setPosition(sample.position);
    // Without a direction, lookAt would aim at the object's own position, so the rotation stays as
    // it was.
    if (!applyRotation_ || glm::dot(sample.direction, sample.direction) < 1e-12f) return;
    glm::vec3 heading = direction_ == SplineDirection::Forward ? sample.direction : -sample.direction;
    transform().lookAt(sample.position + heading);
}

} // namespace engine
