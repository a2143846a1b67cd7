#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "player/PlayerShootController.h"

class I_Interactable;

// The grip of one launched hand: the hand holds on to an object whose name contains its handle
// name ("LeftHandle" for the left hand, "RightHandle" for the right), also while that object
// moves. The left hand sets a grabbed interactable going and lets go once its action is complete,
// after two seconds at the least; a grabbed task is done at once. ReleaseManual (the Release
// button, or the key R) lets both hands go while either holds on to something, and does nothing
// otherwise.
//
// Each hand carries one, and each holds both hands after every frame's updates and listens for R,
// so with two of them the hold runs twice and one press of R releases twice (the second finds
// nothing held any more).
class HandGrapper : public engine::Component {
    GRIP_COMPONENT(HandGrapper)

    std::string stickedHandle;
    engine::Ref<PlayerShootController> controller;

    static constexpr const char* kLeftHandle = "LeftHandle";
    static constexpr const char* kRightHandle = "RightHandle";
    static constexpr double kLeastHold = 2.0;

    void ReleaseManual();

protected:
    void onTriggerEnter(engine::Collider& other) override;
    void onLateUpdate() override;

private:
    engine::Routine HoldUntilDone(engine::Ref<I_Interactable> interactable);
    static void hold(Shooter& hand, const char* handle);
};
