/*
 * Puts a player in the middle of a room and turns the camera so that the scanner's look ray hits,
 * misses or sweeps across things, then checks the message box, its Take button and the Get button.
 * The usual path is that a test sets a yaw, runs frames, and the scanner asks the thing in view to
 * show its message and arm the button; a press then runs the armed listeners after a short pulse.
 * Spies record the scanner's calls in the fixture's log, which is emptied at the end of the set-up
 * so that tests can compare it whole. Some tests skip the scanner and call the key, the door or
 * the box directly.
 */
#include <string>
#include <vector>

#include "interaction/Door.h"
#include "interaction/I_Interactable.h"
#include "interaction/InteractableManager.h"
#include "interaction/InteractableObject.h"
#include "interaction/InteractableUI.h"
#include "interaction/Key.h"
#include "interaction/UIManager.h"
#include "menus/btnClicker.h"
#include "platform/animation/Animation.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerCollection.h"
#include "support/SceneFixture.h"

namespace {

// An interactable that only tells what the scanner asks of it.
struct Spy : engine::Component, I_Interactable {
    GRIP_COMPONENT(Spy)
    std::string label = "spy";
    // DoAnimation does not set this, so a spy counts as not yet used until somebody calls
    // setIsActionComplete.
    bool done = false;
    bool isActionComplete() const override { return done; }
    void setIsActionComplete(bool d) override { done = d; }
    // Each request leaves one line such as "A:show" or "A:arm". The UIManager passed to the others
    // is ignored, so looking at a spy leaves the real message box untouched.
    void DoAnimation() override { log().info(label + ":do"); }
    void ShowMessage(UIManager&) override { log().info(label + ":show"); }
    void HideMessage(UIManager&) override { log().info(label + ":hide"); }
    void ButtonClick(UIManager&) override { log().info(label + ":arm"); }
};

} // namespace

// Lets the scene text name Spy as a component type and set its label, which is how the log tells
// A, B and Far apart.
GRIP_REGISTER(Spy) {
    b.field("label", &Spy::label);
}

namespace {

using Lines = std::vector<std::string>;

// The player at the origin looking along +z; things to look at around it, each at its own yaw:
// spies A (0) and B (20), a clip door (-20), a key (90) with a wall behind it, a key behind a wall (-90), a
// spy 5.3 units away (180), pickables (45 getable, -45 not), a key for the blue hand only (-135),
// and nothing at 135.
const char* kRoom = R"({
  "layers": {"Interactable": 8},
  "assets": {
    "coin": {"type": "Item", "isGetable": true, "id": 7, "count": 1, "name": "Coin", "msg": "An old coin"},
    "rock": {"type": "Item", "isGetable": false, "id": 8, "count": 1, "name": "Rock", "msg": "Too heavy"},
    "open": {"type": "AnimationClip", "length": 1.0,
             "tracks": [{"path": "", "position": [{"time": 0, "value": [-1.09, 0, 3]}, {"time": 1, "value": [-1.09, 3, 3]}]}]}
  },
  "objects": [
    {"name": "Player", "components": [{"type": "InteractableManager", "mask": ["Interactable", "Default"]},
                                      {"type": "PlayerCollection"}],
     "children": [{"name": "Camera", "components": [{"type": "Camera"}]}]},
    {"name": "A", "layer": "Interactable", "transform": {"position": [0, 0, 3]},
     "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Spy", "label": "A"}]},
    {"name": "B", "layer": "Interactable", "transform": {"position": [1.09, 0, 3]},
     "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Spy", "label": "B"}]},
    {"name": "Door", "transform": {"position": [-1.09, 0, 3]},
     "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Animation", "clips": ["open"], "playAutomatically": false},
                    {"type": "Door", "msg": "A heavy door", "animator": ".", "doorAnimation": {"clip": "open"}}]},
    {"name": "Key", "transform": {"position": [3, 0, 0]},
     "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
                    {"type": "Key", "msg": "Take the blue key", "OnComplete": [], "OnCompleteNotSave": []}]},
    {"name": "Wall", "transform": {"position": [-2, 0, 0]}, "components": [{"type": "BoxCollider", "size": [0.2, 2, 2]}]},
    {"name": "BackWall", "transform": {"position": [4.2, 0, 0]}, "components": [{"type": "BoxCollider", "size": [0.2, 2, 2]}]},
    {"name": "HiddenKey", "transform": {"position": [-3, 0, 0]},
     "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Key"}]},
    {"name": "HighKey LeftHandle", "transform": {"position": [-2, 0, -2]},
     "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
                    {"type": "Key", "msg": "Too high to reach", "handOnly": true, "OnComplete": []}]},
    {"name": "Far", "layer": "Interactable", "transform": {"position": [0, 0, -5.3]},
     "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Spy", "label": "Far"}]},
    {"name": "Coin", "transform": {"position": [2, 0, 2]},
     "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "InteractableObject", "Details": "coin"}]},
    {"name": "Rock", "transform": {"position": [-2, 0, 2]},
     "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "InteractableObject", "Details": "rock"}]},
    {"name": "Screen", "components": [{"type": "UIManager", "messageBox": "/Canvas/Box", "btnGet": "/Canvas/Get"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Box", "components": [{"type": "RectTransform", "sizeDelta": [600, 300]}, {"type": "Image"},
                                     {"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false},
                                     {"type": "FadeInOut", "obj": "."},
                                     {"type": "InteractableUI", "txtName": "./Name", "txtMsgDetail": "./Msg", "btn": "./Take"}],
       "children": [
         {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Key"}]},
         {"name": "Msg", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
         {"name": "Take", "components": [{"type": "RectTransform", "sizeDelta": [200, 80]}, {"type": "Image"},
                                         {"type": "Button"}, {"type": "btnClicker"}]}]},
      {"name": "Get", "components": [{"type": "RectTransform", "anchoredPosition": [500, 0], "sizeDelta": [160, 160]},
                                     {"type": "Image"}, {"type": "Button"}],
       "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Get"}]}]}
    ]}
  ]
})";

