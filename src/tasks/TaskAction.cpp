/*
 * Turns collisions and trigger entries into one touch with a tag, which fires OnComplete at once
 * on a match or schedules the call after duration.
 */
#include "tasks/TaskAction.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

GRIP_REGISTER(TaskAction) {
    b.field("tagDetection", &TaskAction::tagDetection);
    b.field("Usedelay", &TaskAction::Usedelay);
    b.field("duration", &TaskAction::duration);
    b.field("OnComplete", &TaskAction::OnComplete);
    b.op("CallOnComplete", &TaskAction::CallOnComplete);
}

void TaskAction::CallOnComplete() {
    // With no hook set, the call does nothing.
    if (OnComplete.isSet()) OnComplete.fire();
}

void TaskAction::onCollisionEnter(const engine::Collision& collision) {
    // A collision without a transform falls back on the tag it carries itself.
    touched(collision.transform ? collision.transform->object().tag() : collision.tag);
}

void TaskAction::onTriggerEnter(engine::Collider& other) {
    touched(other.object().tag());
}

// With a delay the tag is not looked at: every touch schedules its own call.
void TaskAction::touched(const std::string& tag) {
    if (Usedelay) {
        invoke("CallOnComplete", duration);
        return;
    }
    if (tag == tagDetection) CallOnComplete();
}
