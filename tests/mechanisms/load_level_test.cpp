/*
 * Checks a menu button that shows an advertisement and loads a scene, with and without an ad
 * adapter in the scene. A recording ad service stands in for the real one and turns each request
 * into a line of text, so the tests can compare both the content and the order of the calls. The
 * scene load is only requested by the button and happens later, when the scene manager's end of
 * frame is run by hand.
 */
#include <optional>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "mechanisms/LoadLevel.h"
#include "platform/ads/AdService.h"
#include "support/SceneFixture.h"

namespace {

// Writes every request it gets as a line: "init <id> <test mode or -> <listener or ->",
// "show <unit>", "load <unit>".
class RecordingAds : public engine::AdService {
public:
    std::string_view serviceName() const override { return "Recording ads"; }
    void initialize(const std::string& gameId, std::optional<bool> testMode,
                    engine::AdInitializationListener* listener) override {
        // A test mode that was not given is written as "-", which keeps it apart from one given as
        // false, written "live". The listener is noted but never called.
        calls.push_back("init " + gameId + " " + (testMode ? (*testMode ? "test" : "live") : "-") + " " +
                        (listener ? "heard" : "-"));
    }
    void load(const std::string& unitId, engine::AdLoadListener*) override {
        calls.push_back("load " + unitId);
    }
    // The listener is dropped, so an advertisement shown here never reports that it has finished.
    void show(const std::string& unitId, const engine::AdShowOptions&, engine::AdShowListener*) override {
        calls.push_back("show " + unitId);
    }
    bool isInitialized() const override { return true; }
    bool isShowing() const override { return false; }
    void tick(double) override {}
    std::vector<std::string> calls;
};

// The adapter's text ends with a comma because the menu object always follows it in the array. The
// scene name is pasted in unescaped, so it must not contain quotes or backslashes.
std::string menuButton(const std::string& sceneName, bool withAdapter) {
    std::string adapter = withAdapter ? R"({"name": "Ads", "components": [{"type": "AdController",
        "_androidGameId": "grip-android", "_testMode": true, "_adUnitId": "Interstitial"}]},)"
                                      : "";
    return R"({"objects": [)" + adapter +
           R"({"name": "Menu", "components": [{"type": "LoadLevel", "loadLevel": ")" + sceneName +
           R"("}]}]})";
}

class LoadLevelTest : public testsupport::SceneFixture {
protected:
    LoadLevelTest() {
        // The service is put in place in the constructor, before a test loads its scene, so
        // requests made during loading are recorded too. The context takes ownership and the
        // fixture keeps a plain pointer.
        ads = static_cast<RecordingAds*>(context.set<engine::AdService>(std::make_unique<RecordingAds>()));
    }
    LoadLevel& button() { return component<LoadLevel>("/Menu"); }
    // Runs the scene manager's end of frame, where a requested load happens.
    void switchScenes() { manager->frame(kFrame, false); }
    RecordingAds* ads = nullptr;
};

TEST_F(LoadLevelTest, InitialisesWithTheAdaptersGameIdAloneThenShowsOneAdAndLoadsTheMenu) {
    load(menuButton("MainScene", true));
    // Loading alone makes two requests: one with the adapter's test mode and a listener, then one
    // with the game id and nothing else.
    EXPECT_EQ(ads->calls,
              (std::vector<std::string>{"init grip-android test heard", "init grip-android - -"}));
    button()._LoadLevel();
    EXPECT_EQ(ads->calls.back(), "show Interstitial");
    // Two initialisations and one show make three, so the press asked for no separate ad load.
    EXPECT_EQ(ads->calls.size(), 3u);
    EXPECT_TRUE(manager->loadPending()) << "the load does not wait for the advertisement";
    switchScenes();
    ASSERT_NE(manager->current(), nullptr);
    EXPECT_EQ(manager->current()->name(), "MainScene");
}

TEST_F(LoadLevelTest, WithoutAnAdapterItSaysSoAndLoadsAnyway) {
    load(menuButton("MainScene", false));
    EXPECT_TRUE(ads->calls.empty());
    button()._LoadLevel();
    EXPECT_TRUE(ads->calls.empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("without an advertisement"), std::string::npos);
    switchScenes();
    ASSERT_NE(manager->current(), nullptr);
    EXPECT_EQ(manager->current()->name(), "MainScene");
}

TEST_F(LoadLevelTest, ASceneThatIsNotThereIsReportedAndTheGameStays) {
    for (std::string name : {"NoSuchScene", "../etc/passwd"}) {
        log.clear();
        load(menuButton(name, true));
        button()._LoadLevel();
        switchScenes();
        // No scene has become current through the manager, so the failed request left nothing half
        // switched.
        EXPECT_EQ(manager->current(), nullptr) << name;
        bool named = false;
        for (auto& l : log.lines())
            named |= l.level == engine::Log::Level::Error && l.text.find(name) != std::string::npos;
        // Other log lines are allowed; one error that contains the requested name is enough.
        EXPECT_TRUE(named) << name;
    }
}

} // namespace
