/*
 * Lets scene bindings complete the task by either operation, whatever the order.
 */
#include "tasks/TaskKey.h"

GRIP_REGISTER(TaskKey) {
    b.inherit<TaskKind>();
    b.op("Do_Task", &TaskKey::Do_Task);
    b.op("Done_Task", &TaskKey::Done_Task);
}
