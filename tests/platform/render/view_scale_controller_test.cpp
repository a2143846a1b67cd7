// The view's scale under Auto, fed frame times as a drawn frame reports them: the view's cost is
// its pixels' (the square of the scale) plus what every frame costs whatever its size.
#include <gtest/gtest.h>

#include <set>

#include "platform/render/ViewScaleController.h"

namespace {

using engine::ViewScaleController;

constexpr double kBudget = 1.0 / 60.0;

struct Load {
    double fixedMs, pixelsMsAtFull;
    double at(float scale) const { return (fixedMs + pixelsMsAtFull * scale * scale) / 1000.0; }
};

// Runs frames of the load; returns the scales taken over the last `tail` of them.
std::set<float> run(ViewScaleController& c, Load load, int frames, int tail) {
    std::set<float> seen;
    for (int i = 0; i < frames; ++i) {
        c.frame(load.at(c.scale()), kBudget);
        if (i >= frames - tail) seen.insert(c.scale());
    }
    return seen;
}

struct HoldCase {
    const char* name;
    Load load;
    float settlesAt;
};

class ViewScaleHolds : public ::testing::TestWithParam<HoldCase> {};

// Each load settles on one scale and keeps it: the largest whose frames fit, or half when none do.
TEST_P(ViewScaleHolds, SettlesOnOneScaleAndStaysThere) {
    ViewScaleController c;
    const std::set<float> seen = run(c, GetParam().load, 3000, 2000);
    EXPECT_EQ(seen, std::set<float>{GetParam().settlesAt});
}

INSTANTIATE_TEST_SUITE_P(Loads, ViewScaleHolds,
                         ::testing::Values(HoldCase{"FitsAtFull", {2, 12}, 1.0f},
                                           HoldCase{"ALittleOver", {2, 18}, 0.875f},
                                           HoldCase{"AHalfOver", {2, 24}, 0.75f},
                                           // Barely late at full size, 14 ms at 0.875: well within
                                           // the budget there, yet no room for the step back up,
                                           // so it stays, without flapping.
                                           HoldCase{"BarelyLateAtFull", {0, 18.4}, 0.875f},
                                           HoldCase{"FarTooSlowEvenAtHalf", {10, 60}, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewScale, StepsDownOneStepAtATimeAndClimbsBackSlowerOnceTheLoadIsGone) {
    ViewScaleController c;
    std::vector<float> steps{c.scale()};
    const auto record = [&](Load load, int frames) {
        for (int i = 0; i < frames; ++i) {
            c.frame(load.at(c.scale()), kBudget);
            if (c.scale() != steps.back()) steps.push_back(c.scale());
        }
    };
    record({10, 60}, 200);
    EXPECT_EQ(steps, (std::vector<float>{1.0f, 0.875f, 0.75f, 0.625f, 0.5f}));
    // Within the first window of a light load nothing climbs: room has to last.
    const std::size_t before = steps.size();
    record({1, 5}, ViewScaleController::kWindow * (ViewScaleController::kCalmWindows - 1));
    EXPECT_EQ(steps.size(), before);
    record({1, 5}, 2000);
    EXPECT_EQ(steps, (std::vector<float>{1.0f, 0.875f, 0.75f, 0.625f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f}));
}

TEST(ViewScale, OddSlowFramesAndFramesWithoutABudgetChangeNothing) {
    ViewScaleController c;
    for (int i = 0; i < 1000; ++i) {
        // One frame in ten twice its time (a hitch), the rest well within.
        c.frame(i % 10 == 0 ? 2 * kBudget : 0.5 * kBudget, kBudget);
        c.frame(1.0, 0.0);
    }
    EXPECT_EQ(c.scale(), 1.0f);
    for (int i = 0; i < 100; ++i)
        c.frame(3 * kBudget, kBudget);
    ASSERT_LT(c.scale(), 1.0f);
    c.reset();
    EXPECT_EQ(c.scale(), 1.0f) << "reset is full size again";
}

// Behind a screen's vsync every frame that fits takes the whole budget, so room never shows: the
// size above is tried now and then, and a load that does not fit it is tried ever more rarely.
TEST(ViewScale, BehindVsyncTheSizeAboveIsTriedAndTriedMoreRarelyWhenItFails) {
    const auto vsync = [](Load load, float scale) { return std::max(load.at(scale), kBudget); };
    ViewScaleController c;
    c.setScreenPaced(true);
    const Load heavy{2, 20};
    std::vector<int> climbs;
    float before = c.scale();
    for (int i = 0; i < 60 * 600; ++i) { // ten minutes
        c.frame(vsync(heavy, c.scale()), kBudget);
        if (c.scale() > before) climbs.push_back(i);
        before = c.scale();
    }
    EXPECT_EQ(c.scale(), 0.875f) << "where it fits";
    ASSERT_GE(climbs.size(), 3u);
    EXPECT_LE(climbs.size(), 7u) << "tries, not flapping";
    for (std::size_t i = 2; i < climbs.size(); ++i)
        EXPECT_GE(climbs[i] - climbs[i - 1], climbs[i - 1] - climbs[i - 2]) << "no wait shorter";
    EXPECT_GT(climbs[2] - climbs[1], 3 * (climbs[1] - climbs[0]) / 2) << "the waits grow";

    // The load goes: it climbs back to full size, a try at a time.
    for (int i = 0; i < 60 * 60 && c.scale() < 1.0f; ++i)
        c.frame(vsync({1, 5}, c.scale()), kBudget);
    EXPECT_EQ(c.scale(), 1.0f);
}

} // namespace
