#pragma once

#include "tasks/TaskKind.h"

// A target that either launched hand completes by touching it, in any order.
class TaskHand : public TaskKind {
    GRIP_COMPONENT(TaskHand)

    void Do_Task() override { markDone(); }
    void ResetTask() { clear(); }

protected:
    void onTriggerEnter(engine::Collider& other) override;
};
