#include "tasks/TaskHand.h"

#include "platform/physics/Collider.h"
#include "player/HandGrapper.h"

GRIP_REGISTER(TaskHand) {
    b.inherit<TaskKind>();
    b.op("Do_Task", &TaskHand::Do_Task);
    b.op("Done_Task", &TaskHand::Done_Task);
    b.op("ResetTask", &TaskHand::ResetTask);
}

// The hand is told by its grip's handle name; a body or anything else does nothing.
void TaskHand::onTriggerEnter(engine::Collider& other) {
    const auto* grip = other.object().getComponent<HandGrapper>();
    if (!grip) return;
    if (grip->stickedHandle == HandGrapper::kLeftHandle) {
        log().info("Left Hand is Hitted To Task");
        markDone();
    } else if (grip->stickedHandle == HandGrapper::kRightHandle) {
        log().info("Right Hand is Hitted To Task");
        markDone();
    }
}
