#pragma once

#include <string>

#include "platform/scene/Component.h"

// Not a step of a sequence: a contact trigger that fires OnComplete when a body with the given
// tag touches it, or, with Usedelay, `duration` seconds after every touch by anything.
class TaskAction : public engine::Component {
    GRIP_COMPONENT(TaskAction)

    std::string tagDetection;
    bool Usedelay = false;
    float duration = 0.0f;
    engine::EventHook OnComplete;

    void CallOnComplete();

protected:
    void onCollisionEnter(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void touched(const std::string& tag);
};
