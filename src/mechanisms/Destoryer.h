#pragma once

#include "platform/scene/Component.h"

// Removes its object `timer` seconds after it is enabled: debris that clears itself away. Each
// enabling schedules a removal of its own; the first one due ends the object.
class Destoryer : public engine::Component {
    GRIP_COMPONENT(Destoryer)

    float timer = 0.0f;

protected:
    void onEnable() override;
};
