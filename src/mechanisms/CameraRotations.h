#pragma once

#include "platform/scene/Component.h"

// Swings its object (a watching camera) about the vertical axis: out to a yaw of 60 degrees and
// back to where it started, 8 seconds each way, 999 times over, then it rests.
class CameraRotations : public engine::Component {
    GRIP_COMPONENT(CameraRotations)

    static constexpr float kYawTo = 60.0f;
    static constexpr double kLegSeconds = 8.0;
    static constexpr int kLoops = 999;

protected:
    void onStart() override;
};
