#pragma once

#include "menus/Panel.h"
#include "platform/scene/Component.h"

// Leaving the game from the menu. On the desktop the menu's Quit button opens `confirm` (a small
// pop-up: Quit or Stay), and the back button (Escape) at the menu with nothing open does the
// same; the pop-up's Quit ends the program. A phone has no Quit button (the system closes apps),
// so with `desktopOnly` the object holding it is switched off there; the back button still asks.
class QuitGame : public engine::Component {
    GRIP_COMPONENT(QuitGame)

    engine::Ref<Panel> confirm;
    bool desktopOnly = true;

    void AskToQuit();
    void Quit();

protected:
    void onCreate() override;
};
