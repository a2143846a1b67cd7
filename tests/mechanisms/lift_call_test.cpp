#include "interaction/Key.h"
#include "interaction/UIManager.h"
#include "mechanisms/Elvator.h"
#include "mechanisms/LiftCallButton.h"
#include "menus/btnClicker.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace {

// The lift standing at the ground floor, a call button on floor -1 and one on the ground floor,
// a key, and the message box the buttons write to.
const char* kLift = R"json({
  "objects": [
    {"name": "Holder", "children": [{"name": "Player", "tag": "Player"}]},
    {"name": "Elevator", "components": [{"type": "Elvator", "Mesh": "/Elevator"}]},
    {"name": "CallNeg1", "components": [{"type": "LiftCallButton", "elvator": "/Elevator", "floor": -1}]},
    {"name": "Call1", "components": [{"type": "LiftCallButton", "elvator": "/Elevator", "floor": 1}]},
    {"name": "Odd", "components": [{"type": "LiftCallButton", "elvator": "/Elevator", "floor": 3}]},
    {"name": "Key", "components": [{"type": "Key"}]},
    {"name": "Screen", "components": [{"type": "UIManager", "messageBox": "/Canvas/Box"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Box", "components": [{"type": "RectTransform", "sizeDelta": [600, 300]}, {"type": "Image"},
                                     {"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false},
                                     {"type": "FadeInOut", "obj": "."},
                                     {"type": "InteractableUI", "txtName": "./Name", "txtMsgDetail": "./Msg", "btn": "./Take",
                                      "txtButton": "./Take/Label"}],
       "children": [
         {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
         {"name": "Msg", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
         {"name": "Take", "components": [{"type": "RectTransform", "sizeDelta": [200, 80]}, {"type": "Image"},
                                         {"type": "Button"}, {"type": "btnClicker"}],
          "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Take"}]}]}]}
    ]}
  ]
})json";

class LiftCall : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        load(kLift);
        step();
    }
    UIManager& ui() { return component<UIManager>("/Screen"); }
    // What the scanner does when the player's look comes onto the thing.
    template <class T>
    void lookAt(const std::string& path) {
        T& thing = component<T>(path);
        thing.ShowMessage(ui());
        thing.ButtonClick(ui());
    }
    std::string text(const std::string& path) { return component<engine::Text>(path).text(); }
    void pressTake() { component<btnClicker>("/Canvas/Box/Take").onClick.fire(); }
    bool buttonShown() { return object("/Canvas/Box/Take").activeInHierarchy(); }
    Elvator& lift() { return component<Elvator>("/Elevator"); }
    float carY() { return object("/Elevator").transform().position().y; }
};

TEST_F(LiftCall, ACallFromAnotherFloorBringsTheCarAndIsRefusedWhileItRides) {
    lookAt<LiftCallButton>("/CallNeg1");
    EXPECT_EQ(text("/Canvas/Box/Name"), "Lift");
    EXPECT_EQ(text("/Canvas/Box/Msg"), "Press Call to bring the lift to this floor");
    EXPECT_EQ(text("/Canvas/Box/Take/Label"), "Call");
    EXPECT_TRUE(buttonShown());
    EXPECT_FALSE(component<LiftCallButton>("/CallNeg1").isActionComplete());
    pressTake();
    EXPECT_TRUE(lift().isMoving());
    step(60);
    const float halfway = carY();
    EXPECT_NEAR(halfway, -3.25f, 0.2f);

    // On the way: the box says so with no button under it, and a call from either floor is refused
    // (also a press on the hidden button, whatever an earlier thing left on it).
    lookAt<LiftCallButton>("/CallNeg1");
    EXPECT_EQ(text("/Canvas/Box/Msg"), "The lift is on its way");
    EXPECT_FALSE(buttonShown());
    pressTake();
    component<LiftCallButton>("/Call1").DoAnimation();
    step();
    EXPECT_FALSE(lift().gotofloorPos1);
    EXPECT_FALSE(lift().gotofloorNeg1);

    stepSeconds(1.2);
    EXPECT_FLOAT_EQ(carY(), -6.5f);
    EXPECT_FALSE(lift().isMoving());
    EXPECT_TRUE(component<LiftCallButton>("/CallNeg1").isActionComplete());
    lookAt<LiftCallButton>("/CallNeg1");
    EXPECT_EQ(text("/Canvas/Box/Msg"), "The lift is here");
    EXPECT_FALSE(buttonShown()) << "no Take (or any) button under the line while the car is here";
    pressTake();
    step();
    EXPECT_FALSE(lift().isMoving()) << "a car already here is not sent anywhere";

    // The ground floor's button calls it back up.
    lookAt<LiftCallButton>("/Call1");
    pressTake();
    stepSeconds(2.1);
    EXPECT_FLOAT_EQ(carY(), 0.0f);
}

