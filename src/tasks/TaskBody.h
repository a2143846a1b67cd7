#pragma once

#include "platform/scene/Ref.h"
#include "tasks/TaskKind.h"

class PlayerShootController;

// A pole the player walks into, in the order of its sequence. Each pole passed bends the left
// hand's line through the pole's "Point" marker, so the line runs past the poles in order.
class TaskBody : public TaskKind {
    GRIP_COMPONENT(TaskBody)

    int pointIndex = 0;

    void Do_Task() override;
    void Reset_Task() { clear(); }

protected:
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    // The player's hands, taken before the first frame.
    engine::Ref<PlayerShootController> hands_;
};
