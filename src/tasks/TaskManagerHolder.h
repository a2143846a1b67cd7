#pragma once

#include "platform/scene/Component.h"
#include "tasks/TaskManager.h"

// A zone that starts its task sequence over when the player walks into it: every task is
// cleared and one more watch begins. Each entry adds a watch.
class TaskManagerHolder : public engine::Component {
    GRIP_COMPONENT(TaskManagerHolder)

    engine::Ref<TaskManager> manager;

protected:
    void onTriggerEnter(engine::Collider& other) override;
};
