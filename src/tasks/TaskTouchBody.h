#pragma once

#include "tasks/TaskKind.h"

// A spot the player's body touches, in the order of its sequence.
class TaskTouchBody : public TaskKind {
    GRIP_COMPONENT(TaskTouchBody)

    void Do_Task() override;
    void ResetTask() { clear(); }

protected:
    void onTriggerEnter(engine::Collider& other) override;
};
