/*
 * Runs the ad adapter in a small scene against the local ad service and compares the log with the
 * exact lines expected. The fixture puts a service with short, fixed delays into the context
 * before a scene is loaded, because the adapter initialises at creation. A test then loads its
 * scene, steps game time past the delays and reads the log. Tests that need another service, or
 * none, change the context before loading.
 */
#include <functional>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "platform/ads/LocalAdService.h"
#include "platform/ui/Button.h"
#include "support/SceneFixture.h"

namespace {

using engine::AdLoadError;
using engine::AdShowError;
using engine::LocalAdService;
using engine::LocalAdSettings;

// adsBlock is raw JSON placed ahead of the objects; when it is empty the "ads" key is left out.
std::string adScene(const std::string& gameId = "grip-android", const std::string& unit = "Interstitial",
                    const std::string& adsBlock = "") {
    std::string scene = "{";
    if (!adsBlock.empty()) scene += R"("ads": )" + adsBlock + ",";
    return scene +
           R"("objects": [{"name": "Ads", "components": [{"type": "AdController", "_androidGameId": ")" +
           gameId + R"(", "_testMode": true, "_adUnitId": ")" + unit + R"("}]}]})";
}

class AdControllerTest : public testsupport::SceneFixture {
protected:
    AdControllerTest() {
        LocalAdSettings s;
        // The tests step just past these delays: 0.2 s for the 0.1 s initialisation and 0.6 s for
        // the 0.5 s load.
        s.initializeDelay = 0.1;
        s.loadDelay = 0.5;
        s.showSeconds = 1.0;
        // Zero pacing and launch grace keep a show from being refused for its timing, except in
        // the case that sets pacing itself.
        s.pacingSeconds = 0.0;
        s.launchGraceSeconds = 0.0;
        // The context owns the service and ads only borrows it, so replacing the service means
        // assigning ads again.
        ads =
            static_cast<LocalAdService*>(context.set<engine::AdService>(std::make_unique<LocalAdService>(s)));
    }

    AdController& adapter() { return component<AdController>("/Ads"); }

    // Loads the adapter's scene and lets the service finish initialising; the log starts empty.
    void ready(const std::string& json = adScene()) {
        load(json);
        stepSeconds(0.2);
        log.clear();
    }

    LocalAdService* ads = nullptr;
};

TEST_F(AdControllerTest, InitialisesTheServiceWithTheScenesGameIdAndLogsTheOutcome) {
    load(adScene());
    // No frame has been stepped yet: the adapter registers itself while the scene loads.
    EXPECT_EQ(AdController::instance.get(), &adapter());
    stepSeconds(0.2);
    EXPECT_TRUE(ads->isInitialized());
    EXPECT_TRUE(ads->testMode());
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Local ad service initialization complete."});
}

TEST_F(AdControllerTest, AFailedInitialisationNamesTheServiceTheErrorAndTheMessage) {
    struct Case {
        const char* name;
        std::string serviceGameId; // what the service accepts; empty accepts any
        std::string sceneGameId;
        std::string adsBlock; // the scene's settings of the local service
        std::string line;
    } cases[] = {
        {"empty game id", "", "", "",
         "Local ad service initialization failed: InvalidArgument - Game id is empty"},
        {"game id of another account", "grip-android", "grip-ios", "",
         "Local ad service initialization failed: InvalidArgument - Unknown game id grip-ios"},
        // The scene's block applies before the adapter initialises at creation.
        {"game id the scene's ads block does not know", "", "grip-ios", R"({"gameId": "grip-android"})",
         "Local ad service initialization failed: InvalidArgument - Unknown game id grip-ios"},
    };
    // Each case gets a fresh service, so neither an initialised state nor a game id is carried
    // over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings are copied out before the service they come from is replaced.
        LocalAdSettings s = ads->settings();
        s.gameId = c.serviceGameId;
        ads =
            static_cast<LocalAdService*>(context.set<engine::AdService>(std::make_unique<LocalAdService>(s)));
        log.clear();
        // In the third case the service accepts any id when built, so the refusal of grip-ios can
        // only come from the scene's block.
        load(adScene(c.sceneGameId, "Interstitial", c.adsBlock));
        stepSeconds(0.2);
        EXPECT_FALSE(ads->isInitialized());
        EXPECT_EQ(log.texts(), std::vector<std::string>{c.line});
    }
}

