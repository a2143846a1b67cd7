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
    EXPECT_EQ(text("/Canvas/Box/Msg"), "The lift is here");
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

} // namespace
