#pragma once

#include "interaction/InteractableUI.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"

// The play level's interaction screen: the one message box every interactable
// writes to, and the get button that takes the pickable in view. The game controller's take button
// presses whichever of the two is up, as a finger would.
class UIManager : public engine::Component {
    GRIP_COMPONENT(UIManager)

    engine::Ref<InteractableUI> messageBox;
    engine::Ref<engine::Button> btnGet;

    // The button the take button would press now: the message box's while it shows one, else the
    // get button while it is up; null when neither offers anything.
    engine::Button* offeredButton() const;

protected:
    void onUpdate() override;
};
