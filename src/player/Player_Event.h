#pragma once

#include "platform/scene/Component.h"

// Fires scene-bound actions when its object is switched on (also the first time) and off
// (also when the object goes away).
class Player_Event : public engine::Component {
    GRIP_COMPONENT(Player_Event)

    engine::EventHook OnActive;
    engine::EventHook OnDeactive;

protected:
    void onEnable() override;
    void onDisable() override;
};
