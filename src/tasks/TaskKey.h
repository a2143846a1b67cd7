#pragma once

#include "tasks/TaskKind.h"

// A task with no trigger of its own: done when a hand grabs its object, or by a scene binding.
// Order is not checked.
class TaskKey : public TaskKind {
    GRIP_COMPONENT(TaskKey)

    void Do_Task() override { markDone(); }
};
