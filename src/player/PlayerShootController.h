#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "player/Shooter.h"

// Owns the two hands, launches them and brings both lines up to date after each frame's updates.
// Every way to launch a hand goes through one gate, Launch: the on-screen buttons (bound to
// Shoot_Blue_Hand and Shoot_Red_Hand), the keys H and G and the game controller's hand buttons
// (one frame after the key or button went down), a
// script's key, press, call or request flag, and any input added later. A hand whose arm is
// switched off is not the player's yet (chapter 0 keeps the blue one in the market): it stays
// locked whatever the input, until the level switches its arm on. Nor does a hand go while the
// game is covered (an end panel or the settings shown over it, or an advertisement), where a key
// would launch a hand the covered buttons cannot.
// The Release button takes presses only while a hand holds on to something; otherwise it is
// switched off, and drawn as its disabledAlpha says.
class PlayerShootController : public engine::Component {
    GRIP_COMPONENT(PlayerShootController)

    Shooter Left;
    Shooter Right;
    engine::Ref<engine::Button> releaseButton;
    std::vector<engine::Ref<engine::CanvasGroup>> coveredBy;

    // Either hand is held at a handle (or at what it grabbed, until it lets go).
    bool holdsSomething() const { return Left.selecteInstance || Right.selecteInstance; }

    void Shoot_Blue_Hand() { Launch(Left); }
    void Shoot_Red_Hand() { Launch(Right); }

    // The gate: launches the hand unless it is locked or the game is covered; says whether it went.
    bool Launch(Shooter& hand);
    static bool isLocked(const Shooter& hand);

protected:
    void onCreate() override;
    void onUpdate() override;
    void onLateUpdate() override;

private:
    void showRelease();
};
