#pragma once

#include "platform/scene/Component.h"
#include "player/Shooter.h"

// Owns the two hands, launches them (from scene-bound buttons, or the debug keys H and G one
// frame after the key went down) and brings both lines up to date after each frame's updates.
class PlayerShootController : public engine::Component {
    GRIP_COMPONENT(PlayerShootController)

    Shooter Left;
    Shooter Right;

    void Shoot_Blue_Hand();
    void Shoot_Red_Hand();

protected:
    void onCreate() override;
    void onUpdate() override;
    void onLateUpdate() override;
};
