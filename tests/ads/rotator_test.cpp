/*
 * Checks which mid-play unit the rotator hands out for lists of two, four, one and no units, by
 * the returned name and the logged index. The helper takes the list as raw JSON and steps one
 * frame before returning the component.
 */
#include "ads/AdDataRotator.h"
#include "support/SceneFixture.h"

namespace {

class Rotator : public testsupport::SceneFixture {
protected:
    AdDataRotator& open(const std::string& units) {
        load(R"({"objects": [{"name": "Ads", "components": [{"type": "AdDataRotator", "interRotatedData": )" +
             units +
             R"(, "levelStartInter": "start", "levelWinInter": "win", "levelLooseInter": "loss"}]}]})");
        step();
        return component<AdDataRotator>("/Ads");
    }
};

TEST_F(Rotator, TwoUnitsAlternateStartingWithTheSecond) {
    AdDataRotator& r = open(R"(["mid0", "mid1"])");
    std::string drawn;
    for (int i = 0; i < 6; ++i)
        drawn += r.getMiddleInterData() + " ";
    EXPECT_EQ(drawn, "mid1 mid0 mid1 mid0 mid1 mid0 ");
    // Six draws split evenly, three for each index.
    EXPECT_EQ(log.count("current Ad Placement Index1"), 3);
    EXPECT_EQ(log.count("current Ad Placement Index0"), 3);
}

TEST_F(Rotator, ManyUnitsNeverRepeatAndNeverStartWithTheFirst) {
    AdDataRotator& r = open(R"(["a", "b", "c", "d"])");
    std::string previous = r.getMiddleInterData();
    EXPECT_NE(previous, "a");
    // The order is left open; just neighbouring draws are compared, over enough rounds to make a
    // chance pass unlikely.
    for (int i = 0; i < 200; ++i) {
        std::string next = r.getMiddleInterData();
        EXPECT_NE(next, previous);
        previous = next;
    }
}

TEST_F(Rotator, OneUnitIsUsedEveryTimeAndNoneShowsNothingWithoutHanging) {
    AdDataRotator& one = open(R"(["only"])");
    EXPECT_EQ(one.getMiddleInterData(), "only");
    EXPECT_EQ(one.getMiddleInterData(), "only");
    EXPECT_EQ(log.count("current Ad Placement Index0"), 2);
    // Loading this scene replaces the one that holds one, so that reference must not be used from
    // here on.
    AdDataRotator& none = open("[]");
    EXPECT_EQ(none.getMiddleInterData(), "");
    EXPECT_EQ(log.count("No mid-play ad units to rotate"), 1);
    EXPECT_EQ(none._getLevelWinInter(), "win");
}

} // namespace
