#pragma once

#include "interaction/Key.h"
#include "interaction/Pole.h"
#include "interaction/SilentInteractable.h"
#include "platform/animation/Animation.h"
#include "platform/scene/Component.h"

class PlayerShootController;

// A door that opens when the player has walked past its two poles: each pole passed bends the
// left hand's line through the pole's "Point" marker (points 1 and 2 of the line), and the second
// one plays the door's clip. The poles' order is not checked. The door also sets up its pickup,
// which vanishes once taken. Looking at the door shows nothing.
class OpenDoor_M : public engine::Component, public SilentInteractable {
    GRIP_COMPONENT(OpenDoor_M)

    engine::Ref<engine::Object> Pole_1;
    engine::Ref<engine::Object> Pole_2;
    engine::Ref<engine::Animation> animator;
    engine::ClipTransition grobnikBody;
    engine::Ref<Key> keyObj;

    static constexpr const char* kPickupMessage = "Get A Grobnik Body";

    void DoAnimation() override;

protected:
    void onStart() override;

private:
    void firstPole();
    void secondPole();
    // Asks the left line to run through the pole's marker as its point `index`.
    void bendLine(int index, engine::Object* pole);

    engine::Ref<Pole> pole1;
    engine::Ref<Pole> pole2;
    engine::Ref<Key> key;
    engine::Ref<PlayerShootController> hands_;
};
