/*
 * Restarts the held sequence on player entry, passing it as its own manager so its tasks stay with
 * it.
 */
#include "tasks/TaskManagerHolder.h"

#include "platform/physics/Collider.h"

GRIP_REGISTER(TaskManagerHolder) {
    b.field("manager", &TaskManagerHolder::manager);
}

void TaskManagerHolder::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (TaskManager* m = manager.get()) m->ReassigneTaskSequences(*m);
}
