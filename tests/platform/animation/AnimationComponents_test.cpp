/*
 * Exercises clip playback through whole scenes: JSON text is loaded by the fixture, time is
 * stepped, and the results are read back from transforms, component queries and the log. The first
 * half drives the Animation component, which plays clips by name, by asset or by transition. The
 * second half drives the Animator, whose states, triggers and hooks come from a second scene.
 * RecordingHook links that scene to the assertions by turning each state callback into a log line,
 * which hookLines picks out in order. Tests load before they look up a component, and the expected
 * values follow from clip length and time stepped.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "support/SceneFixture.h"

namespace engine {

// Writes each call into the log: "<label> enter|update|exit <state> <normalized time>".
class RecordingHook : public StateHook {
    // The scenes name this hook by its type, "RecordingHook", so renaming the class means changing
    // the JSON strings and the state dump test too.
    GRIP_STATE_HOOK(RecordingHook)

    void onStateEnter(Animator& a, const StateInfo& s) override { note(a, "enter", s); }
    void onStateUpdate(Animator& a, const StateInfo& s) override { note(a, "update", s); }
    void onStateExit(Animator& a, const StateInfo& s) override { note(a, "exit", s); }

    // Filled from the hook's "label" key in the scene. hookLines recognises the labels W and R, so
    // a hook given another label would drop out of the compared lines.
    std::string label;

private:
    // The time is printed with two decimals, which lets tests compare whole strings: 0.2 s into
    // the 0.5 s Wave clip reads "0.40". snprintf cuts a line that would pass 159 characters
    // instead of overrunning the buffer.
    void note(Animator& a, const char* what, const StateInfo& s) {
        char line[160];
        std::snprintf(line, sizeof line, "%s %s %s %.2f on %s", label.c_str(), what, s.name.c_str(),
                      s.normalizedTime, a.object().name().c_str());
        a.log().info(line);
    }
};

// Ties the JSON key "label" to the member, for reading a scene and also for writing the hook back,
// which the state dump test relies on.
GRIP_REGISTER_STATE_HOOK(RecordingHook) {
    b.field("label", &RecordingHook::label);
}

namespace {

using testsupport::SceneFixture;

// The Door waits to be told to play and turns its child Leaf, while the Creature starts Bob by
// itself and moves its own transform. The Creature stands at x = 5 although Bob's keys have x = 0,
// so a test can tell whether a track replaces the local position or adds to it.
const char* kDoorScene = R"({
  "assets": {
    "DoorOpen": {"type": "AnimationClip", "length": 1.0, "interpolation": "smooth", "tracks": [
      {"path": "Leaf", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}]},
    "Bob": {"type": "AnimationClip", "length": 0.5, "loop": true, "tracks": [
      {"position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [0, 1, 0]}, {"time": 0.5, "value": [0, 0, 0]}]}]}
  },
  "objects": [
    {"name": "Door", "components": [{"type": "Animation", "clips": ["DoorOpen"], "playAutomatically": false}],
     "children": [{"name": "Leaf"}]},
    {"name": "Creature", "transform": {"position": [5, 0, 0]},
     "components": [{"type": "Animation", "clip": "Bob"}]}
  ]
})";

class AnimationComponentTest : public SceneFixture {};

// The event position is a fraction of the clip, and DoorOpen lasts one second, so 0.75 falls
// between the checks at 0.7 s and 0.8 s. The further second runs past the end, where the event
// must not fire again.
TEST_F(AnimationComponentTest, DoorClipSwingsTheLeafAndMarksItOpenAtThreeQuarters) {
    load(kDoorScene);
    auto& door = component<Animation>("/Door");
    EXPECT_FALSE(door.isPlaying());
    int opened = 0;
    // With no fade time the clip has full weight from the start, so the leaf's final pose is the
    // clip's alone.
    ASSERT_TRUE(door.crossFade("DoorOpen", 0.0f));
    ASSERT_TRUE(door.addEvent(0.75, [&] { ++opened; }));
    stepSeconds(0.7);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(door.isPlaying("DoorOpen"));
    stepSeconds(0.1);
    EXPECT_EQ(opened, 1);
    stepSeconds(1.0);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(door.isPlaying("DoorOpen"));
    // A yaw of 90 degrees takes the forward axis +z to +x, so x near 1 means the full turn was
    // reached and kept after playback stopped.
    glm::vec3 facing = object("/Door/Leaf").transform().localRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(facing.x, 1.0f, 1e-4) << "the leaf keeps the clip's last pose";
}

TEST_F(AnimationComponentTest, DefaultClipPlaysByItselfAndLoops) {
    load(kDoorScene);
    auto& creature = component<Animation>("/Creature");
    EXPECT_TRUE(creature.isPlaying("Bob"));
    stepSeconds(0.25);
    // Bob peaks at y = 1 at 0.25 s. The tolerance is wide because the peak is a corner between two
    // straight slopes, and a step landing slightly beside it reads a little less.
    EXPECT_NEAR(object("/Creature").transform().localPosition().y, 1.0f, 0.02f);
    EXPECT_NEAR(object("/Creature").transform().localPosition().x, 0.0f, 1e-6f) << "tracks set local values";
    stepSeconds(1.0);
    // In total 1.25 s of a 0.5 s clip have run, about 2.5 passes. The value is not wrapped back
    // into 0 to 1.
    EXPECT_GT(creature.playingState()->normalizedTime(), 1.0);
}

TEST_F(AnimationComponentTest, TransitionFieldsReadFromTheScene) {
    // A clip transition as components declare one, played through the component.
    std::string error;
    load(kDoorScene);
    ClipTransition open;
    open.clip = std::dynamic_pointer_cast<AnimationClip>(scene->assets().at("DoorOpen"));
    // The fade and the sped-up clip take equally long: DoorOpen's 1.0 s at speed 2 is over after
    // 0.5 s, the same moment Bob's weight runs out. One step of 0.5 s can therefore check both
    // endings.
    open.fadeDuration = 0.5f;
    open.speed = 2.0f;
    auto& creature = component<Animation>("/Creature");
    ASSERT_TRUE(creature.crossFade(open, FadeMode::FixedSpeed));
    EXPECT_TRUE(creature.isPlaying(open));
    EXPECT_TRUE(creature.isPlaying("Bob")) << "the old clip fades out first";
    stepSeconds(0.5);
    EXPECT_FALSE(creature.isPlaying("Bob"));
    EXPECT_FALSE(creature.isPlaying(open)) << "twice the speed: one second of clip in half a second";
}

// Playing by asset instead of by name extends the component's list: the door starts with DoorOpen
// alone and has two clips afterwards. A null asset is refused with a false result.
TEST_F(AnimationComponentTest, AClipAssetNotInTheListIsAddedWhenPlayed) {
    load(kDoorScene);
    auto bob = std::dynamic_pointer_cast<AnimationClip>(scene->assets().at("Bob"));
    auto& door = component<Animation>("/Door");
    EXPECT_FALSE(door.isPlaying(bob));
    ASSERT_TRUE(door.play(bob));
    EXPECT_TRUE(door.isPlaying(bob));
    EXPECT_EQ(door.clips().size(), 2u);
    EXPECT_FALSE(door.play(std::shared_ptr<AnimationClip>()));
}

// Loading must fail with a message that leads to the place in the scene: the asset's path for a
// rotation key with two numbers, and the object's path together with the type name for an unknown
// hook.
TEST_F(AnimationComponentTest, BadClipsAndUnknownHooksNameWhereTheyAre) {
    std::string errors = loadErrors(R"({"assets": {"Broken": {"type": "AnimationClip", "tracks": [
        {"path": "Leaf", "rotation": [{"time": 0, "value": [0, 0]}]}]}}, "objects": []})");
    EXPECT_NE(errors.find("assets/Broken"), std::string::npos) << errors;
    EXPECT_NE(errors.find("three numbers"), std::string::npos) << errors;
    errors = loadErrors(R"({"objects": [{"name": "A", "components": [{"type": "Animator",
        "states": [{"name": "S", "hooks": [{"type": "NoSuchHook"}]}]}]}]})");
    EXPECT_NE(errors.find("NoSuchHook"), std::string::npos) << errors;
    EXPECT_NE(errors.find("/A"), std::string::npos) << errors;
}

// Wave runs once and passes to Rest at its end, and the "*" transition leads back to Wave from
// whichever state is current when the trigger "wave" is set. The hook labels W and R tell the two
// states apart in the log.
const char* kAnimatorScene = R"({
  "assets": {
    "Wave": {"type": "AnimationClip", "length": 0.5, "tracks": [
      {"position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 2, 0]}]}]},
    "Rest": {"type": "AnimationClip", "length": 1.0, "loop": true, "tracks": [
      {"position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]}]}
  },
  "objects": [{"name": "Statue", "components": [{"type": "Animator", "defaultState": "Wave",
    "states": [
      {"name": "Wave", "clip": "Wave", "hooks": [{"type": "RecordingHook", "label": "W"}]},
      {"name": "Rest", "clip": "Rest", "hooks": [{"type": "RecordingHook", "label": "R"}]}],
    "transitions": [
      {"from": "Wave", "to": "Rest", "atEnd": true, "fadeDuration": 0.1},
      {"from": "*", "to": "Wave", "trigger": "wave"}]}]}]
})";

// Keeps the lines that start with W or R and a space, in log order, so that other messages in the
// log can't disturb the comparison.
std::vector<std::string> hookLines(const Log& log) {
    std::vector<std::string> out;
    for (const auto& t : log.texts())
        if (t.size() > 2 && (t[0] == 'W' || t[0] == 'R') && t[1] == ' ') out.push_back(t);
    return out;
}

class AnimatorTest : public SceneFixture {};

// Each step is one update of 0.2 s, which is 0.4 of Wave's 0.5 s length, giving 0.40, 0.80 and
// 1.20. The third step updates Wave past its end, then exits it and enters Rest at 0.00, all in
// the same update. Rest lasts one second, so its first update reads 0.20.
TEST_F(AnimatorTest, HooksRunEntryUpdateExitInOrderAcrossATransition) {
    load(kAnimatorScene);
    step(1, 0.2);
    step(1, 0.2);
    step(1, 0.2); // Wave reaches its end (1.2) and hands over to Rest
    step(1, 0.2);
    EXPECT_EQ(hookLines(log), (std::vector<std::string>{
                                  "W enter Wave 0.00 on Statue",
                                  "W update Wave 0.40 on Statue",
                                  "W update Wave 0.80 on Statue",
                                  "W update Wave 1.20 on Statue",
                                  "W exit Wave 1.20 on Statue",
                                  "R enter Rest 0.00 on Statue",
                                  "R update Rest 0.20 on Statue",
                              }));
    EXPECT_TRUE(component<Animator>("/Statue").isInState("Rest"));
}

TEST_F(AnimatorTest, TriggerFromASceneBindingTakesTheTransitionOnce) {
    load(kAnimatorScene);
    auto& animator = component<Animator>("/Statue");
    // Wave takes the first half second and Rest the second, so Rest stands at 0.50 here and the
    // 0.1 s step below brings it to the 0.60 in the exit line.
    stepSeconds(1.0);
    ASSERT_TRUE(animator.isInState("Rest"));
    // Drops the lines of the first second, so that the count and the indexes below cover the
    // trigger step alone.
    log.clear();
    ASSERT_TRUE(invokeByName(animator, "SetTrigger", Value(std::string("wave"))));
    step(1, 0.1);
    EXPECT_TRUE(animator.isInState("Wave"));
    // Taking the transition uses the trigger up. If it stayed set, the "*" transition could be
    // taken again on a later update.
    EXPECT_FALSE(animator.isTriggerSet("wave"));
    auto lines = hookLines(log);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "R exit Rest 0.60 on Statue");
    EXPECT_EQ(lines[2], "W enter Wave 0.00 on Statue");
}

TEST_F(AnimatorTest, ClipEventsCallOperationsOnTheAnimatedObject) {
    auto scene = nlohmann::json::parse(kAnimatorScene);
    // The nested braces build an array holding one object, the form that "events" has in a scene
    // file.
    scene["assets"]["Rest"]["events"] = {{{"time", 0.5}, {"method", "SetTrigger"}, {"arg", "wave"}}};
    load(scene.dump());
    auto& animator = component<Animator>("/Statue");
    stepSeconds(0.5);
    ASSERT_TRUE(animator.isInState("Rest"));
    // Rest reaches about 0.45, just short of its event at 0.5. The next 0.1 s passes it, and the
    // trigger it sets moves the animator to Wave within that same stretch.
    stepSeconds(0.45);
    EXPECT_TRUE(animator.isInState("Rest"));
    stepSeconds(0.1);
    EXPECT_TRUE(animator.isInState("Wave")) << "the event set the trigger halfway through Rest";
}

// An event whose method no component offers leaves one log line for the one pass over it, and
// playback goes on. An event placed at 2 s in a clip of 1 s is refused earlier, when the scene
// loads.
TEST_F(AnimatorTest, AClipEventNoComponentTakesIsLogged) {
    auto scene = nlohmann::json::parse(kAnimatorScene);
    scene["assets"]["Wave"]["events"] = {{{"time", 0.25}, {"method", "Explode"}}};
    load(scene.dump());
    stepSeconds(0.3);
    EXPECT_EQ(log.count("Animation event \"Explode\" on /Statue: no component there has that operation"), 1);
    EXPECT_NE(loadErrors(R"({"assets": {"C": {"type": "AnimationClip", "length": 1, "tracks": [],
        "events": [{"time": 2, "method": "Stop"}]}}, "objects": []})")
                  .find("within the clip"),
              std::string::npos);
}

TEST_F(AnimatorTest, StatesWriteBackWithTheirHooksForStateDumps) {
    load(kAnimatorScene);
    auto& animator = component<Animator>("/Statue");
    const FieldInfo* states = animator.type().field("states");
    ASSERT_NE(states, nullptr);
    // Writing goes through the field's type information, as opposed to a getter on Animator.
    // States keep the order of the scene, so index 1 is Rest, and its clip is written as the
    // asset's name.
    nlohmann::json written = states->write(&animator);
    EXPECT_EQ(written[1]["name"], "Rest");
    EXPECT_EQ(written[1]["clip"], "Rest");
    EXPECT_EQ(written[1]["hooks"][0], (nlohmann::json{{"type", "RecordingHook"}, {"label", "R"}}));
}

// After one second the animator is in Rest. Enabling it again must not resume there, and one
// update later it is in Wave, the default state.
TEST_F(AnimatorTest, DisablingAndEnablingStartsOverInTheDefaultState) {
    load(kAnimatorScene);
    auto& animator = component<Animator>("/Statue");
    stepSeconds(1.0);
    animator.setEnabled(false);
    EXPECT_EQ(animator.currentStateName(), "");
    animator.setEnabled(true);
    step(1, 0.1);
    EXPECT_TRUE(animator.isInState("Wave"));
}

} // namespace
} // namespace engine
