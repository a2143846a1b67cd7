#pragma once

#include "interaction/InteractableUI.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"

// The play level's interaction screen: the one message box every interactable
// writes to, and the get button that takes the pickable in view.
class UIManager : public engine::Component {
    GRIP_COMPONENT(UIManager)

    engine::Ref<InteractableUI> messageBox;
    engine::Ref<engine::Button> btnGet;
};
