#include "tasks/TaskBody.h"

#include "platform/physics/Collider.h"
#include "player/PlayerShootController.h"

GRIP_REGISTER(TaskBody) {
    b.inherit<TaskKind>();
    b.field("pointIndex", &TaskBody::pointIndex);
    b.field("gameManager", &TaskBody::gameManager);
    b.op("Do_Task", &TaskBody::Do_Task);
    b.op("Done_Task", &TaskBody::Done_Task);
    b.op("Reset_Task", &TaskBody::Reset_Task);
}

void TaskBody::onStart() {
    gameManager = GameManager::instance;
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
    if (Shooter* hand = leftHand()) bendLine(*hand);
    markDone();
    log().info("task Complete");
}

Shooter* TaskBody::leftHand() const {
    const GameManager* manager = gameManager.get();
    const engine::Object* player = manager ? manager->Player.get() : nullptr;
    auto* hands = player ? player->getComponent<PlayerShootController>() : nullptr;
    return hands ? &hands->Left : nullptr;
}

// The line gains its extra point at the hands' next frame; until then the marker takes the
// place of the point at pointIndex, when the line has one there.
void TaskBody::bendLine(Shooter& hand) {
    hand.DebugAddLine = true;
    const engine::Object* marker = object().child("Point");
    const glm::vec3 p = marker ? marker->transform().position() : transform().position();
    if (engine::LineRenderer* line = hand.Line.get();
        line && pointIndex >= 0 && pointIndex < line->positionCount())
        line->setPosition(pointIndex, p);
    hand.points.push_back(p);
    hand.DrawLines();
}
