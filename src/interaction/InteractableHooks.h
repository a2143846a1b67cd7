#pragma once

#include "interaction/I_Interactable.h"
#include "platform/scene/Component.h"

// An interactable made of scene bindings: what the look scanner and the left hand's grip ask of
// it, it passes on to its hooks. It lets the level put a piece that the scanner does not know
// (a clip door's message) on whatever the player looks at. The manager the scanner passes is not
// handed on: a binding names its own (the level has one).
class InteractableHooks : public engine::Component, public I_Interactable {
    GRIP_COMPONENT(InteractableHooks)

    engine::EventHook OnShowMessage;
    engine::EventHook OnButtonClick;
    engine::EventHook OnHideMessage;
    engine::EventHook OnDoAnimation;

    bool isActionComplete() const override { return isActionComplete_; }
    void setIsActionComplete(bool done) override { isActionComplete_ = done; }
    void DoAnimation() override { OnDoAnimation.fire(); }
    void ShowMessage(UIManager&) override { OnShowMessage.fire(); }
    void HideMessage(UIManager&) override { OnHideMessage.fire(); }
    void ButtonClick(UIManager&) override { OnButtonClick.fire(); }

private:
    bool isActionComplete_ = false;
};
