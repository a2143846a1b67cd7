#include "menus/EventBtn.h"

#include <algorithm>

#include "platform/settings/Settings.h"

GRIP_REGISTER(EventBtn) {
    b.inherit<btnClicker>();
    b.op("SaveEventLID", &EventBtn::SaveEventLID);
}

// An event beyond the player's progress starts the furthest chapter reached instead.
void EventBtn::SaveEventLID(int eventID) {
    int passed = settings().getInt("TotalPassChapter", 0);
    settings().setInt("chapter", std::min(passed, eventID));
}
