#pragma once

#include <string>

#include "platform/scene/Component.h"

// Writes an event's name into the text label on its own object (bound to the event buttons).
class EventName : public engine::Component {
    GRIP_COMPONENT(EventName)

    void SetEventName(std::string nameEvent);
};
