/*
 * Gives scenes a task's place, done flag and manager by name.
 */
#include "tasks/Task.h"

#include "tasks/TaskManager.h"

GRIP_REGISTER(Task) {
    b.field("taskID", &Task::taskID);
    b.field("isDone", &Task::isDone);
    b.field("taskManager", &Task::taskManager);
}
