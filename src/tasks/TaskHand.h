#pragma once

#include "player/HandTarget.h"
#include "tasks/TaskKind.h"

// A target that either launched hand completes by touching it, in any order; the hands aim at it.
class TaskHand : public TaskKind, public HandTarget {
    GRIP_COMPONENT(TaskHand)

    void Do_Task() override { markDone(); }
    void ResetTask() { clear(); }

protected:
    void onTriggerEnter(engine::Collider& other) override;
};