class Looking : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        context.set(std::make_unique<engine::Input>());
        load(kRoom);
        // Nothing stands at yaw 135, so the first frame is a miss and each test starts with no
        // message showing.
        look(135);
        tick();
        // Done last, so that lines written while the room loads do not end up in a test's
        // comparison.
        log.clear();
    }
    // Frames of one physics step each.
    void tick(int n = 1) { step(n, 0.02); }
    // Turns the camera only; the scanner reacts in the next tick. The yaw follows from a thing's
    // place: B at x 1.09, z 3 lies at atan(1.09 / 3), about 20 degrees.
    void look(float yaw) { object("/Player/Camera").transform().setEulerAngles(glm::vec3(0, yaw, 0)); }
    // The returned object lets a test tell whether the press reached the button it asked for.
    engine::Object* press(const std::string& path) {
        return scene->system<engine::UiSystem>()->press(object(path));
    }
    InteractableManager& scanner() { return component<InteractableManager>("/Player"); }
    // This is the hook on btnClicker, where keys and doors put their listeners, so its listener
    // count shows what is armed.
    engine::EventHook& take() { return component<btnClicker>("/Canvas/Box/Take").onClick; }
    std::string msgLine() { return component<engine::Text>("/Canvas/Box/Msg").text(); }
    float boxAlpha() { return component<engine::CanvasGroup>("/Canvas/Box").alpha(); }
    Key& key() { return component<Key>("/Key"); }
    // Records the key's two hooks into the log, in the order they fire.
    void recordKeyHooks() {
        key().OnComplete.addListener([this] { log.info("OnComplete"); });
        key().OnCompleteNotSave.addListener([this] { log.info("OnCompleteNotSave"); });
    }
};

TEST_F(Looking, HoldingTheViewShowsAndArmsOnceAndTheFirstMissHides) {
    look(0);
    // The ray hits A in all twenty frames, yet show and arm are asked for once, on the first of
    // them.
    tick(20);
    EXPECT_EQ(log.texts(), (Lines{"A:show", "A:arm"}));
    EXPECT_TRUE(scanner().isShowing());
    look(135);
    tick(5);
    EXPECT_EQ(log.texts(), (Lines{"A:show", "A:arm", "A:hide"}));
    EXPECT_FALSE(scanner().isShowing());
}

