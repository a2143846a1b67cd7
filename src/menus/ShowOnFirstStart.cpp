/*
 * Uses one integer setting as the seen flag; any nonzero value switches the object off at
 * creation.
 */
#include "menus/ShowOnFirstStart.h"

#include "platform/settings/Settings.h"

GRIP_REGISTER(ShowOnFirstStart) {
    b.field("prefKey", &ShowOnFirstStart::prefKey);
    b.op("MarkSeen", &ShowOnFirstStart::MarkSeen);
}

void ShowOnFirstStart::onCreate() {
    if (settings().getInt(prefKey, 0) != 0) object().setActive(false);
}

void ShowOnFirstStart::MarkSeen() {
    // Leaves the object itself as it is.
    settings().setInt(prefKey, 1);
}
