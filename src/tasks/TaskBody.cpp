#include "tasks/TaskBody.h"

#include "platform/physics/Collider.h"
#include "player/PlayerLocator.h"
#include "player/PlayerShootController.h"

GRIP_REGISTER(TaskBody) {
    b.inherit<TaskKind>();
    b.field("pointIndex", &TaskBody::pointIndex);
    b.op("Do_Task", &TaskBody::Do_Task);
    b.op("Done_Task", &TaskBody::Done_Task);
    b.op("Reset_Task", &TaskBody::Reset_Task);
}

void TaskBody::onStart() {
    hands_.reset(PlayerLocator::hands(scene()));
}

void TaskBody::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    log().info("Pole: Player Hit Pole");
    Do_Task();
}

void TaskBody::Do_Task() {
    if (!previousDone("Previous Task Not Complete Yet Please Complete first one")) return;
    if (isDone) {
        log().info("task is already Complete");
        return;
    }
    // The left line runs through the pole's marker as its point pointIndex, or as its next bend
    // when it has not that many yet.
    const engine::Object* marker = object().child("Point");
    const glm::vec3 p = marker ? marker->transform().position() : transform().position();
    if (PlayerShootController* hands = hands_.get()) hands->Left.Bend(pointIndex, p);
    markDone();
    log().info("task Complete");
}