TEST_F(Looking, SweepingStraightFromAToBShowsNothingForBAndHidesB) {
    look(0);
    tick(3);
    // There is no miss between A and B, so the scanner still counts as showing: A gets no hide and
    // B no show. The next miss hides whatever is in view last, which gives "B:hide" without a
    // "B:show" before it.
    look(20);
    tick(3);
    EXPECT_EQ(log.texts(), (Lines{"A:show", "A:arm"}));
    look(135);
    tick();
    EXPECT_EQ(log.texts(), (Lines{"A:show", "A:arm", "B:hide"}));
}

TEST_F(Looking, DoorIsHitButShowsNothingAndSweepingOntoItKeepsTheBoxShown) {
    look(-20);
    tick(3);
    EXPECT_TRUE(log.texts().empty());
    // The door has its own ShowMessage and ButtonClick, but the scanner does not take it up as the
    // current interactable, so looking at it alone leaves the box down.
    EXPECT_EQ(scanner().currentInteractable(), nullptr);
    EXPECT_FALSE(scanner().isShowing());
    EXPECT_EQ(boxAlpha(), 0.0f);

    look(90); // the key shows its message
    tick();
    EXPECT_EQ(msgLine(), "Take the blue key");
    look(-20); // straight onto the door: nothing to hide at the next miss
    tick();
    look(135);
    // 40 frames are 0.8 s, more than a fade needs, so a hide begun at the miss would be visible in
    // the alpha by now.
    tick(40);
    EXPECT_EQ(scanner().currentInteractable(), nullptr);
    EXPECT_FLOAT_EQ(boxAlpha(), 1.0f);
}

struct Sight {
    const char* name;
    float yaw;
    // Layer names separated by spaces; the test searches this text for each name it knows.
    const char* mask;
    // Whether the scanner should end up with a current interactable, not whether the ray strikes a
    // collider: a wall in the way counts as false.
    bool hit;
};

class Sights : public Looking, public ::testing::WithParamInterface<Sight> {};

TEST_P(Sights, TheRayReachesFiveUnitsOnTheMasksLayers) {
    auto& mask = scanner().mask;
    // The room gives the scanner both layers, so the mask is emptied before the row's own bits are
    // added.
    mask.value = 0;
    for (const char* layer : {"Interactable", "Default"})
        if (std::string(GetParam().mask).find(layer) != std::string::npos)
            mask.value |= scene->layers().mask(layer);
    look(GetParam().yaw);
    tick(2);
    EXPECT_EQ(scanner().currentInteractable() != nullptr, GetParam().hit);
}

// Far's centre is at 5.3 and its box is 0.5 deep, so its near face at 5.05 is just out of reach.
// The wall at -2 hides the key at -3 until Default leaves the mask. The keys name no layer in the
// scene, yet the last two rows expect them on Interactable and not on Default.
INSTANTIATE_TEST_SUITE_P(Table, Sights,
                         ::testing::Values(Sight{"near_key", 90, "Interactable Default", true},
                                           Sight{"beyond_five_units", 180, "Interactable Default", false},
                                           Sight{"behind_a_wall", -90, "Interactable Default", false},
                                           Sight{"wall_outside_the_mask", -90, "Interactable", true},
                                           Sight{"key_outside_the_mask", 90, "Default", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Looking, AKeyThatGoesWhileItsMessageShowsTakesTheMessageWithIt) {
    // Taken by the left hand, the level switches the key off; a key may also be destroyed. Either
    // way the ray then meets the wall behind it, and the box must not go on speaking of it.
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "switched off");
        // Loads the room afresh, since the first round leaves the key switched off.
        SetUp();
        look(90);
        tick(30);
        ASSERT_EQ(msgLine(), "Take the blue key");
        ASSERT_FLOAT_EQ(boxAlpha(), 1.0f);
        if (destroyed)
            scene->destroy(object("/Key"));
        else
            object("/Key").setActive(false);
        tick(2); // a destroyed object goes at the end of the frame
        // The wall behind the key is within reach, at 4.2, so the ray still hits something. The
        // message has to go because its key is gone, not because of a miss.
        EXPECT_FALSE(scanner().isShowing());
        tick(30);
        EXPECT_FLOAT_EQ(boxAlpha(), 0.0f);
        look(0); // the next thing looked at shows its own message
        tick();
        // The show for A proves that the scanner no longer counts as showing; otherwise this would
        // be a sweep without a miss and A would stay silent.
        EXPECT_EQ(log.texts(), (Lines{"A:show", "A:arm"}));
    }
}

