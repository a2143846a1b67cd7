/*
 * Plays scripted animations whose states turn the player toward a marker, and checks when the
 * turning holds, when it ends and when it is remembered in the settings. A level is built as text
 * with the keys, marker depth and game manager a test asks for. Before a frame is judged the
 * player is turned south, so a look shows as a changed facing and its absence as an unchanged one.
 * The settings outlive a second load within a test, which is how replays are tried.
 */
#include "flow/GameManager.h"
#include "platform/animation/Animator.h"
#include "pursuer/LookTowardAnimation.h"
#include "support/SceneFixture.h"

namespace {

// Two scripted animations of 2 s each, the window with its marker 10 units east of the player,
// the crate north of it; each state's key is given per test. The player stands at the origin.
std::string level(const std::string& windowKey, const std::string& crateKey, bool crateMarkerDeep = false,
                  bool withGame = true) {
    // An empty key leaves pref_Key out of the hook, which then uses its default, read back below
    // as "none".
    auto hook = [](const std::string& key) {
        return key.empty() ? std::string(R"({"type": "LookTowardAnimation"})")
                           : R"({"type": "LookTowardAnimation", "pref_Key": ")" + key + "\"}";
    };
    // The deep form puts LookAt under Lid, a grandchild of the crate, where the hook does not find
    // it.
    std::string crateMarker = crateMarkerDeep ? R"({"name": "Lid", "children": [{"name": "LookAt"}]})"
                                              : R"({"name": "LookAt", "transform": {"position": [0, 0, 0]}})";
    std::string game =
        withGame ? R"({"name": "Game", "components": [{"type": "GameManager", "Player": "/Player"}]},)" : "";
    // The directions tell outcomes apart: facing the window gives x near 1, facing the crate z
    // near 1, and an unturned player z near -1. The crate starts inactive, so its state is not
    // entered until a test activates it.
    return R"({
  "assets": {"Swing": {"type": "AnimationClip", "length": 2, "tracks": [{"path": "Leaf",
      "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 90, 0]}]}]}},
  "objects": [
    {"name": "Player", "tag": "Player"},
    )" + game +
           R"(
    {"name": "Window", "transform": {"position": [10, 0, 0]}, "components": [{"type": "Animator", "defaultState": "Show",
      "states": [{"name": "Show", "clip": "Swing", "hooks": [)" +
           hook(windowKey) + R"(]}, {"name": "Rest", "clip": "Swing"}],
      "transitions": [{"from": "Show", "to": "Rest", "trigger": "rest"}]}],
     "children": [{"name": "Leaf"}, {"name": "LookAt"}]},
    {"name": "Crate", "active": false, "transform": {"position": [0, 0, 10]}, "components": [{"type": "Animator",
      "defaultState": "Show", "states": [{"name": "Show", "clip": "Swing", "hooks": [)" +
           hook(crateKey) + R"(]}]}],
     "children": [{"name": "Leaf"}, )" +
           crateMarker + R"(]}
  ]
})";
}

class LookToward : public testsupport::SceneFixture {
protected:
    engine::Transform& player() { return object("/Player").transform(); }
    // The player is turned away at each frame; a look that holds turns it back by the frame's end.
    glm::vec3 facingAfterFrame() {
        player().setEulerAngles({0, 180, 0});
        step();
        return player().forward();
    }
    int errors() {
        int n = 0;
        for (auto& l : log.lines())
            n += l.text == "Your Look At Point Find in Child";
        return n;
    }
};

TEST_F(LookToward, FirstPlayFacesTheMarkerThroughoutAndIsStoredPastNinetyFivePercent) {
    load(level("windowLook", "crateLook"));
    step();
    // With the step above, 111 frames make 1.85 s of the 2 s clip, or 92.5 percent. The 0.1 s
    // after the loop brings it to 97.5, past the mark.
    for (int i = 0; i < 110; ++i) {
        ASSERT_GT(facingAfterFrame().x, 0.999f) << "frame " << i;
        ASSERT_FALSE(settings.hasKey("windowLook")) << "frame " << i;
    }
    stepSeconds(0.1);
    EXPECT_EQ(settings.getInt("windowLook"), 1);
    // From the next update on the player is free.
    EXPECT_LT(facingAfterFrame().z, -0.999f);
    // The crate never became active, so its key must stay unset.
    EXPECT_FALSE(settings.hasKey("crateLook"));
    // Replaying the chapter on this device turns no one.
    load(level("windowLook", "crateLook"));
    step();
    EXPECT_LT(facingAfterFrame().z, -0.999f);
}

TEST_F(LookToward, LeavingBeforeNinetyFivePercentStoresNothingSoTheNextEntryTurnsAgain) {
    load(level("windowLook", "crateLook"));
    stepSeconds(1.0);
    component<engine::Animator>("/Window").setTrigger("rest");
    // Gives the transition time to leave Show, at about half of its length.
    step(2);
    EXPECT_LT(facingAfterFrame().z, -0.999f);
    EXPECT_FALSE(settings.hasKey("windowLook"));
    // Enters the state afresh; with no flag stored, the look must start over.
    component<engine::Animator>("/Window").play("Show");
    step();
    EXPECT_GT(facingAfterFrame().x, 0.999f);
}

TEST_F(LookToward, TwoStatesOnTheDefaultKeyShareOneFlag) {
    load(level("", ""));
    stepSeconds(2.1);
    EXPECT_EQ(settings.getInt("none"), 1);
    // The crate's first entry comes after the window has stored the shared flag, so it finds its
    // look already shown.
    object("/Crate").setActive(true);
    step();
    EXPECT_LT(facingAfterFrame().z, -0.999f) << "the crate's look counts as shown too";
}

TEST_F(LookToward, AMarkerThatIsOnlyAGrandchildLogsAtEveryUpdateAndIsNeverStored) {
    load(level("windowLook", "crateLook", true));
    // Marks the window's look as shown before the first step, leaving the crate as the one under
    // test.
    settings.setInt("windowLook", 1);
    object("/Crate").setActive(true);
    step(); // entry, and the first update
    EXPECT_EQ(errors(), 1);
    step(30);
    // One from the first step and 30 from these: the search is repeated at each update, not given
    // up after a failure.
    EXPECT_EQ(errors(), 31);
    // Runs beyond the clip's 2 s, so passing 95 percent without a marker must not store the key.
    stepSeconds(2.5);
    EXPECT_FALSE(settings.hasKey("crateLook"));
}

TEST_F(LookToward, WithoutAGameManagerItSaysSoAtEntryAndTurnsNoOne) {
    load(level("windowLook", "crateLook", false, false));
    stepSeconds(2.5);
    int lines = 0;
    for (auto& l : log.lines())
        lines += l.text.find("finds no game manager") != std::string::npos;
    // A single line over 2.5 s of updates shows that the message belongs to the entry, unlike the
    // missing marker's.
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(settings.hasKey("windowLook"));
    EXPECT_EQ(errors(), 0);
}

} // namespace
