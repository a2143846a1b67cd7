#pragma once

#include "platform/scene/Component.h"

// The phone's back button in the menu (Escape on the desktop): it closes the open pop-up panel,
// else leaves the open screen by its own Back button, so the screen closes as a tap on Back would.
// It sits on the menu's canvas and looks at the canvas's children.
class BackButton : public engine::Component {
    GRIP_COMPONENT(BackButton)

    void GoBack();

protected:
    void onUpdate() override;
};