TEST_F(Looking, ABoxItsButtonHidRunsItsFadeOnceWhenTheTakenKeyGoes) {
    // The key disappears inside its own hook, so the box is given two reasons to hide: the pressed
    // button and the key lost from view.
    key().OnCompleteNotSave.addListener([this] { object("/Key").setActive(false); });
    look(90);
    tick(30);
    press("/Canvas/Box/Take");
    // The press acts after the button's pulse, so the alpha is followed from the frame in which
    // the key is really taken.
    while (!key().isActionComplete())
        tick();
    float last = boxAlpha();
    for (int i = 0; i < 40; ++i) {
        tick();
        // Comparing with the frame before catches a fade that starts over from full, which a check
        // of the final alpha would miss.
        EXPECT_LE(boxAlpha(), last) << "the box never comes back up";
        last = boxAlpha();
    }
    EXPECT_FLOAT_EQ(last, 0.0f);
}

TEST_F(Looking, KeyTakenByLookAndButtonFiresItsHooksInOrderAndHidesTheBox) {
    recordKeyHooks();
    look(90);
    tick();
    EXPECT_EQ(msgLine(), "Take the blue key");
    EXPECT_EQ(component<engine::Text>("/Canvas/Box/Name").text(), "Key") << "the name line is not touched";
    tick(25);
    EXPECT_FLOAT_EQ(boxAlpha(), 1.0f);
    // Still one listener after 26 frames of looking, so one press takes the key once.
    EXPECT_EQ(take().listenerCount(), 1);
    press("/Canvas/Box/Take");
    EXPECT_FALSE(key().isActionComplete()) << "the button pulses before it acts";
    // 12 frames are 0.24 s, enough for the pulse to end and the take to run.
    tick(12);
    EXPECT_TRUE(key().isActionComplete());
    EXPECT_EQ(log.texts(), (Lines{"OnComplete", "OnCompleteNotSave"}));
    tick(30);
    EXPECT_FLOAT_EQ(boxAlpha(), 0.0f);
}

// A key the button cannot take shows its line alone: a Take under it would do nothing. Another
// thing's listener left on the button goes too, and the next key looked at brings the button back.
struct NoTake {
    const char* name;
    // Scene path of the key under test.
    const char* key;
    // True if the key is taken before it is looked at. It is also the completion state expected
    // after the press, since that press must change nothing.
    bool takenBefore;
    float yaw;
    const char* line;
};

class KeysWithoutTake : public Looking, public ::testing::WithParamInterface<NoTake> {};

