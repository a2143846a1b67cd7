#include "mechanisms/Elvator.h"
#include "mechanisms/EventObjectDisabler.h"
#include "support/SceneFixture.h"

namespace {

const char* kLevel = R"({
  "objects": [
    {"name": "PlayerParent", "children": [{"name": "Player", "tag": "Player", "transform": {"position": [0, 1, 0]}}]},
    {"name": "Elevator", "transform": {"position": [0, 0, 0]}, "components": [{"type": "Elvator", "Mesh": "/Elevator/Car",
        "onFloorNeg1": [{"target": "/Lamp", "type": "Object", "method": "SetActive", "arg": true}],
        "onFloor2": []}],
     "children": [{"name": "Car"}]},
    {"name": "Lamp", "active": false},
    {"name": "Hider", "active": false, "components": [{"type": "EventObjectDisabler", "objs": ["/Crate", "/Lamp"],
        "OnDisables": [{"target": "/Elevator", "type": "Elvator", "method": "MakeChild", "arg": true}]}]},
    {"name": "Crate"}
  ]
})";

class ElevatorTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        load(kLevel);
        step();
    }
    Elvator& elevator() { return component<Elvator>("/Elevator"); }
    float carY() { return object("/Elevator/Car").transform().position().y; }
};

TEST_F(ElevatorTest, RideStartsNextFrameLastsTwoSecondsAndFiresTheFloorsHookOnce) {
    elevator().DoAnimationFloorNeg1();
    EXPECT_TRUE(elevator().gotofloorNeg1);
    step(); // the ride starts here, from the elevator object's height 0
    EXPECT_FALSE(elevator().gotofloorNeg1);
    step(59);
    EXPECT_NEAR(carY(), -6.5f * 59 / 120, 1e-3); // halfway is one second in
    EXPECT_FALSE(object("/Lamp").activeSelf());
    step(61);
    EXPECT_FLOAT_EQ(carY(), -6.5f);
    EXPECT_TRUE(object("/Lamp").activeSelf());
}

TEST_F(ElevatorTest, CarriesThePlayerWhenAskedAndEveryArrivalRestoresItsParent) {
    elevator().setMakeChild(true);
    elevator().DoAnimationFloor2();
    step();
    EXPECT_EQ(object("/Elevator").transform().find("Player") != nullptr, true);
    stepSeconds(2.0);
    // Back under its first parent, where the ride left it in the world.
    EXPECT_NE(scene->find("/PlayerParent/Player"), nullptr);
    EXPECT_NEAR(object("/PlayerParent/Player").transform().position().y, 1.0f, 1e-4);
}

// The floor's name is said to a player who rode along, never to one the empty car left behind; the
// floor's own hook fires either way.
TEST_F(ElevatorTest, AnArrivalIsAnnouncedOnlyWithThePlayerOnTheCar) {
    int arrived = 0, announced = 0;
    elevator().onFloorNeg1.addListener([&] { ++arrived; });
    elevator().announceFloorNeg1.addListener([&] { ++announced; });
    elevator().onFloor2.addListener([&] { ++arrived; });
    elevator().announceFloor2.addListener([&] { ++announced; });
    elevator().DoAnimationFloorNeg1(); // the player stays up at the car's first height
    step();
    stepSeconds(2.0);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(announced, 0);
    elevator().DoAnimationFloor2(); // up to 2 with the player still far below: not told
    step();
    stepSeconds(2.0);
    EXPECT_EQ(announced, 0);
    object("/PlayerParent/Player").transform().setPosition({1, 11.5f, -2}); // on the car's floor at 2
    elevator().DoAnimationFloor2();
    step();
    stepSeconds(2.0);
    EXPECT_EQ(arrived, 3);
    EXPECT_EQ(announced, 1);
}

TEST_F(ElevatorTest, TwoRequestsInOneFrameRideTogetherInTheFloorsOrder) {
    int order = 0, neg1At = 0, pos2At = 0;
    elevator().onFloorNeg1.addListener([&] { neg1At = ++order; });
    elevator().onFloor2.addListener([&] { pos2At = ++order; });
    elevator().DoAnimationFloor2();
    elevator().DoAnimationFloorNeg1();
    step();
    stepSeconds(2.0);
    EXPECT_EQ(neg1At, 1);
    EXPECT_EQ(pos2At, 2);
    EXPECT_FLOAT_EQ(carY(), 10.5f); // both wrote each step; the later-started one wrote last
}

TEST_F(ElevatorTest, DisablerHidesOnEveryEnableAndFiresItsHookEachTime) {
    int fired = 0;
    auto& d = component<EventObjectDisabler>("/Hider");
    d.OnDisables.addListener([&] { ++fired; });
    object("/Hider").setActive(true);
    EXPECT_FALSE(object("/Crate").activeSelf());
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(elevator().MakeChild()); // the scene binding set the property
    d.EnableObjects();
    EXPECT_TRUE(object("/Crate").activeSelf());
    object("/Hider").setActive(false);
    object("/Hider").setActive(true);
    EXPECT_FALSE(object("/Crate").activeSelf());
    EXPECT_EQ(fired, 2);
}

} // namespace
