// Delayed calls and routines: when each runs, in frames of 1/60 s.
#include "support/StepRecorder.h"

namespace {

class Timing : public testsupport::StepRecorderScene {};

TEST_F(Timing, DelayedCallRunsOnceInTheFirstFrameAtOrPastItsTime) {
    auto& r = rec();
    r.invoke("Ping", 0.5);
    EXPECT_TRUE(r.isInvoking("Ping"));
    step(29); // t = 29/60 < 0.5
    EXPECT_EQ(r.pings, 0);
    step(1); // t = 0.5
    EXPECT_EQ(r.pings, 1);
    EXPECT_FALSE(r.isInvoking("Ping"));
    // A further second without a second ping shows that the call was dropped after it ran.
    step(60);
    EXPECT_EQ(r.pings, 1);
}

TEST_F(Timing, RepeatingCallKeepsItsIntervalUntilCancelled) {
    auto& r = rec();
    // The first number is the delay to the first call and the second the gap between calls, so
    // calls fall due at 0.1, 0.35 and 0.6.
    r.invokeRepeating("Ping", 0.1, 0.25);
    stepSeconds(0.1);
    EXPECT_EQ(r.pings, 1);
    stepSeconds(0.5); // 0.35, 0.6
    EXPECT_EQ(r.pings, 3);
    r.cancelInvoke("Ping");
    EXPECT_FALSE(r.isInvoking());
    stepSeconds(1);
    EXPECT_EQ(r.pings, 3);
}

TEST_F(Timing, DelayedCallsSurviveDisablingButNotDestruction) {
    auto& r = rec();
    r.invoke("Ping", 0.1);
    r.setEnabled(false);
    stepSeconds(0.2);
    EXPECT_EQ(r.pings, 1);
    r.invoke("Ping", 0.1);
    // r is gone once the destruction takes effect, so nothing below may read its count.
    scene->destroy(r.object());
    step();
    stepSeconds(0.2); // would crash or count if the call outlived the component
    SUCCEED();
}

// With no interval the due time stays where it is, so running a call for as long as it is due
// would loop forever. One call per frame is the limit: three steps give three pings.
TEST_F(Timing, ZeroIntervalRepeatRunsOncePerFrameInsteadOfHanging) {
    auto& r = rec();
    r.invokeRepeating("Ping", 0, 0);
    step(3);
    EXPECT_EQ(r.pings, 3);
}

// Both arguments are references that the suspended coroutine keeps using, so they must outlive it.
engine::Routine waitKinds(StepRecorder& r, std::vector<std::string>& seen) {
    seen.push_back("begin");
    co_await engine::NextFrame{};
    seen.push_back("next@" + std::to_string(r.scene().frameCount()));
    co_await engine::EndOfFrame{};
    seen.push_back("end@" + std::to_string(r.scene().frameCount()));
    co_await engine::WaitSeconds{0.5};
    seen.push_back("seconds@" + std::to_string(r.scene().frameCount()));
}

TEST_F(Timing, RoutineRunsAtOnceThenAtEachWaitsMoment) {
    auto& r = rec();
    std::vector<std::string> seen;
    step(); // frame 1
    // The body runs up to its first co_await before startRoutine returns.
    r.startRoutine(waitKinds(r, seen));
    EXPECT_EQ(seen, std::vector<std::string>{"begin"});
    step(); // frame 2: next frame, then end of the same frame
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "next@2", "end@2"}));
    stepSeconds(0.5);
    // Started waiting at the end of frame 2 (t = 2/60); 0.5 s later is frame 32.
    EXPECT_EQ(seen.back(), "seconds@32");
    EXPECT_EQ(scene->routines().count(), 0);
}

engine::Routine forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await engine::NextFrame{};
    }
}

TEST_F(Timing, RoutineStopsWhenItsObjectIsDeactivatedNotWhenDisabled) {
    auto& r = rec();
    int ticks = 0;
    r.startRoutine(forever(ticks));
    r.setEnabled(false);
    step(2);
    // One tick at the start and one in each of two frames: a disabled component does not hold its
    // routine back.
    EXPECT_EQ(ticks, 3);
    r.object().setActive(false);
    step(2);
    EXPECT_EQ(ticks, 3);
    // The routine is dropped, not paused.
    EXPECT_EQ(scene->routines().count(), 0);
}

} // namespace