TEST_F(LiftCall, ANumberThatIsNoFloorCallsNothingAndAKeyLooksLikeAKeyAgain) {
    lookAt<LiftCallButton>("/Odd");
    EXPECT_EQ(text("/Canvas/Box/Msg"), "This call button is out of order");
    EXPECT_FALSE(buttonShown());
    pressTake();
    component<LiftCallButton>("/Odd").DoAnimation();
    step();
    EXPECT_FALSE(lift().isMoving());
    EXPECT_FALSE(component<LiftCallButton>("/Odd").isActionComplete());

    lookAt<LiftCallButton>("/CallNeg1");
    EXPECT_EQ(text("/Canvas/Box/Take/Label"), "Call");
    lookAt<LiftCallButton>("/Odd");
    EXPECT_FALSE(buttonShown());
    lookAt<Key>("/Key");
    EXPECT_TRUE(buttonShown()) << "the key brings the button back";
    EXPECT_EQ(text("/Canvas/Box/Take/Label"), "Take");
    pressTake();
    EXPECT_TRUE(component<Key>("/Key").isActionComplete());
    EXPECT_FALSE(lift().isMoving()) << "the key's press no longer calls the lift";
}

// Floor -1's button while the car, standing at the ground floor, is sent to each floor: it names
// where the car is going, or says it comes here, with no button under the line either way.
struct Ride {
    const char* name;
    int to;
    const char* line;
};

class LiftRides : public LiftCall, public ::testing::WithParamInterface<Ride> {};

TEST_P(LiftRides, TheButtonSaysWhereTheCarIsGoing) {
    lift().requestFloor(GetParam().to);
    for (const char* when : {"asked for", "under way"}) {
        SCOPED_TRACE(when);
        lookAt<LiftCallButton>("/CallNeg1");
        EXPECT_EQ(text("/Canvas/Box/Msg"), GetParam().line);
        EXPECT_FALSE(buttonShown());
        step(30);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LiftRides,
    ::testing::Values(
        Ride{"up_to_floor_2", 2, "The lift is going to floor 2. Call it once it stops"},
        Ride{"to_the_ground_floor", 1, "The lift is going to the ground floor. Call it once it stops"},
        Ride{"down_to_floor_minus_2", -2, "The lift is going to floor -2. Call it once it stops"},
        Ride{"down_here", -1, "The lift is on its way"}),
    [](const auto& info) { return std::string(info.param.name); });

// The player keeps looking while the car leaves and comes: the line and the button follow it, and
// stop following once the box shows something else.
TEST_F(LiftCall, TheLineFollowsTheCarWhileTheBoxShowsIt) {
    lookAt<LiftCallButton>("/CallNeg1");
    EXPECT_EQ(text("/Canvas/Box/Msg"), "Press Call to bring the lift to this floor");
    lift().requestFloor(2); // from the car's own panel
    step();
    EXPECT_EQ(text("/Canvas/Box/Msg"), "The lift is going to floor 2. Call it once it stops");
    EXPECT_FALSE(buttonShown());
    stepSeconds(2.1);
    EXPECT_EQ(text("/Canvas/Box/Msg"), "Press Call to bring the lift to this floor");
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(text("/Canvas/Box/Take/Label"), "Call");
    pressTake();
    stepSeconds(0.3); // the press pulses, calls the car and hides the box
    EXPECT_TRUE(lift().isMoving());

    lookAt<LiftCallButton>("/CallNeg1");
    EXPECT_EQ(text("/Canvas/Box/Msg"), "The lift is on its way");
    stepSeconds(2.1);
    EXPECT_EQ(text("/Canvas/Box/Msg"), "The lift is here");
    EXPECT_FALSE(buttonShown());

    // Swept straight onto the key, whose hide closes the box; the key shown next keeps its line.
    component<Key>("/Key").HideMessage(ui());
    lookAt<Key>("/Key");
    lift().requestFloor(1);
    step(30);
    EXPECT_EQ(text("/Canvas/Box/Msg"), "Get the key");
    EXPECT_TRUE(buttonShown());
}

} // namespace
