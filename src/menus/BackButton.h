#pragma once

#include "menus/QuitGame.h"
#include "platform/scene/Component.h"

// The phone's back button in the menu (Escape on the desktop): it closes the open pop-up panel,
// else the story that is being told, else leaves the open screen by its own Back button, so the screen closes
// as a tap on Back would. It sits on the menu's canvas and looks at the canvas's children. With nothing open,
// it asks whether to leave the game (`quit`), as a phone's back button does at an app's first screen.
class BackButton : public engine::Component {
    GRIP_COMPONENT(BackButton)

    engine::Ref<QuitGame> quit;

    void GoBack();

protected:
    void onUpdate() override;
};
