/*
 * Picks one of three looks each frame from where the player stands and whether the elevator is
 * moving, and writes it to the canvas group. A floor button goes through call, which tests the
 * same conditions again before it passes the request on.
 */
#include "mechanisms/ElevatorPanel.h"

#include <cmath>

#include "platform/scene/Scene.h"

GRIP_REGISTER(ElevatorPanel) {
    b.field("elvator", &ElevatorPanel::elvator);
    b.field("car", &ElevatorPanel::car);
    b.field("center", &ElevatorPanel::center);
    b.field("size", &ElevatorPanel::size);
    b.field("movingAlpha", &ElevatorPanel::movingAlpha);
    b.op("CallFloor2", &ElevatorPanel::CallFloor2);
    b.op("CallFloor1", &ElevatorPanel::CallFloor1);
    b.op("CallFloorNeg1", &ElevatorPanel::CallFloorNeg1);
    b.op("CallFloorNeg2", &ElevatorPanel::CallFloorNeg2);
}

void ElevatorPanel::onStart() {
    rider_.reset(scene().findWithTag("Player"));
    group_.reset(getComponent<engine::CanvasGroup>());
    look_ = Look::Ready; // whatever the scene set, the first frame puts the panel right
    show(Look::Hidden);
}

bool ElevatorPanel::riderInCar() const {
    const engine::Object* player = rider_.get();
    const engine::Object* box = car.get();
    if (!player || !box) return false;
    glm::vec3 d = player->transform().position() - (box->transform().position() + center);
    // With the default box and the car at the origin, x from -2.5 to 2.5 and y from 0 to 3 count
    // as inside, edges included.
    return std::abs(d.x) <= size.x / 2 && std::abs(d.y) <= size.y / 2 && std::abs(d.z) <= size.z / 2;
}

ElevatorPanel::Look ElevatorPanel::wantedLook() const {
    if (!riderInCar()) return Look::Hidden;
    const Elvator* lift = elvator.get();
    // A missing elevator counts as moving, so a Ready look guarantees the pointer that call uses.
    return lift && !lift->isMoving() ? Look::Ready : Look::Moving;
}

void ElevatorPanel::onUpdate() {
    show(wantedLook());
}

// The group is written only when the look changes.
void ElevatorPanel::show(Look look) {
    if (look == look_) return;
    look_ = look;
    engine::CanvasGroup* group = group_.get();
    if (!group) return;
    group->setAlpha(look == Look::Hidden ? 0.0f : look == Look::Moving ? movingAlpha : 1.0f);
    group->setInteractable(look == Look::Ready);
    group->setBlocksRaycasts(look != Look::Hidden);
}

void ElevatorPanel::call(void (Elvator::*request)()) {
    if (wantedLook() != Look::Ready) return;
    (elvator.get()->*request)();
    // Dims the panel at once instead of at the next update.
    show(Look::Moving);
}
