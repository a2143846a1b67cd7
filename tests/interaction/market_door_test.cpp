#include "interaction/InteractableUI.h"
#include "interaction/Key.h"
#include "interaction/UIManager.h"
#include "interaction/marketDoor.h"
#include "menus/btnClicker.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "player/PlayerShootController.h"
#include "support/SceneFixture.h"

namespace {

// The market door with its pane of four fragments, its key and the blue hand pickup, the message
// box, and a player whose left arm starts hidden.
const char* kMarket = R"json({
  "layers": {"Interactable": 8},
  "assets": {
    "slide": {"type": "AnimationClip", "length": 1, "tracks": [{"path": "", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [3, 0, 0]}]}]}
  },
  "physics": {"gravity": [0, 0, 0]},
  "objects": [
    {"name": "Game", "components": [{"type": "GameManager", "Player": "/Player"}]},
    {"name": "Player", "tag": "Player", "components": [{"type": "PlayerShootController",
        "Left": {"Line": "/Player/Line", "parent": "/Player/LeftArm", "startPoint": "/Player", "movePoint": "/Player/LeftArm/Hand"},
        "Right": {"Line": "/Player/Line", "startPoint": "/Player", "movePoint": "/Player/LeftArm/Hand"}}],
     "children": [{"name": "Line", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 1]]}]},
                  {"name": "LeftArm", "active": false, "children": [{"name": "Hand"}]}]},
    {"name": "Door", "components": [{"type": "marketDoor", "Glass": "/Glass", "animator": ".", "doorAnimation": "slide",
                                     "Key": "/MarketKey", "Hand": "/BlueHand", "keyTitle": "The market door's key"},
                                    {"type": "Animation", "clips": ["slide"], "playAutomatically": false}]},
    {"name": "Glass", "transform": {"position": [0, 0, 10]}, "children": [
      {"name": "@Glass (single mesh)",
           "components" : [ {"type" : "MeshRenderer", "mesh" : "cube"} ]
},
      {"name": "P0", "transform": {"position": [-6, 0, 0]}, "components": [{"type": "MeshRenderer", "mesh": "cube", "enabled": false}, {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true, "mass": 1}]},
      {"name": "P1", "transform": {"position": [-2, 0, 0], "rotation": [0, 180, 0]}, "components": [{"type": "MeshRenderer", "mesh": "cube", "enabled": false}, {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true, "mass": 1}]},
      {"name": "P2", "transform": {"position": [2, 0, 0]}, "components": [{"type": "MeshRenderer", "mesh": "cube", "enabled": false}, {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true, "mass": 1}]},
      {"name": "P3", "transform": {"position": [6, 0, 0], "rotation": [0, 180, 0]}, "components": [{"type": "MeshRenderer", "mesh": "cube", "enabled": false}, {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true, "mass": 1}]}]
},
    {"name": "MarketKey", "transform": {"position": [0, 0, 30]}},
    {"name": "BlueHand", "transform": {"position": [0, 0, 40]}},
    {"name": "Screen", "components": [{"type": "UIManager", "messageBox": "/Canvas/Box", "btnGet": "/Canvas/Get"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Box", "components": [{"type": "RectTransform", "sizeDelta": [600, 300]}, {"type": "Image"},
                                     {"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false},
                                     {"type": "FadeInOut", "obj": "."},
                                     {"type": "InteractableUI", "txtName": "./Name", "txtMsgDetail": "./Msg", "btn": "./Take"}],
       "children": [
         {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
         {"name": "Msg", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
         {"name": "Take", "components": [{"type": "RectTransform", "sizeDelta": [200, 80]}, {"type": "Image"},
                                         {"type": "Button"}, {"type": "btnClicker"}]}]},
      {"name": "Get", "components": [{"type": "RectTransform", "anchoredPosition": [500, 0], "sizeDelta": [160, 160]},
                                     {"type": "Image"}, {"type": "Button"}]}
    ]}
  ]
})json";

