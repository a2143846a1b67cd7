#pragma once

#include <string>

#include "platform/scene/Component.h"

// Keeps its object (the intro panel) for the first start of the game on this device: later
// visits to the menu, coming back from a chapter among them, find it already switched off.
class ShowOnFirstStart : public engine::Component {
    GRIP_COMPONENT(ShowOnFirstStart)

    std::string prefKey = "introSeen";

protected:
    void onCreate() override;
};
