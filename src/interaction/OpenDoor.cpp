#include "interaction/OpenDoor.h"

#include "platform/scene/Scene.h"

GRIP_REGISTER(OpenDoor) {
    b.inherit<Applicables>();
    b.property("isActionComplete", &OpenDoor::isActionComplete, &OpenDoor::setIsActionComplete);
    b.field("DoorMesh", &OpenDoor::DoorMesh);
    b.field("moveDir", &OpenDoor::moveDir);
    b.op("DoAnimation", &OpenDoor::DoAnimation);
}

void OpenDoor::DoAnimation() {
    if (engine::Object* mesh = DoorMesh.get())
        scene().tweens().move(mesh->transform(), moveDir, kSlideSeconds);
    actionComplete_ = true;
}
