#pragma once

#include <string>

#include "platform/scene/Component.h"

// Keeps its object (the intro panel) until the player has seen it on this device: once it is
// marked seen (bound to the intro's end, typed out or closed), later visits to the menu, coming
// back from a chapter among them, find it already switched off. A player who quits while it is
// still typing meets it again at the next start.
class ShowOnFirstStart : public engine::Component {
    GRIP_COMPONENT(ShowOnFirstStart)

    std::string prefKey = "introSeen";

    void MarkSeen();

protected:
    void onCreate() override;
};
