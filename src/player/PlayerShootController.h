#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "player/Shooter.h"

// Owns the two hands, launches them (from scene-bound buttons, or the debug keys H and G one
// frame after the key went down) and brings both lines up to date after each frame's updates.
// The Release button takes presses only while a hand holds on to something; otherwise it is
// switched off, and drawn as its disabledAlpha says.
class PlayerShootController : public engine::Component {
    GRIP_COMPONENT(PlayerShootController)

    Shooter Left;
    Shooter Right;
    engine::Ref<engine::Button> releaseButton;

    // Either hand is held at a handle (or at what it grabbed, until it lets go).
    bool holdsSomething() const { return Left.selecteInstance || Right.selecteInstance; }

    void Shoot_Blue_Hand();
    void Shoot_Red_Hand();

protected:
    void onCreate() override;
    void onUpdate() override;
    void onLateUpdate() override;

private:
    void showRelease();
};
