/*
 * Slides the door mesh to a fixed world position through the scene's tweens and marks the door
 * open without waiting for the slide.
 */
#include "interaction/OpenDoor.h"

#include "interaction/WorldSound.h"

#include "platform/scene/Scene.h"

GRIP_REGISTER(OpenDoor) {
    b.inherit<Applicables>();
    b.property("isActionComplete", &OpenDoor::isActionComplete, &OpenDoor::setIsActionComplete);
    b.field("DoorMesh", &OpenDoor::DoorMesh);
    b.field("moveDir", &OpenDoor::moveDir);
    b.field("openSound", &OpenDoor::openSound);
    b.op("DoAnimation", &OpenDoor::DoAnimation);
}

void OpenDoor::DoAnimation() {
    if (engine::Object* mesh = DoorMesh.get()) {
        // A door already open slides nowhere and makes no sound.
        if (!actionComplete_) playWorldSound(scene(), openSound, mesh->transform().position(), 2.0f, 30.0f);
        // With moveDir (0, 3, 0), a mesh starting at (5, 0, 0) ends at (0, 3, 0), not (5, 3, 0).
        scene().tweens().move(mesh->transform(), moveDir, kSlideSeconds);
    }
    // Set after the sound check above, which needs the old value.
    actionComplete_ = true;
}
