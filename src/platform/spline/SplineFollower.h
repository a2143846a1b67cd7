#pragma once

#include "platform/scene/Component.h"
#include "platform/spline/Signal.h"
#include "platform/spline/Spline.h"

namespace engine {

enum class SplineDirection { Forward, Backward };
// What a follower does at an end: stay there, jump to the other end, or turn round.
enum class SplineWrap { Clamp, Loop, PingPong };

template <>
struct Codec<SplineDirection> {
    static constexpr const char* name = "spline direction";
    static void read(SplineDirection& out, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::json write(const SplineDirection& v);
};

template <>
struct Codec<SplineWrap> {
    static constexpr const char* name = "spline wrap";
    static void read(SplineWrap& out, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::json write(const SplineWrap& v);
};

// Moves its object along a spline at followSpeed units per second while follow is on, toward
// percent 1 (forward) or 0 (backward), facing the way it goes when applyRotation is on. Reaching
// the beginning or the end notifies with the percent, once per arrival: staying at an end does not
// repeat it, but leaving the end, being moved, or switching follow on again re-arms it, so a
// follower switched on at the end it heads for notifies at its next step. It steps in the
// per-frame step.
class SplineFollower : public Component {
    GRIP_COMPONENT(SplineFollower)

    Signal<double> onBeginningReached;
    Signal<double> onEndReached;

    bool follow() const { return follow_; }
    void setFollow(bool on) { follow_ = on; }
    float followSpeed() const { return followSpeed_; }
    void setFollowSpeed(float unitsPerSecond) { followSpeed_ = unitsPerSecond; }
    SplineDirection direction() const { return direction_; }
    SplineWrap wrapMode() const { return wrap_; }
    void setWrapMode(SplineWrap w) { wrap_ = w; }
    Spline* spline() const { return spline_.get(); }
    void setSpline(Spline* spline) { spline_.reset(spline); }

    double percent() const { return percent_; }
    // Puts the follower at a percent at once, and re-arms both notifications.
    void setPercent(double percent);

    void advance(double dt);

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void place();
    void arrive(bool atEnd);

    Ref<Spline> spline_;
    bool follow_ = false;
    float followSpeed_ = 1.0f;
    SplineDirection direction_ = SplineDirection::Forward;
    SplineWrap wrap_ = SplineWrap::Clamp;
    float startPercent_ = 0.0f;
    bool applyRotation_ = true;

    double percent_ = 0.0;
    bool wasFollowing_ = false;
    bool beginningArmed_ = true;
    bool endArmed_ = true;
};

} // namespace engine
