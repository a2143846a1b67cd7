#pragma once

#include "menus/btnClicker.h"

// An event's button on the menu: it pulses like any button, and its bound SaveEventLID stores
// the event as the chapter to play, never past the progress the player has reached.
class EventBtn : public btnClicker {
    GRIP_COMPONENT(EventBtn)

    void SaveEventLID(int eventID);
};