class Market : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        context.set(std::make_unique<engine::Input>());
        load(kMarket);
        step();
    }
    marketDoor& door() { return component<marketDoor>("/Door"); }
    UIManager& ui() { return component<UIManager>("/Screen"); }
    engine::EventHook& take() { return component<btnClicker>("/Canvas/Box/Take").onClick; }
    std::string msgLine() { return component<engine::Text>("/Canvas/Box/Msg").text(); }
    float boxAlpha() { return component<engine::CanvasGroup>("/Canvas/Box").alpha(); }
    // The scanner's two calls when the look ray starts hitting the door.
    void lookAtDoor() {
        door().ShowMessage(ui());
        door().ButtonClick(ui());
    }
    engine::Rigidbody& piece(int i) { return component<engine::Rigidbody>("/Glass/P" + std::to_string(i)); }
};

TEST_F(Market, SetUpTurnsBothPickupsIntoKeysWithTheirMessages) {
    ASSERT_TRUE(door().marketKey && door().handKey);
    EXPECT_EQ(door().marketKey.get(), object("/MarketKey").getComponent<Key>());
    EXPECT_EQ(door().marketKey->msg, "Get a Key Market");
    EXPECT_EQ(door().handKey->msg, "Get Bule Hand");
    EXPECT_EQ(object("/Door").layer(), 8);
}

// The box names the market key above its fixed message, and only while that message is up: the
// blue hand, given no name line here, and the door after it show a blank name line, not the key's.
TEST_F(Market, ThePickupsNameLineSaysWhatItIsAboveItsMessage) {
    auto nameLine = [&] { return component<engine::Text>("/Canvas/Box/Name").text(); };
    door().marketKey->ShowMessage(ui());
    EXPECT_EQ(nameLine(), "The market door's key");
    EXPECT_EQ(msgLine(), "Get a Key Market");
    door().handKey->ShowMessage(ui());
    EXPECT_EQ(nameLine(), "");
    EXPECT_EQ(msgLine(), "Get Bule Hand");
    door().marketKey->ShowMessage(ui());
    lookAtDoor();
    EXPECT_EQ(nameLine(), "");
    EXPECT_EQ(msgLine(), "Need a Key");
}

// The box says so with no button under the line: what the last thing looked at left on the button
// (here the market key's own Take) is cleared, so no press at the locked door takes anything.
TEST_F(Market, WithoutTheKeyItSaysSoAndFadesOutOnceThreeSecondsAfterTheFirstLook) {
    door().marketKey->ShowMessage(ui());
    door().marketKey->ButtonClick(ui());
    ASSERT_TRUE(object("/Canvas/Box/Take").activeSelf());
    door().marketKey->HideMessage(ui());
    lookAtDoor();
    EXPECT_EQ(msgLine(), "Need a Key");
    EXPECT_FALSE(object("/Canvas/Box/Take").activeSelf());
    EXPECT_EQ(take().listenerCount(), 0);
    stepSeconds(2.0);
    EXPECT_GT(boxAlpha(), 0.99f);
    lookAtDoor(); // again within the three seconds: no second fade-out
    stepSeconds(1.05);
    EXPECT_FALSE(door().isInvoking("ResetMessage"));
    stepSeconds(0.6);
    EXPECT_LT(boxAlpha(), 0.01f);
    take().fire();
    EXPECT_FALSE(door().marketKey->isActionComplete());
    EXPECT_TRUE(object("/MarketKey").activeSelf());
    EXPECT_FALSE(door().isActionComplete());
    EXPECT_FALSE(component<engine::Animation>("/Door").isPlaying());
}

