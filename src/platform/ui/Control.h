#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

namespace engine {

// What the controls a player presses or drags (buttons, switches, sliders) share: their own
// interactable switch, which a scene binding may set, and whether they take input now.
class Control : public Component, public PointerHandler {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // Its own switch and every panel group above it.
    bool isInteractable() const;

private:
    bool interactable_ = true;
};

} // namespace engine