TEST_P(KeysWithoutTake, ShowTheirLineWithNoButtonAndTakeNothing) {
    const NoTake& c = GetParam();
    Key& shown = component<Key>(c.key);
    // Has to come before the counting listener is added, or this take itself would be counted as
    // fired.
    if (c.takenBefore) shown.DoAnimation();
    int fired = 0, otherRan = 0;
    shown.OnComplete.addListener([&] { ++fired; });
    // Stands for a listener left behind by another thing; looking at the key must remove it even
    // though the key arms nothing in its place.
    take().addListener([&] { ++otherRan; });
    look(c.yaw);
    tick();
    EXPECT_EQ(msgLine(), c.line);
    EXPECT_EQ(take().listenerCount(), 0);
    EXPECT_FALSE(object("/Canvas/Box/Take").activeInHierarchy());
    // Gives the box time to fade in, so that a press fails for want of a button and not because
    // the box is still coming up.
    tick(25);
    EXPECT_NE(press("/Canvas/Box/Take"), &object("/Canvas/Box/Take")) << "no button to press";
    tick(15);
    // Both counters can only grow, so a sum of zero proves that neither listener ran.
    EXPECT_EQ(fired + otherRan, 0);
    EXPECT_EQ(shown.isActionComplete(), c.takenBefore);

    // A miss is needed in between: going straight from one key to the next would be a sweep, which
    // shows and arms nothing new.
    look(135);
    tick();
    // Undoes the earlier take in the "taken" row; in the other row this key was not taken and
    // nothing changes.
    component<Key>("/Key").setIsActionComplete(false);
    look(90);
    tick();
    EXPECT_TRUE(object("/Canvas/Box/Take").activeInHierarchy());
    EXPECT_EQ(take().listenerCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, KeysWithoutTake,
                         ::testing::Values(NoTake{"taken", "/Key", true, 90, "Take the blue key"},
                                           NoTake{"for_the_hand_only", "/HighKey LeftHandle", false, -135,
                                                  "Too high to reach"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Looking, AKeyForTheHandOnlyThatNoHandCanGripSaysSo) {
    // Replaces the room with a lone shelf. The hand-only key in the room has "LeftHandle" in its
    // object's name, and this one does not.
    testsupport::SceneFixture::load(R"({"layers": {"Interactable": 8}, "objects": [
      {"name": "Shelf", "components": [{"type": "BoxCollider"}, {"type": "Key", "handOnly": true}]}]})");
    step();
    // The log was empty before the load, so this also checks that the message is written once.
    EXPECT_EQ(log.texts(),
              (Lines{"Key /Shelf is for the hand only, but its name has no \"LeftHandle\": nothing "
                     "can take it"}));
}

TEST_F(Looking, LookingAtAKeyClearsWhatOthersPutOnTheButton) {
    bool otherRan = false;
    // Added before the look, because arming the key must replace what is already there and not add
    // to it.
    take().addListener([&] { otherRan = true; });
    look(90);
    tick();
    EXPECT_EQ(take().listenerCount(), 1);
    press("/Canvas/Box/Take");
    tick(15);
    EXPECT_FALSE(otherRan);
    EXPECT_TRUE(key().isActionComplete());
}

TEST_F(Looking, EveryTakeFiresBothHooksAgainAndCallOnCompleteOnlyTheFirst) {
    recordKeyHooks();
    // Fires the first hook by itself and leaves the key untaken.
    key().CallOnComplete();
    EXPECT_FALSE(key().isActionComplete());
    EXPECT_EQ(log.texts(), (Lines{"OnComplete"}));
    log.clear();
    key().DoAnimation();
    // Being complete does not stop a second take, so listeners on these hooks must cope with
    // running more than once.
    key().DoAnimation();
    EXPECT_EQ(log.texts(), (Lines{"OnComplete", "OnCompleteNotSave", "OnComplete", "OnCompleteNotSave"}));
}

TEST_F(Looking, KeyMadeByCodeGetsAnEmptyHookOnlyWhenItHasNone) {
    Key& made = object("/Wall").addComponent<Key>();
    EXPECT_FALSE(made.OnComplete.isSet());
    made.DoAnimation(); // nothing to fire, nothing breaks
    // Creates OnComplete alone; OnCompleteNotSave stays unset.
    made.CheckEventIntialization();
    EXPECT_TRUE(made.OnComplete.isSet());
    EXPECT_FALSE(made.OnCompleteNotSave.isSet());

    int runs = 0;
    key().OnComplete.addListener([&] { ++runs; });
    // This key already has a hook, and replacing it would drop the listener just added.
    key().CheckEventIntialization();
    key().CallOnComplete();
    EXPECT_EQ(runs, 1) << "an existing hook keeps its listeners";
}

TEST_F(Looking, DoorArmedTwicePlaysItsClipOnceCountsOpenAtThreeQuartersAndStaysOpen) {
    Door& door = component<Door>("/Door");
    UIManager& ui = component<UIManager>("/Screen");
    // The door is driven by hand here, while the camera keeps looking at nothing.
    door.ShowMessage(ui);
    EXPECT_EQ(msgLine(), "A heavy door");
    door.ButtonClick(ui);
    door.ButtonClick(ui);
    // Arming adds a listener each time and does not replace the last one, so a single press will
    // ask the door to open twice.
    EXPECT_EQ(take().listenerCount(), 2);
    tick(); // the box takes input once its fade has begun
    press("/Canvas/Box/Take");
    tick(11); // the pulse ends and both listeners run
    auto& clip = component<engine::Animation>("/Door");
    ASSERT_TRUE(clip.isPlaying("open"));
    // The clip lasts 1 s and a frame 0.02 s, so 0.1 is five frames of play.
    EXPECT_LT(clip.state("open")->normalizedTime(), 0.1) << "the second call did not restart it";
    // Run to the middle first, so that a restart would show as a fall below 0.5.
    while (clip.state("open")->normalizedTime() < 0.5)
        tick();
    door.DoAnimation(); // while it plays: ignored
    EXPECT_GE(clip.state("open")->normalizedTime(), 0.5);
    while (clip.state("open")->normalizedTime() < 0.7)
        tick();
    // The loop stops at the first frame from 0.7 on, at about 0.72 at most, still short of 0.75.
    // Five more frames add 0.1 and bring it to 0.8 or more, past the mark.
    EXPECT_FALSE(door.isActionComplete);
    tick(5);
    EXPECT_TRUE(door.isActionComplete);
    EXPECT_FALSE(component<InteractableUI>("/Canvas/Box").isShown()) << "the press hid the box";
    EXPECT_LT(boxAlpha(), 0.01f);
    door.ButtonClick(ui);
    EXPECT_EQ(take().listenerCount(), 2) << "an open door arms nothing";

    // A request that comes once the clip has ended leaves the door up.
    while (clip.isPlaying("open"))
        tick();
    // The clip raises the door from y 0 to y 3, so playing it again would pull the door down, and
    // the height would show it.
    const float up = object("/Door").transform().position().y;
    door.DoAnimation();
    tick();
    EXPECT_FALSE(clip.isPlaying("open"));
    EXPECT_FLOAT_EQ(object("/Door").transform().position().y, up);
}

TEST_F(Looking, GetButtonShowsForAGetablePickableAndTakesIt) {
    auto& get = object("/Canvas/Get");
    EXPECT_FALSE(get.activeSelf());
    look(-45);
    tick();
    // A pickable counts as in view whether or not it can be taken; isGetable decides only about
    // the button.
    EXPECT_EQ(scanner().pickableInView.get(), &component<InteractableObject>("/Rock"));
    EXPECT_FALSE(get.activeSelf()) << "a rock cannot be taken";
    // From the rock straight to the coin with no miss between them: unlike the messages, the
    // pickable in view follows the ray at once.
    look(45);
    tick();
    EXPECT_TRUE(get.activeSelf());
    EXPECT_EQ(component<engine::Text>("/Canvas/Get/Label").text(), "Get Coin");
    press("/Canvas/Get");
    auto& bag = component<PlayerCollection>("/Player");
    ASSERT_EQ(bag.Items.size(), 1u);
    // The bag holds the very asset the scene loaded, not a copy with equal values.
    EXPECT_EQ(bag.Items[0], scene->assets().at("coin"));
    EXPECT_FALSE(object("/Coin").activeSelf());
    EXPECT_FALSE(get.activeSelf());
    // The coin is switched off at the press, and the scanner lets go of it by the next frame.
    tick();
    EXPECT_EQ(scanner().pickableInView.get(), nullptr);
    press("/Canvas/Get"); // nothing in view: nothing taken
    EXPECT_EQ(bag.Items.size(), 1u);
}

TEST_F(Looking, MessageBoxTakesAnItemsNameAndTextFromABinding) {
    auto& box = component<InteractableUI>("/Canvas/Box");
    // An item fills both the name and the text line, whereas a plain string replaces the text and
    // leaves the old name standing. The cast is needed because the asset comes back under a more
    // general type.
    box.SetUIDetails(std::dynamic_pointer_cast<Item>(scene->assets().at("coin")));
    EXPECT_EQ(component<engine::Text>("/Canvas/Box/Name").text(), "Coin");
    EXPECT_EQ(msgLine(), "An old coin");
    box.SetUIDetails(std::string("Only this line"));
    EXPECT_EQ(component<engine::Text>("/Canvas/Box/Name").text(), "Coin");
    EXPECT_EQ(msgLine(), "Only this line");
}

} // namespace
