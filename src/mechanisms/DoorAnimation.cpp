/*
 * Runs every door and bridge operation through slide, which tweens one coordinate and hands each
 * value to setAxis.
 */
#include "mechanisms/DoorAnimation.h"

#include "platform/scene/Scene.h"

GRIP_REGISTER(DoorAnimation) {
    b.field("DoorMesh", &DoorAnimation::DoorMesh);
    b.field("moveDir", &DoorAnimation::moveDir);
    b.field("time", &DoorAnimation::time);
    b.op("DoorOpenOnly", &DoorAnimation::DoorOpenOnly);
    b.op("BrigdeOpenZOnly", &DoorAnimation::BrigdeOpenZOnly);
    b.op("BrigdeOpenXOnly", &DoorAnimation::BrigdeOpenXOnly);
    b.op("DoorOpen_And_Close", &DoorAnimation::DoorOpen_And_Close);
}

void DoorAnimation::DoorOpenOnly() {
    slide(Y);
}

void DoorAnimation::BrigdeOpenZOnly() {
    slide(Z);
}

void DoorAnimation::BrigdeOpenXOnly() {
    slide(X);
}

// Out to the target and back to where it started is one ping-pong loop.
void DoorAnimation::DoorOpen_And_Close() {
    slide(Y).pingPong(1);
}

engine::Tween DoorAnimation::slide(Axis axis) {
    engine::Object* mesh = DoorMesh.get();
    // With no mesh the tween still runs, from 0, and setAxis drops its values.
    float from = mesh ? mesh->transform().position()[axis] : 0.0f;
    // The target is a world coordinate, not an offset: a door at y 1 with moveDir.y 4 stops at 4,
    // not 5.
    return scene().tweens().value(lifetime(), from, moveDir[axis], time,
                                  [this, axis](float v) { setAxis(axis, v); });
}

void DoorAnimation::setAxis(Axis axis, float value) {
    engine::Object* mesh = DoorMesh.get();
    if (!mesh) return;
    // Read afresh on each write, so a slide running on another axis keeps its progress.
    glm::vec3 p = mesh->transform().position();
    p[axis] = value;
    mesh->transform().setPosition(p);
}