// The key is taken with the box's own Take, whose listener the door's arming replaces: the press
// opens the door and does not take the key a second time.
TEST_F(Market, WithTheKeyOnePressOpensItOnceBreaksTheGlassAndFadesTheBox) {
    int keyTakes = 0;
    door().marketKey->OnComplete.addListener([&] { ++keyTakes; });
    door().marketKey->ShowMessage(ui());
    door().marketKey->ButtonClick(ui());
    take().fire();
    EXPECT_EQ(keyTakes, 1);
    EXPECT_FALSE(object("/MarketKey").activeSelf()); // the key leaves the scene
    lookAtDoor();
    EXPECT_EQ(msgLine(), "Open Door");
    EXPECT_TRUE(object("/Canvas/Box/Take").activeSelf());
    door().HideMessage(ui());
    lookAtDoor(); // away and back: still armed once
    stepSeconds(0.6);
    ASSERT_EQ(take().listenerCount(), 1);
    take().fire();
    take().fire(); // the second press finds the clip playing
    EXPECT_EQ(keyTakes, 1);
    EXPECT_TRUE(component<engine::Animation>("/Door").isPlaying());
    EXPECT_FALSE(object("/Glass/@Glass (single mesh)").activeSelf());
    step(2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(piece(i).isKinematic()) << i;
        EXPECT_TRUE(object("/Glass/P" + std::to_string(i)).getComponent<engine::MeshRenderer>()->enabled())
            << i;
        // One impulse of 3 to 7 along the piece's own right axis.
        const glm::vec3 v = piece(i).velocity();
        const glm::vec3 right = object("/Glass/P" + std::to_string(i)).transform().right();
        EXPECT_GE(glm::dot(v, right), 3.0f - 1e-3f) << i;
        EXPECT_LE(glm::length(v), 7.0f + 1e-3f) << i;
    }
    stepSeconds(0.6);
    EXPECT_LT(boxAlpha(), 0.01f);
    EXPECT_FALSE(door().isActionComplete()); // open at three quarters of the clip
    stepSeconds(0.3);
    EXPECT_TRUE(door().isActionComplete());
    int armed = take().listenerCount();
    lookAtDoor(); // open: nothing to show, nothing to arm
    EXPECT_EQ(take().listenerCount(), armed);
}

// However the door came to be open, or is opening, looking at it shows nothing and offers nothing:
// no "Need a Key" over a button that cannot open what is open.
struct Opening {
    const char* name;
    enum { TheKeysTake, ALeftHandGrab, ASavedMarker } by;
    double secondsAfter;
};

class OpenMarket : public Market, public ::testing::WithParamInterface<Opening> {};

TEST_P(OpenMarket, ShowsAndOffersNothing) {
    const Opening& c = GetParam();
    switch (c.by) {
    case Opening::TheKeysTake:
        door().marketKey->DoAnimation();
        lookAtDoor();
        take().fire();
        door().HideMessage(ui());
        break;
    case Opening::ALeftHandGrab:
        door().DoAnimation();
        break;
    case Opening::ASavedMarker:
        door().setIsActionComplete(true);
        break;
    }
    stepSeconds(c.secondsAfter);
    const int armed = take().listenerCount();
    lookAtDoor();
    EXPECT_FALSE(component<InteractableUI>("/Canvas/Box").isShown());
    EXPECT_EQ(take().listenerCount(), armed);
    EXPECT_FALSE(door().isInvoking("ResetMessage"));
    stepSeconds(0.5);
    EXPECT_LT(boxAlpha(), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, OpenMarket,
                         ::testing::Values(Opening{"opening_with_the_key", Opening::TheKeysTake, 0.1},
                                           Opening{"opened_with_the_key", Opening::TheKeysTake, 1.2},
                                           Opening{"opening_by_a_left_hand_grab", Opening::ALeftHandGrab,
                                                   0.1},
                                           Opening{"opened_by_a_left_hand_grab", Opening::ALeftHandGrab, 1.2},
                                           Opening{"restored_by_a_saved_marker", Opening::ASavedMarker, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Market, TakingTheBlueHandGivesTheLeftHandAndRemovesThePickup) {
    door().handKey->DoAnimation();
    EXPECT_TRUE(object("/Player/LeftArm").activeSelf());
    EXPECT_FALSE(object("/BlueHand").activeSelf());
}

TEST_F(Market, ALeftHandGrabOpensItWithoutTheKey) {
    door().DoAnimation();
    EXPECT_TRUE(component<engine::Animation>("/Door").isPlaying());
    EXPECT_FALSE(object("/Glass/@Glass (single mesh)").activeSelf());
}

} // namespace
