#include "tasks/TaskKind.h"

#include "tasks/TaskManager.h"

GRIP_REGISTER(TaskKind) {
    b.inherit<Task>();
    b.field("isTaskComplete", &TaskKind::taskComplete_);
}

void TaskKind::markDone() {
    isDone = true;
    taskComplete_ = true;
}

void TaskKind::clear() {
    isDone = false;
    taskComplete_ = false;
}

bool TaskKind::previousDone(std::string_view refusal) {
    TaskManager* manager = taskManager.get();
    if (!manager) {
        // No sequence lists this task, so there is no previous task to ask about.
        log().warning("Task " + object().path() + " belongs to no task sequence; attempt refused");
        return false;
    }
    if (manager->CheckPreviousisComplete(taskID)) return true;
    log().info(refusal);
    return false;
}
