/*
 * Checks that a signal counts subscriptions rather than subscribers, and that an emit works from
 * the handlers present when it began. The listeners append to one shared vector, so it shows who
 * was called and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/spline/Signal.h"

namespace engine {
namespace {

struct Listener {
    std::vector<std::string>* heard;
    std::string name;
    void on(double v) { heard->push_back(name + " " + std::to_string(static_cast<int>(v))); }
};

TEST(SignalTest, EachRemoveTakesAwayOneSubscriptionOfThatMethodAndOwner) {
    std::vector<std::string> heard;
    Listener a{&heard, "a"}, b{&heard, "b"};
    Signal<double> signal;
    signal.add(&a, &Listener::on);
    signal.add(&b, &Listener::on);
    signal.add(&a, &Listener::on);
    EXPECT_TRUE(signal.remove(&a, &Listener::on));
    signal.emit(1);
    // Order matters here: after adding a, b, a, one removal leaves a before b, so it was the later
    // subscription of a that went. Taking the first would give b, a.
    EXPECT_EQ(heard, (std::vector<std::string>{"a 1", "b 1"}));
    EXPECT_TRUE(signal.remove(&a, &Listener::on));
    EXPECT_FALSE(signal.remove(&a, &Listener::on));
    EXPECT_EQ(signal.count(), 1);
}

TEST(SignalTest, HandlersAddedOrRemovedDuringAnEmitChangeOnlyLaterOnes) {
    Signal<double> signal;
    int calls = 0;
    Signal<double>::Id second = 0;
    signal.add([&](double) {
        ++calls;
        signal.remove(second);
        signal.add([&](double) { ++calls; });
    });
    second = signal.add([&](double) { ++calls; });
    signal.emit(0);
    EXPECT_EQ(calls, 2) << "the removed handler was in the snapshot, the added one was not";
    calls = 0;
    // The handler added by the first emit now runs beside the first handler, which makes 2; the
    // one added during this emit waits for the next.
    signal.emit(0);
    EXPECT_EQ(calls, 2);
}

} // namespace
} // namespace engine
