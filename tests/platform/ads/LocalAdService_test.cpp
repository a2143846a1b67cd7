/*
 * Drives the local ad service through simulated time and compares the outcomes its listeners
 * receive with expected lines of text. Requests go straight to the service, while the fixture
 * advances it in small ticks and marks when a tick is running, so the recorder can tell whether a
 * callback came from inside one. A table of short scripts covers the usual load, show and click
 * sequences; separate tests cover start-up, pacing, seeded fill, scripted failures and listener
 * lifetime. The last tests check the printed names of the codes and the reading of settings from
 * JSON.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/LocalAdService.h"

namespace engine {
namespace {

// Writes every outcome as one line, and notes whether it arrived inside tick() on this thread.
class AdOutcomes : public AdInitializationListener, public AdLoadListener, public AdShowListener {
public:
    std::vector<std::string> lines;
    bool inTick = false;
    bool outsideTick = false;
    bool otherThread = false;
    // Taken when the recorder is built, so the recorder must be created on the thread that later
    // calls tick.
    std::thread::id thread = std::this_thread::get_id();

    void onInitializationComplete() override { note("init complete"); }
    void onInitializationFailed(AdInitializationError e, const std::string&) override {
        note(std::string("init failed ") + std::string(toString(e)));
    }
    void onAdLoaded(const std::string& unit) override { note("loaded " + unit); }
    void onAdFailedToLoad(const std::string& unit, AdLoadError e, const std::string&) override {
        note("load failed " + unit + " " + std::string(toString(e)));
    }
    void onShowFailure(const std::string& unit, AdShowError e, const std::string&) override {
        note("show failed " + unit + " " + std::string(toString(e)));
    }
    void onShowStart(const std::string& unit) override { note("started " + unit); }
    void onShowClick(const std::string& unit) override { note("clicked " + unit); }
    void onShowComplete(const std::string& unit, AdShowCompletionState s) override {
        note("completed " + unit + " " + std::string(toString(s)));
    }

private:
    // Both flags are sticky: one outcome at the wrong time or on the wrong thread keeps them set,
    // and clearing the lines does not reset them.
    void note(std::string line) {
        outsideTick = outsideTick || !inTick;
        otherThread = otherThread || std::this_thread::get_id() != thread;
        lines.push_back(std::move(line));
    }
};

// Every load is filled and no show is refused for pacing, so a test only changes the value it is
// about. At the default step of 0.05 s, start-up takes about 2 ticks, a load about 10 and a show
// about 40.
LocalAdSettings quickSettings() {
    LocalAdSettings s;
    s.initializeDelay = 0.1;
    s.loadDelay = 0.5;
    s.showSeconds = 2.0;
    s.fillRate = 1.0;
    s.pacingSeconds = 0.0;
    s.launchGraceSeconds = 0.0;
    return s;
}

class LocalAdServiceTest : public ::testing::Test {
protected:
    // Replaces the fixture's service, so anything done to the earlier one is lost; call it before
    // initialize or any request.
    void make(LocalAdSettings s) { service = std::make_unique<LocalAdService>(s); }
    // The step count is rounded, not truncated, because a quotient such as 0.15 / 0.05 can land
    // just under 3 in floating point and would lose a tick.
    void run(double seconds, double dt = 0.05) {
        for (long i = std::lround(seconds / dt); i > 0; --i) {
            rec.inTick = true;
            service->tick(dt);
            rec.inTick = false;
        }
    }
    // 0.2 s is longer than the 0.1 s start-up. The lines are then cleared so that expectations
    // need not begin with "init complete".
    void ready() {
        service->initialize("game-1", true, &rec);
        run(0.2);
        rec.lines.clear();
    }
    std::unique_ptr<LocalAdService> service = std::make_unique<LocalAdService>(quickSettings());
    AdOutcomes rec;
};

// Script steps: "load U", "show U", "click", "wait S".
struct TableCase {
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    double fillRate;
    std::vector<std::string> script;
    std::vector<std::string> expected;
};

// Combines the fixture's helpers with the table parameter; each row runs as its own test with a
// fresh service and recorder.
class AdServiceTable : public LocalAdServiceTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(AdServiceTable, DeliversTheOutcomesInOrder) {
    auto s = quickSettings();
    s.fillRate = GetParam().fillRate;
    make(s);
    ready();
    for (const auto& step : GetParam().script) {
        std::istringstream in(step);
        // A step without an argument leaves arg empty, which is how the row for the empty unit
        // passes "" to load and show.
        std::string verb, arg;
        in >> verb >> arg;
        if (verb == "load") service->load(arg, &rec);
        if (verb == "show") service->show(arg, &rec);
        if (verb == "click") service->click();
        if (verb == "wait") run(std::stod(arg));
    }
    // Outcomes wait for a tick, so one more is needed to deliver the answer to a script's last
    // request.
    run(0.05);
    EXPECT_EQ(rec.lines, GetParam().expected);
    EXPECT_FALSE(rec.outsideTick) << "an outcome was delivered outside tick()";
    EXPECT_FALSE(rec.otherThread);
}

// The waits are chosen just past the delays: 0.6 s for the 0.5 s load and 2.1 s for the 2 s show.
// In ShowBeforeLoadFinishes the refusal comes first, at the next tick, and the load still
// completes later. The empty unit leaves two spaces in its expected lines.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, AdServiceTable,
    ::testing::Values(TableCase{"LoadThenShowCompletes",
                                1.0,
                                {"load A", "wait 0.6", "show A", "wait 2.1"},
                                {"loaded A", "started A", "completed A Completed"}},
                      TableCase{"NoFill",
                                0.0,
                                {"load A", "wait 0.6", "show A"},
                                {"load failed A NoFill", "show failed A NotReady"}},
                      TableCase{"ShowBeforeLoadFinishes",
                                1.0,
                                {"load A", "show A", "wait 0.6"},
                                {"show failed A NotReady", "loaded A"}},
                      TableCase{"ShowNeverLoaded", 1.0, {"show B"}, {"show failed B NotReady"}},
                      TableCase{"ShowWhileShowing",
                                1.0,
                                {"load A", "load B", "wait 0.6", "show A", "show B", "wait 2.1"},
                                {"loaded A", "loaded B", "started A", "show failed B AlreadyShowing",
                                 "completed A Completed"}},
                      TableCase{"ALoadedAdIsGoodForOneShow",
                                1.0,
                                {"load A", "wait 0.6", "show A", "wait 2.1", "show A"},
                                {"loaded A", "started A", "completed A Completed", "show failed A NotReady"}},
                      TableCase{"ClickClosesAsSkipped",
                                1.0,
                                {"load A", "wait 0.6", "show A", "wait 0.5", "click"},
                                {"loaded A", "started A", "clicked A", "completed A Skipped"}},
                      TableCase{"EmptyUnitIsInvalid",
                                1.0,
                                {"load", "show"},
                                {"load failed  InvalidArgument", "show failed  InvalidArgument"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A load asked for during start-up waits for it, while a show is refused at once with
// NotInitialized. That refusal is still held back until the next tick, so the list is empty right
// after the three calls.
TEST_F(LocalAdServiceTest, OutcomesArriveOnlyInTickNeverInsideTheRequest) {
    service->initialize("game-1", true, &rec);
    service->load("A", &rec);
    service->show("A", &rec);
    EXPECT_TRUE(rec.lines.empty());
    run(0.05);
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"show failed A NotInitialized"}));
    // Long enough for the 0.1 s start-up and the 0.5 s load, whichever way the two delays are
    // added up.
    run(1.0);
    EXPECT_EQ(rec.lines,
              (std::vector<std::string>{"show failed A NotInitialized", "init complete", "loaded A"}));
    EXPECT_FALSE(rec.outsideTick);
}

// Unlike a load made while start-up is running, this one has nothing to wait for and fails on the
// first tick.
TEST_F(LocalAdServiceTest, LoadWithoutInitializeFails) {
    service->load("A", &rec);
    run(0.05);
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"load failed A InitializeFailed"}));
}

TEST_F(LocalAdServiceTest, ConfiguredGameIdAndUnitsAreTheOnlyOnesAccepted) {
    auto s = quickSettings();
    s.gameId = "12345";
    s.units = {"Interstitial_A"};
    make(s);
    service->initialize("999", true, &rec);
    run(0.2);
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"init failed InvalidArgument"}));
    EXPECT_FALSE(service->isInitialized());
    // A refused game id must not block a second attempt on the same service with the right one.
    rec.lines.clear();
    service->initialize("12345", true, &rec);
    run(0.2);
    service->load("Other", &rec);
    service->load("Interstitial_A", &rec);
    run(0.6);
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"init complete", "load failed Other InvalidArgument",
                                                   "loaded Interstitial_A"}));
}

// The configured mode must be visible as soon as initialize returns, before start-up has finished.
TEST_F(LocalAdServiceTest, InitializeWithoutTestModeUsesTheConfiguredOne) {
    auto s = quickSettings();
    s.testMode = false;
    make(s);
    service->initialize("g");
    EXPECT_FALSE(service->testMode());
    run(0.2);
    EXPECT_TRUE(service->isInitialized());
}

// Two services with the same seed must give the same 40 outcomes in the same order, which is what
// makes a fill rate below 1 repeatable in tests.
TEST_F(LocalAdServiceTest, FillRateUsesSeededDraws) {
    auto outcomes = [](std::uint64_t seed) {
        auto s = quickSettings();
        s.fillRate = 0.5;
        s.seed = seed;
        LocalAdService service(s);
        AdOutcomes rec;
        service.initialize("g", true, nullptr);
        for (int i = 0; i < 40; ++i)
            service.load(std::string("U").append(std::to_string(i)), &rec);
        // The flag is set by hand because this tick does not go through run. One 1 s tick covers
        // start-up and all the loads.
        rec.inTick = true;
        service.tick(1.0);
        int filled = 0;
        // Searching backwards from position 0 can only match at the start, so "load failed" lines
        // are not counted.
        for (const auto& l : rec.lines)
            filled += l.rfind("loaded", 0) == 0;
        return std::make_pair(rec.lines, filled);
    };
    auto [first, filled] = outcomes(7);
    EXPECT_EQ(first, outcomes(7).first);
    // A rate of 0.5 gives about 20 fills in 40 loads; the wide limits only rule out a rate that is
    // ignored or far off.
    EXPECT_GT(filled, 5);
    EXPECT_LT(filled, 35);
}

// The launch grace and the gap between shows are separate limits with the same error code. A
// refusal for either keeps the ad loaded, so the later attempt needs no new load.
TEST_F(LocalAdServiceTest, PacingRefusesEarlyShowsWithItsOwnCode) {
    auto s = quickSettings();
    s.launchGraceSeconds = 5.0;
    s.pacingSeconds = 10.0;
    make(s);
    ready();
    service->load("A", &rec);
    run(1.0);
    service->show("A", &rec); // still inside the launch grace
    // The clock stood at about 1.2 s, including the 0.2 s from ready, and now reaches about 5.2 s,
    // just past the 5 s grace.
    run(4.0);
    service->show("A", &rec); // grace over, A still loaded
    run(2.1);
    service->load("A", &rec);
    run(1.0);
    service->show("A", &rec); // 3.1 s after the last show started
    // The gap counts from the start of the last show. Counted from its end, only about 8 s would
    // have passed and this show would be refused too.
    run(7.0);
    service->show("A", &rec); // 10.1 s after it
    run(0.05);
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"loaded A", "show failed A TooSoon", "started A",
                                                   "completed A Completed", "loaded A",
                                                   "show failed A TooSoon", "started A"}));
}

// The service counts as showing as soon as show returns, before the start outcome is delivered.
// The handler must hear each change once, not once per tick.
TEST_F(LocalAdServiceTest, ShowingCoversTheGameUntilTheCountdownEnds) {
    std::vector<bool> told;
    service->setShowingHandler([&](bool on) { told.push_back(on); });
    ready();
    service->load("A", &rec);
    run(0.6);
    service->show("A", &rec);
    EXPECT_TRUE(service->isShowing());
    run(1.9);
    EXPECT_TRUE(service->isShowing());
    // Brings the total to 2.05 s, just past the 2 s countdown that 1.9 s had not yet reached.
    run(0.15);
    EXPECT_FALSE(service->isShowing());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

// A scripted failure applies to one request only: the second load of the same unit succeeds
// without any reset.
TEST_F(LocalAdServiceTest, ScriptedFailuresReachTheListener) {
    ready();
    service->failNextLoad(AdLoadError::Timeout, "slow");
    service->load("A", &rec);
    run(0.6);
    service->load("A", &rec);
    run(0.6);
    service->failNextShow(AdShowError::NoConnection, "offline");
    service->show("A", &rec);
    run(0.05);
    EXPECT_EQ(rec.lines,
              (std::vector<std::string>{"load failed A Timeout", "loaded A", "show failed A NoConnection"}));
    EXPECT_TRUE(service->isLoaded("A")) << "a failed show keeps the loaded ad";
}

// The service is left with the address of a destroyed listener and must not call it. The load
// itself still counts, so A ends up ready even though nobody was told.
TEST_F(LocalAdServiceTest, AListenerGoneBeforeItsOutcomeIsSkipped) {
    ready();
    auto gone = std::make_unique<AdOutcomes>();
    service->load("A", gone.get());
    service->load("B", &rec);
    gone.reset();
    run(0.6);
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"loaded B"}));
    EXPECT_TRUE(service->isLoaded("A"));
}

// The listener asks again from inside its own failure callback. If the new request were answered
// in the same tick, each failure would cause another and the tick would not end.
TEST_F(LocalAdServiceTest, AListenerThatAsksAgainIsAnsweredNextFrame) {
    struct Retry : AdLoadListener {
        LocalAdService* service;
        int failures = 0;
        void onAdLoaded(const std::string&) override {}
        void onAdFailedToLoad(const std::string& unit, AdLoadError, const std::string&) override {
            ++failures;
            service->load(unit, this);
        }
    } retry;
    retry.service = service.get();
    service->load("A", &retry); // not initialised: fails at once, again and again
    // Called directly rather than through run, so that exactly one failure can be counted per
    // tick.
    service->tick(0.05);
    EXPECT_EQ(retry.failures, 1);
    service->tick(0.05);
    EXPECT_EQ(retry.failures, 2);
}

// Streaming a code must print its name, not its number, for all four enums.
TEST(AdErrorNames, PrintByName) {
    std::ostringstream out;
    out << AdLoadError::NoFill << " " << AdShowError::NotReady << " " << AdShowError::TooSoon << " "
        << AdInitializationError::InvalidArgument << " " << AdShowCompletionState::Skipped;
    EXPECT_EQ(out.str(), "NoFill NotReady TooSoon InvalidArgument Skipped");
}

// The log lines print every code by its own name; a number outside the codes reads as Unknown.
TEST(AdErrorNames, EveryCodeHasItsOwnNameAndNoOtherDoes) {
    // Each pair keeps only views, so toString must return text that outlives the call. The casts
    // of 9, -1 and 42 supply numbers outside the codes.
    const std::pair<std::string_view, std::string_view> names[] = {
        {toString(AdInitializationError::Unknown), "Unknown"},
        {toString(AdInitializationError::InternalError), "InternalError"},
        {toString(AdInitializationError::InvalidArgument), "InvalidArgument"},
        {toString(AdInitializationError::AdBlockerDetected), "AdBlockerDetected"},
        {toString(static_cast<AdInitializationError>(9)), "Unknown"},
        {toString(AdLoadError::Unknown), "Unknown"},
        {toString(AdLoadError::InitializeFailed), "InitializeFailed"},
        {toString(AdLoadError::Internal), "Internal"},
        {toString(AdLoadError::InvalidArgument), "InvalidArgument"},
        {toString(AdLoadError::NoFill), "NoFill"},
        {toString(AdLoadError::Timeout), "Timeout"},
        {toString(static_cast<AdLoadError>(-1)), "Unknown"},
        {toString(AdShowError::NotInitialized), "NotInitialized"},
        {toString(AdShowError::NotReady), "NotReady"},
        {toString(AdShowError::VideoPlayerError), "VideoPlayerError"},
        {toString(AdShowError::InvalidArgument), "InvalidArgument"},
        {toString(AdShowError::NoConnection), "NoConnection"},
        {toString(AdShowError::AlreadyShowing), "AlreadyShowing"},
        {toString(AdShowError::Internal), "Internal"},
        {toString(AdShowError::Timeout), "Timeout"},
        {toString(AdShowError::TooSoon), "TooSoon"},
        {toString(static_cast<AdShowError>(42)), "Unknown"},
        {toString(AdShowCompletionState::Skipped), "Skipped"},
        {toString(AdShowCompletionState::Completed), "Completed"},
        {toString(AdShowCompletionState::Unknown), "Unknown"},
    };
    for (const auto& [name, expected] : names)
        EXPECT_EQ(name, expected);
}

// One bad key must not spoil the rest. The two problems are the negative pacing, which falls back
// to its default, and the unknown "colour"; the valid values around them are still taken.
TEST(LocalAdSettingsTest, ReadsKeysAndReportsBadValues) {
    std::vector<std::string> problems;
    auto s = LocalAdSettings::fromJson(
        nlohmann::json::parse(R"({"gameId":"42","units":["a","b"],"fillRate":0.25,"loadDelay":1.5,
                                   "pacingSeconds":-1,"seed":9,"colour":1})"),
        problems);
    EXPECT_EQ(s.gameId, "42");
    EXPECT_EQ(s.units, (std::vector<std::string>{"a", "b"}));
    EXPECT_DOUBLE_EQ(s.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(s.loadDelay, 1.5);
    EXPECT_DOUBLE_EQ(s.pacingSeconds, LocalAdSettings{}.pacingSeconds);
    EXPECT_EQ(s.seed, 9u);
    EXPECT_EQ(problems.size(), 2u);
}

} // namespace
} // namespace engine
