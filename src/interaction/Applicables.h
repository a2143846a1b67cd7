#pragma once

#include "platform/scene/Component.h"

// The base of keys and doors: before its first frame it puts its object on the layer
// "Interactable", where the look ray finds it, and then runs the class's own Init.
class Applicables : public engine::Component {
    GRIP_COMPONENT(Applicables)

    ~Applicables() override = 0;

    virtual void Init() {}

protected:
    // Derived classes set themselves up in Init, never in a first-frame step of their own.
    void onStart() final;
};
