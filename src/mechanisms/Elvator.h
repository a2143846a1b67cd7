#pragma once

#include <optional>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

// The elevator: rides its car between the four floors of the play level. A ride is asked for
// with a request flag (or the DoAnimation operation that sets it) and starts at the next frame:
// a 2-second tween of the car's height from the elevator object's own height. Every arrival
// fires the floor's hook and puts the player back under the parent it had when the level began;
// an arrival with the player on the car fires the floor's announcement too (the floor's name as a
// tip), which an empty car sent away says nothing of.
class Elvator : public engine::Component {
    GRIP_COMPONENT(Elvator)

    engine::Ref<engine::Object> Mesh;
    // The car's motor hum (a looping source on the car) while it rides, and a chime on arrival.
    engine::Ref<engine::AudioSource> rideSound;
    std::shared_ptr<engine::AudioClip> arriveSound;
    bool gotofloorPos1 = false;
    bool gotofloorPos2 = false;
    bool gotofloorNeg1 = false;
    bool gotofloorNeg2 = false;
    engine::EventHook onFloor2;
    engine::EventHook onFloor1;
    engine::EventHook onFloorNeg1;
    engine::EventHook onFloorNeg2;
    engine::EventHook announceFloor2;
    engine::EventHook announceFloor1;
    engine::EventHook announceFloorNeg1;
    engine::EventHook announceFloorNeg2;

    bool MakeChild() const { return makeChild_; }
    void setMakeChild(bool on) { makeChild_ = on; }

    void DoAnimationFloor1() { gotofloorPos1 = true; }
    void DoAnimationFloor2() { gotofloorPos2 = true; }
    void DoAnimationFloorNeg1() { gotofloorNeg1 = true; }
    void DoAnimationFloorNeg2() { gotofloorNeg2 = true; }

    // A ride is asked for and not yet served, or under way: the car is not standing at a floor.
    bool isMoving() const {
        return ridesRunning_ > 0 || gotofloorPos1 || gotofloorPos2 || gotofloorNeg1 || gotofloorNeg2;
    }

    static constexpr float kRideSeconds = 2.0f;

    // The car's height at a floor (2, 1, -1 or -2); none for any other number.
    static std::optional<float> floorHeight(int floor);
    // Asks for a ride to a floor (2, 1, -1 or -2); false, asking nothing, for any other number.
    bool requestFloor(int floor);
    // The car stands still at the floor: no ride asked for or under way, and at its height.
    bool standsAt(int floor) const;
    // The player stands on the car: over its floor, within a body's height of it.
    bool playerAboard() const;
    // Where the car is bound while it moves: the floor of a ride asked for and not yet started,
    // else of the last ride started (where it ends up when rides run side by side); none while it
    // stands.
    std::optional<int> headingTo() const;

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void RestorePlayerParent();
    void ride(int floor, engine::EventHook& arrival, engine::EventHook& announcement);

    bool makeChild_ = false;
    int ridesRunning_ = 0;
    int lastRideFloor_ = 1;
    engine::Ref<engine::Object> playerObject;
    engine::Ref<engine::Transform> playerParent;
};
