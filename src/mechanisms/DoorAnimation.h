#pragma once

#include "platform/scene/Component.h"
#include "platform/tween/TweenRunner.h"

// Slides a door or a bridge along one world axis to the matching coordinate of moveDir over
// `time` seconds: up for doors, along z or x for bridges, or up and back down again. A call
// during a running slide starts a second one from where the part is; both write the axis.
class DoorAnimation : public engine::Component {
    GRIP_COMPONENT(DoorAnimation)

    engine::Ref<engine::Object> DoorMesh;
    glm::vec3 moveDir{0.0f};
    float time = 1.0f;

    void DoorOpenOnly();
    void BrigdeOpenZOnly();
    void BrigdeOpenXOnly();
    void DoorOpen_And_Close();

private:
    enum Axis { X = 0, Y = 1, Z = 2 };
    engine::Tween slide(Axis axis);
    void setAxis(Axis axis, float value);
};
