#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineRenderer.h"

// A rope along a spline. Every press of the pointer draws it out from its start over 0.4 s while
// the follower travels; when the follower reaches the spline's beginning the rope vanishes. While
// StartFollowing is on, the rope's far end (the spline's last point) tracks followerPosition each
// frame; Recaluate stops that and puts the points back as they were one tracking step earlier.
class Rope : public engine::Component {
    GRIP_COMPONENT(Rope)

    engine::Ref<engine::SplineFollower> follower;
    engine::Ref<engine::Spline> computer;
    engine::Ref<engine::SplineRenderer> _renderer;
    bool StartFollowing = false;
    bool Recaluate = false;
    engine::Ref<engine::Transform> followerPosition;

    static constexpr float kFollowSpeed = 20.0f;
    static constexpr double kDrawSeconds = 0.4, kVanishSeconds = 0.01;

    const std::vector<engine::SplinePoint>& cached() const { return cachedPoints; }

protected:
    void onUpdate() override;

private:
    void drawOut();
    void trackFarEnd();
    void RecalculatePoints();
    void OnBeginningReached(double percent);
    void SetClip(float percent);

    std::vector<engine::SplinePoint> cachedPoints;
};
