/*
 * Checks when the ad scheduler shows an ad and which unit it picks, by reading the adapter's log
 * lines. Each scheduler object carries the manager and the adapter, with the unit rotator on a
 * child. The fixture loads such a scene and then attaches a log sink, before the first frame, so
 * that the start show is recorded too. The sink stores shows with their scene time and loads by
 * unit. A second fixture adds a service that takes time to initialise and so holds the start show
 * back.
 */
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "platform/ads/LocalAdService.h"
#include "support/SceneFixture.h"

namespace {

// No ad service here: the adapter still writes its "Loading Ad: " and "Showing Ad: " lines,
// which are what the schedule decides.
std::string schedulerObject(const std::string& name, const std::string& units, bool timed, float a, float b) {
    // units is raw JSON, so a test can pass an empty list; a and b are the bounds of the interval
    // in seconds.
    return R"({"name": ")" + name + R"(", "components": [{"type": "AdManager", "useTimedAds": )" +
           (timed ? "true" : "false") + R"(, "adsClamp": [)" + std::to_string(a) + ", " + std::to_string(b) +
           R"(]}, {"type": "AdController", "_androidGameId": "grip"}],
      "children": [{"name": "Units", "components": [{"type": "AdDataRotator", "interRotatedData": )" +
           units + R"(, "levelStartInter": "start", "levelWinInter": "win", "levelLooseInter": "loss"}]}]})";
}

class Schedule : public testsupport::SceneFixture {
protected:
    void open(bool timed, float a = 0, float b = 0, const std::string& units = R"(["mid0", "mid1"])") {
        load(R"({"objects": [)" + schedulerObject("Ads", units, timed, a, b) + "]}");
        watch();
    }
    void watch() {
        log.addSink([this](const engine::Log::Line& l) {
            // Searching back from position 0 makes this a prefix test, so error lines do not
            // count. Both prefixes are 12 characters long, and the rest of the line is the unit.
            if (l.text.rfind("Showing Ad: ", 0) == 0) shows.push_back({scene->time(), l.text.substr(12)});
            if (l.text.rfind("Loading Ad: ", 0) == 0) loads.push_back(l.text.substr(12));
        });
    }
    AdManager& ads() { return component<AdManager>("/Ads"); }
    // Every unit is followed by a space, the last one too, so expected strings end in a space.
    std::string shownUnits() {
        std::string s;
        for (auto& sh : shows)
            s += sh.unit + " ";
        return s;
    }
    struct Show {
        double at;
        std::string unit;
    };
    std::vector<Show> shows;
    std::vector<std::string> loads;
};

TEST_F(Schedule, WithoutTimedAdsOnlyTheStartShowAtOnceAndFiveSecondsLaterHappens) {
    open(false, 20, 30);
    step();
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(loads, std::vector<std::string>{"mid1"}) << "loaded, then shown at once without waiting";
    EXPECT_EQ(log.texts().back(), "Showing Ad: mid1");
    EXPECT_TRUE(ads().isPlaying());
    EXPECT_GE(ads().dueAt(), 20.0);
    // The bound is 30 s plus a little room for the frame in which the interval was drawn.
    EXPECT_LE(ads().dueAt(), 30.1);
    stepSeconds(5.0);
    ASSERT_EQ(shows.size(), 2u);
    // The start show falls in the first frame, at kFrame, and its repeat 5 s after that.
    EXPECT_NEAR(shows[1].at, 5.0 + kFrame, 0.02);
    EXPECT_EQ(shows[1].unit, "mid1") << "the repeat shows the same unit, with no new load";
    EXPECT_EQ(loads.size(), 1u);
    // Runs past the due time, at most 30.1 s, to prove that it triggers nothing while timed ads
    // are off.
    stepSeconds(60);
    EXPECT_EQ(shows.size(), 2u);
}

// With two units the start show draws mid1 and the repeat plays it again. The first timed show
// still plays mid1 and then draws mid0 for the next one, after which they alternate.
TEST_F(Schedule, TimedShowsComeAnIntervalFromTheClampApartAndPlayTheUnitLoadedAhead) {
    // A lower bound above 5 s puts the repeat before the first timed show, so shows[0] and
    // shows[1] are the start pair.
    open(true, 6, 8);
    // Seven intervals of at most 8 s take 56 s, so 60 s has room for seven timed shows after the
    // start pair.
    stepSeconds(60);
    // The two start shows (at once and 5 s later), then the timed ones.
    ASSERT_GE(shows.size(), 2u + 7u);
    EXPECT_GT(shows[2].at, 6.0);
    EXPECT_LE(shows[2].at, 8.0 + 2 * kFrame);
    for (std::size_t i = 3; i < shows.size(); ++i) {
        double gap = shows[i].at - shows[i - 1].at;
        EXPECT_GT(gap, 6.0) << "show " << i;
        EXPECT_LE(gap, 8.0 + 2 * kFrame) << "show " << i;
    }
    // Each timed show plays the unit loaded at the show before; the units alternate.
    EXPECT_EQ(shownUnits().substr(0, 30), "mid1 mid1 mid1 mid0 mid1 mid0 ");
}

TEST_F(Schedule, AZeroClampShowsInEveryFrameWhileTimedAdsAreOn) {
    open(true, 0, 0);
    // The run ends before the repeat at 5 s, which would otherwise add to the count.
    step(11);
    EXPECT_EQ(shows.size(), 11u) << "the start show in the first frame, a timed one in each later frame";
}

TEST_F(Schedule, EndPlayingStopsTimedShowsAndStartPlayShowsAtOnceWhenTheDueTimeHasPassed) {
    // Equal bounds fix the interval at 1 s.
    open(true, 1, 1);
    step();
    ads().endPlaying();
    EXPECT_FALSE(ads().isPlaying());
    stepSeconds(10);
    EXPECT_EQ(shows.size(), 2u) << "only the start show and its repeat";
    ads().startPlay();
    // The due time passed during the 10 s pause and still stands, so one frame is enough for a
    // show.
    step();
    EXPECT_EQ(shows.size(), 3u);
    EXPECT_TRUE(ads().isPlaying());
}

TEST_F(Schedule, LevelShowsLoadAndShowTheirUnitWhichLaterMidPlayShowsUseUntilTheNextDraw) {
    open(false);
    step();
    ads().showLevelWinInter();
    EXPECT_EQ(loads.back(), "win");
    EXPECT_EQ(shows.back().unit, "win");
    // A mid-play show uses the unit the adapter holds, still win here, and draws afterwards. The
    // start show took mid1, so the rotator gives mid0.
    ads().showMidInterAd();
    EXPECT_EQ(shows.back().unit, "win");
    EXPECT_EQ(loads.back(), "mid0") << "the next mid-play unit is drawn and loaded after the show";
    ads().showLevelLooseInter();
    ads().showLevelStartInter();
    EXPECT_EQ(shownUnits(), "mid1 win win loss start ");
}

TEST_F(Schedule, WithNoMidPlayUnitsTheStartShowsShowNothing) {
    open(true, 0.5, 0.5, "[]");
    // Six seconds cover the start show, its repeat at 5 s and several timed shows, all without a
    // unit.
    stepSeconds(6);
    EXPECT_TRUE(shows.empty());
    EXPECT_TRUE(loads.empty());
    EXPECT_GE(log.count("No mid-play ad units to rotate"), 1);
    // Level units are separate fields, so an empty mid-play list does not affect them.
    ads().showLevelWinInter();
    EXPECT_EQ(shownUnits(), "win ");
}

TEST_F(Schedule, ASecondSchedulerInTheSceneRemovesItsOwnObjectBeforeShowingAnything) {
    // The two schedulers have different units, so the name shown tells which of them was at work.
    load(R"({"objects": [)" + schedulerObject("Ads", R"(["a", "b"])", false, 0, 0) + "," +
         schedulerObject("Extra", R"(["c", "d"])", false, 0, 0) + "]}");
    watch();
    EXPECT_EQ(AdManager::_Instance.get(), &ads());
    step();
    EXPECT_EQ(scene->find("/Extra"), nullptr);
    EXPECT_EQ(shownUnits(), "b ");
}

TEST_F(Schedule, TheNextScenesSchedulerTakesOverFromOneThatLeftWithItsScene) {
    open(false);
    step();
    open(false);
    EXPECT_EQ(AdManager::_Instance.get(), &ads());
    step();
    // Had the old scheduler still counted, the new one would have taken itself for a second and
    // removed its object.
    EXPECT_NE(scene->find("/Ads"), nullptr);
}

// With the desktop's ad service, which takes a moment to initialise when the game starts.
class ScheduleWithService : public Schedule {
protected:
    ScheduleWithService() {
        engine::LocalAdSettings s;
        s.initializeDelay = 0.1;
        s.loadDelay = 0.5;
        s.pacingSeconds = 0.0;
        s.launchGraceSeconds = 0.0;
        context.set<engine::AdService>(std::make_unique<engine::LocalAdService>(s));
    }
};

TEST_F(ScheduleWithService, TheStartShowWaitsForTheServiceToBeInitialisedAndIsRepeatedFiveSecondsLater) {
    open(false, 20, 30);
    // Three frames end before the 0.1 s initialisation does.
    step(3);
    EXPECT_TRUE(shows.empty()) << "nothing is asked of a service that is still initialising";
    EXPECT_TRUE(loads.empty());
    stepSeconds(0.2);
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_NEAR(shows[0].at, 0.1, 2 * kFrame);
    EXPECT_EQ(loads, std::vector<std::string>{"mid1"});
    stepSeconds(5.0);
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_NEAR(shows[1].at - shows[0].at, 5.0, 2 * kFrame);
    std::string lines;
    for (auto& t : log.texts())
        lines += t + "\n";
    EXPECT_EQ(lines.find("NotInitialized"), std::string::npos) << lines;
    // A missing completion line gives npos, the largest position, so that fails here as well.
    EXPECT_LT(lines.find("initialization complete."), lines.find("Loading Ad: mid1")) << lines;

    // The next scene finds the service ready and shows in its first frame.
    load(R"({"objects": [)" + schedulerObject("Ads", R"(["mid0", "mid1"])", false, 20, 30) + "]}");
    // The first scene's sink is still listening, so this scene is loaded without open, which would
    // add a second sink and record the show twice.
    step();
    EXPECT_EQ(shows.size(), 3u);
}

} // namespace
