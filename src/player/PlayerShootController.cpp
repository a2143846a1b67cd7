#include "player/PlayerShootController.h"

#include "menus/GameCover.h"
#include "options/PadControls.h"
#include "platform/core/Request.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

GRIP_REGISTER(PlayerShootController) {
    b.field("Left", &PlayerShootController::Left);
    b.field("Right", &PlayerShootController::Right);
    b.field("releaseButton", &PlayerShootController::releaseButton);
    b.field("coveredBy", &PlayerShootController::coveredBy);
    b.op("Shoot_Blue_Hand", &PlayerShootController::Shoot_Blue_Hand);
    b.op("Shoot_Red_Hand", &PlayerShootController::Shoot_Red_Hand);
}

void PlayerShootController::onCreate() {
    Left.attach(*this);
    Right.attach(*this);
}

bool PlayerShootController::isLocked(const Shooter& hand) {
    const engine::Object* arm = hand.parent.get();
    return arm && !arm->activeSelf();
}

// A launch never switches the arm on: that is the level's to do, when it gives the player the hand.
bool PlayerShootController::Launch(Shooter& hand) {
    if (isLocked(hand) || gameCovered(scene(), coveredBy)) return false;
    hand.Shoot();
    return true;
}

void PlayerShootController::onUpdate() {
    if (engine::takeRequest(Left.DebugLine)) {
        Shoot_Blue_Hand();
    }
    if (engine::takeRequest(Right.DebugLine)) {
        Shoot_Red_Hand();
    }
    if (const engine::Input* input = scene().context().get<engine::Input>()) {
        if (input->keyDown("H")) Left.DebugLine = true;
        if (input->keyDown("G")) Right.DebugLine = true;
        if (PadControls::pressed(*input, settings(), PadControls::LeftHand)) Left.DebugLine = true;
        if (PadControls::pressed(*input, settings(), PadControls::RightHand)) Right.DebugLine = true;
    }
    // Only the left hand's line takes extra points; the right hand's request is never served.
    if (engine::takeRequest(Left.DebugAddLine)) Left.AddLinePoint();
}

void PlayerShootController::onLateUpdate() {
    Left.UpdateLine();
    Right.UpdateLine();
    showRelease();
}

// Written only when it changes: the look of a button that stays as it is costs nothing.
void PlayerShootController::showRelease() {
    engine::Button* button = releaseButton.get();
    const bool holding = holdsSomething();
    if (button && button->interactable() != holding) button->setInteractable(holding);
}
