#pragma once

#include "platform/scene/Component.h"

// The player's ground sensor: a trigger that sets loose each piece of crumbling floor (tag
// "ground") it touches, so the piece falls under physics. A loose piece is never held again.
class PlayerDetectionSystem : public engine::Component {
    GRIP_COMPONENT(PlayerDetectionSystem)

protected:
    void onTriggerEnter(engine::Collider& other) override;
};
