#pragma once

#include "platform/scene/Component.h"

// Sticks its object to the point where it first touches anything tagged "RopeBander".
class RopeInstance : public engine::Component {
    GRIP_COMPONENT(RopeInstance)

protected:
    void onCollisionEnter(const engine::Collision& collision) override;
};
