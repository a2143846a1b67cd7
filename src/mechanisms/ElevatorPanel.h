#pragma once

#include <glm/vec3.hpp>

#include "mechanisms/Elvator.h"
#include "platform/scene/Component.h"
#include "platform/ui/CanvasGroup.h"

// The car's floor buttons: an on-screen panel that comes up while the player stands in the car
// and sends the elevator to the floor pressed. While the car is on its way (also on the ride a
// chapter starts with) the panel stays up but dimmed and a press changes nothing, so a ride is
// never cut short or doubled; a press from outside the car is refused the same way.
class ElevatorPanel : public engine::Component {
    GRIP_COMPONENT(ElevatorPanel)

    engine::Ref<Elvator> elvator;
    engine::Ref<engine::Object> car;
    // The box the player stands in, around the car's own position: centre offset and full size.
    glm::vec3 center{0.0f, 1.5f, 0.0f};
    glm::vec3 size{5.0f, 3.0f, 5.0f};
    // The panel's alpha while the car moves.
    float movingAlpha = 0.35f;

    void CallFloor2() { call(&Elvator::DoAnimationFloor2); }
    void CallFloor1() { call(&Elvator::DoAnimationFloor1); }
    void CallFloorNeg1() { call(&Elvator::DoAnimationFloorNeg1); }
    void CallFloorNeg2() { call(&Elvator::DoAnimationFloorNeg2); }

protected:
    void onStart() override;
    void onUpdate() override;

private:
    enum class Look { Hidden, Moving, Ready };

    bool riderInCar() const;
    Look wantedLook() const;
    void show(Look look);
    void call(void (Elvator::*request)());

    engine::Ref<engine::Object> rider_;
    engine::Ref<engine::CanvasGroup> group_;
    Look look_ = Look::Hidden;
};
