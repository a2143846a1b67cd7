#pragma once

#include "platform/scene/Component.h"

// Spins its object steadily about its own z axis: a fan, a wheel, a warning light.
class rotateObj : public engine::Component {
    GRIP_COMPONENT(rotateObj)

    static constexpr float kDegreesPerSecond = 25.0f;

protected:
    void onUpdate() override;
};
