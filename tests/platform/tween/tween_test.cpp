// Tweens: when each steps, ends and calls back, in frames of 1/60 s.
#include "support/StepRecorder.h"

namespace {

class Tweens : public testsupport::StepRecorderScene {};

TEST_F(Tweens, ValueTweenEndsExactlyAtItsDurationAndCallsBackInOrder) {
    auto& r = rec();
    std::vector<std::string> calls;
    std::vector<float> values;
    step();
    scene->tweens()
        .value(r.lifetime(), 1.3f, 5.0f, 1.0, [&](float v) { values.push_back(v); })
        .onStart([&] { calls.push_back("start"); })
        .onComplete([&] { calls.push_back("complete"); });
    step(); // made between frames: its first step is one frame in
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], 1.3f + 3.7f / 60, 1e-5);
    step(29);
    EXPECT_NEAR(values.back(), 1.3f + 3.7f * 0.5f, 1e-4);
    step(29);
    EXPECT_TRUE(calls.size() == 1);
    step(1); // 60 frames after the start
    EXPECT_FLOAT_EQ(values.back(), 5.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(scene->tweens().count(), 0u);
}

TEST_F(Tweens, PingPongRunsTwoLegsPerLoopAndEndsWhereItBegan) {
    auto& s = makeScene();
    auto& o = s.createObject("Door");
    int completions = 0;
    s.tweens().moveAxis(o.transform(), 1, 3.0f, 1.5).pingPong(1).onComplete([&] { ++completions; });
    stepSeconds(1.5);
    EXPECT_NEAR(o.transform().position().y, 3.0f, 1e-4);
    stepSeconds(0.75);
    EXPECT_NEAR(o.transform().position().y, 1.5f, 1e-3);
    stepSeconds(0.75);
    EXPECT_NEAR(o.transform().position().y, 0.0f, 1e-4);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, TwoTweensOnOnePropertyBothWriteAndADestroyedTargetEndsQuietly) {
    auto& s = makeScene();
    auto& o = s.createObject("Car");
    int completions = 0;
    s.tweens().moveLocalAxis(o.transform(), 1, 10.0f, 1.0).onComplete([&] { ++completions; });
    step(30);
    s.tweens().moveLocalAxis(o.transform(), 1, -6.5f, 2.0).onComplete([&] { ++completions; });
    step(31);
    EXPECT_EQ(completions, 1); // the first ended on its own schedule
    s.destroy(o);
    step(200);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(s.tweens().count(), 0u);
}

// The pass over running tweens takes a short way for those under way on one leg; a tween told to
// ping-pong or cancelled on its way leaves it at its next step.
TEST_F(Tweens, ARunningTweenToldToPingPongOrCancelledTakesItAtItsNextStep) {
    auto& r = rec();
    float bouncing = -1, cancelled = -1;
    int completions = 0;
    engine::Tween bounce =
        scene->tweens().value(r.lifetime(), 0.0f, 1.0f, 1.0, [&](float v) { bouncing = v; }).onComplete([&] {
            ++completions;
        });
    engine::Tween stop =
        scene->tweens().value(r.lifetime(), 0.0f, 1.0f, 1.0, [&](float v) { cancelled = v; }).onComplete([&] {
            ++completions;
        });
    stepSeconds(0.5);
    EXPECT_NEAR(bouncing, 0.5f, 0.02f);
    const float stoppedAt = cancelled;
    bounce.pingPong(1);
    scene->tweens().cancel(stop.id());
    stepSeconds(1.0); // 1.5 s in: half way back
    EXPECT_NEAR(bouncing, 0.5f, 0.02f);
    EXPECT_EQ(cancelled, stoppedAt);
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(bouncing, 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(scene->tweens().count(), 0u);
}

// A callback that starts a tween may have it cancelled again before it ever steps: by itself, by a
// tween started with it that steps first, or by a tween later in the same pass.
TEST_F(Tweens, ATweenStartedInACallbackCanBeCancelledBeforeItsFirstStep) {
    enum class Canceller { TheStartingCallback, ATweenStartedBeforeIt, ALaterTweenOfThePass };
    const std::pair<const char*, Canceller> cases[] = {
        {"the callback that started it", Canceller::TheStartingCallback},
        {"a tween started just before it, in its first step", Canceller::ATweenStartedBeforeIt},
        {"a tween later in the running pass", Canceller::ALaterTweenOfThePass}};
    for (const auto& [name, canceller] : cases) {
        const Canceller who = canceller; // a plain variable, which every compiler lets a lambda take
        SCOPED_TRACE(name);
        rec_ = nullptr;
        auto& r = rec();
        engine::TweenRunner& tweens = scene->tweens();
        int target = 0;
        bool targetStepped = false, activeAfterCancel = true;
        auto cancelTarget = [&] {
            tweens.cancel(target);
            activeAfterCancel = tweens.active(target);
        };
        tweens.value(r.lifetime(), 0.0f, 1.0f, 0.1).onComplete([&] {
            engine::Tween first = tweens.value(r.lifetime(), 0.0f, 1.0f, 1.0);
            if (who == Canceller::ATweenStartedBeforeIt) first.onStart(cancelTarget);
            target = tweens.value(r.lifetime(), 0.0f, 1.0f, 1.0, [&](float) { targetStepped = true; })
                         .onStart([&] { targetStepped = true; })
                         .id();
            if (who == Canceller::TheStartingCallback) cancelTarget();
        });
        tweens.value(r.lifetime(), 0.0f, 1.0f, 0.1).onComplete([&] {
            if (who == Canceller::ALaterTweenOfThePass) cancelTarget();
        });
        stepSeconds(0.5);
        EXPECT_NE(target, 0);
        EXPECT_FALSE(activeAfterCancel);
        EXPECT_FALSE(targetStepped);
        EXPECT_FALSE(tweens.active(target));
    }
}

TEST_F(Tweens, LongPingPongCountsItsLegs) {
    auto& s = makeScene();
    auto& o = s.createObject("Cam");
    bool done = false;
    s.tweens().rotateYaw(o.transform(), 60.0f, 0.1).pingPong(3).onComplete([&] { done = true; });
    stepSeconds(0.5);
    EXPECT_FALSE(done);
    EXPECT_NEAR(o.transform().localEulerAngles().y, 60.0f * 0.0f + 60.0f, 0.5); // end of leg 5: out
    stepSeconds(0.1);
    EXPECT_TRUE(done);
    EXPECT_NEAR(o.transform().localEulerAngles().y, 0.0f, 0.01);
}

} // namespace