// Every outcome of the local service for a load of the current unit followed, once the load has
// had its time, by a show of it.
TEST_F(AdControllerTest, EachOutcomeOfALoadAndAShowWritesItsExactLine) {
    struct Case {
        const char* name;
        // Runs on the initialised service just before the adapter asks for its load.
        std::function<void(LocalAdService&)> arrange;
        std::vector<std::string> lines;
        // Whether an ad is on screen two frames after the show was asked for.
        bool shows;
    } cases[] = {
        {"filled and shown",
         [](LocalAdService&) {},
         {"Loading Ad: Interstitial", "Showing Ad: Interstitial"},
         true},
        {"no fill",
         [](LocalAdService& a) {
             // The other settings are kept; a fill rate of 0 alone makes the load end in NoFill.
             LocalAdSettings s = a.settings();
             s.fillRate = 0.0;
             a.reconfigure(s);
         },
         {"Loading Ad: Interstitial",
          "Error loading Ad Unit: Interstitial - NoFill - No ad to show for Interstitial",
          "Showing Ad: Interstitial",
          "Error showing Ad Unit Interstitial: NotReady - Ad unit Interstitial is not loaded"},
         false},
        {"load failure",
         [](LocalAdService& a) { a.failNextLoad(AdLoadError::Timeout, "Request timed out"); },
         {"Loading Ad: Interstitial", "Error loading Ad Unit: Interstitial - Timeout - Request timed out",
          "Showing Ad: Interstitial",
          "Error showing Ad Unit Interstitial: NotReady - Ad unit Interstitial is not loaded"},
         false},
        {"show failure",
         [](LocalAdService& a) { a.failNextShow(AdShowError::VideoPlayerError, "The player stopped"); },
         {"Loading Ad: Interstitial", "Showing Ad: Interstitial",
          "Error showing Ad Unit Interstitial: VideoPlayerError - The player stopped"},
         false},
        {"too soon after the last show",
         [](LocalAdService& a) {
             // Spends one show directly on the service, with a null listener so that the log holds
             // the adapter's lines alone. The adapter's own show follows 0.6 s later, which leaves
             // 30.0 - 0.6 = 29.4 s of the pacing.
             a.setPacing(30.0, 0.0);
             a.load("Interstitial", nullptr);
             a.tick(0.6);
             a.show("Interstitial", nullptr);
             a.click();
             a.tick(0.0);
         },
         {"Loading Ad: Interstitial", "Showing Ad: Interstitial",
          "Error showing Ad Unit Interstitial: TooSoon - At most one interstitial per 30.0 s; next in 29.4 "
          "s"},
         false},
    };
    // Copied once before the loop, since cases change the fill rate or pacing of their own service
    // and the next one must start from the fixture's values.
    const LocalAdSettings base = ads->settings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads = static_cast<LocalAdService*>(
            context.set<engine::AdService>(std::make_unique<LocalAdService>(base)));
        ready();
        c.arrange(*ads);
        adapter().LoadAd();
        // Longer than the 0.5 s load, so the load's outcome is logged before the show is asked
        // for; a shorter step would turn the filled case into NotReady.
        stepSeconds(0.6);
        adapter().ShowAdInterAd();
        // Two frames bring the show's outcome, yet end well within the 1.0 s a show lasts, so a
        // filled ad is still on screen.
        step(2);
        EXPECT_EQ(log.texts(), c.lines);
        EXPECT_EQ(ads->isShowing(), c.shows);
    }
}

TEST_F(AdControllerTest, AShowRightAfterALoadIsAskedAtOnceWithTheSameUnit) {
    ready();
    adapter().LoadAd();
    adapter().ShowAdInterAd();
    // Compared before any frame is stepped: both lines are written by the calls themselves, and
    // the outcomes come later.
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"Loading Ad: Interstitial", "Showing Ad: Interstitial"}));
    // One frame is far less than the 0.5 s load, so the service refuses the show as NotReady.
    step();
    EXPECT_TRUE(
        log.contains("Error showing Ad Unit Interstitial: NotReady - Ad unit Interstitial is not loaded"));
    // The load goes on and fills; the adapter keeps no state, so a later show plays it.
    stepSeconds(0.6);
    adapter().ShowAdInterAd();
    step();
    EXPECT_TRUE(ads->isShowing());
}

TEST_F(AdControllerTest, TheUnitSetInTheSceneOrByTheSetterIsUsedUnchanged) {
    ready(R"({"objects": [{"name": "Ads", "components": [{"type": "AdController", "_androidGameId": "g"}]},
      {"name": "Hook", "components": [{"type": "Button", "onClick": [
        {"target": "/Ads", "type": "AdController", "method": "setMidInterAdUnitId", "arg": "Level_Win"},
        {"target": "/Ads", "type": "AdController", "method": "LoadAd"}]}]}]})");
    adapter().ShowAdInterAd(); // no unit yet: passed on empty, the service refuses it
    step();
    // The bindings run in list order, so the unit is set before LoadAd reads it.
    component<engine::Button>("/Hook").onClick.fire();
    EXPECT_EQ(adapter()._adUnitId, "Level_Win");
    // No frame follows the click, so the list ends with the load's request and holds no outcome
    // for it.
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{
                  "Showing Ad: ", "Error showing Ad Unit : InvalidArgument - Ad unit id is empty",
                  "Loading Ad: Level_Win"}));
}

TEST_F(AdControllerTest, TheFirstAdapterStaysRegisteredAndASecondOneStillInitialises) {
    load(R"({"objects": [{"name": "Ads", "components": [{"type": "AdController", "_androidGameId": "g"}]},
                         {"name": "More", "components": [{"type": "AdController", "_androidGameId": "g"}]}]})");
    EXPECT_EQ(AdController::instance.get(), &adapter());
    stepSeconds(0.2);
    // Each adapter gets its own completion line, although the handle names just the first.
    EXPECT_EQ(log.count("Local ad service initialization complete."), 2);
}

TEST_F(AdControllerTest, TheHandleIsEmptyOnceItsSceneIsGoneAndTheNextScenesAdapterTakesIt) {
    ready();
    adapter().LoadAd();
    // Neither outcome has arrived when the scene goes: no frame is stepped in between.
    adapter().ShowAdInterAd();
    makeScene("Empty"); // the adapter's scene goes with its outcomes still on their way
    EXPECT_FALSE(AdController::instance);
    log.clear();
    step(60);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.texts().empty()) << log.texts().front();
    load(adScene());
    EXPECT_EQ(AdController::instance.get(), &adapter());
}

TEST_F(AdControllerTest, WithoutAnAdServiceTheLinesAreStillWrittenAndNothingBreaks) {
    // Must come before the scene is loaded, so that the adapter already finds no service when it
    // initialises.
    context.reset<engine::AdService>();
    ready();
    adapter().LoadAd();
    adapter().ShowAdInterAd();
    step(60);
    // The request lines come from the adapter and the outcomes from the service, so without one
    // the list stops at the requests.
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"Loading Ad: Interstitial", "Showing Ad: Interstitial"}));
}

} // namespace
