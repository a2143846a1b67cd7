#pragma once

#include "platform/scene/Component.h"

class TaskManager;

// One step of a task sequence: its place in the manager's list, whether it counts as done, and
// the manager that holds it. The manager fills in the place and itself before the first frame.
class Task : public engine::Component {
    GRIP_COMPONENT(Task)

    int taskID = 0;
    bool isDone = false;
    engine::Ref<TaskManager> taskManager;
};
