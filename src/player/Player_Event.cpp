/*
 * Passes being switched on and off to the two bound actions; an unset one is skipped.
 */
#include "player/Player_Event.h"

GRIP_REGISTER(Player_Event) {
    b.field("OnActive", &Player_Event::OnActive);
    b.field("OnDeactive", &Player_Event::OnDeactive);
}

void Player_Event::onEnable() {
    if (OnActive.isSet()) OnActive.fire();
}

void Player_Event::onDisable() {
    if (OnDeactive.isSet()) OnDeactive.fire();
}
