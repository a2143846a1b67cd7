/*
 * Makes a player's touch an ordered attempt at the task, which scene bindings can also start
 * through Do_Task.
 */
#include "tasks/TaskTouchBody.h"

#include "platform/physics/Collider.h"

GRIP_REGISTER(TaskTouchBody) {
    b.inherit<TaskKind>();
    b.op("Do_Task", &TaskTouchBody::Do_Task);
    b.op("Done_Task", &TaskTouchBody::Done_Task);
    b.op("ResetTask", &TaskTouchBody::ResetTask);
}

void TaskTouchBody::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    log().info("Player Body is Hitted To Task");
    Do_Task();
}

void TaskTouchBody::Do_Task() {
    // Order is checked before isDone, so a finished task whose predecessor was cleared gets the
    // refusal.
    if (!previousDone("please done previous task first")) return;
    if (isDone) {
        log().info("task already Complete");
        return;
    }
    markDone();
    log().info("task Complete");
}
