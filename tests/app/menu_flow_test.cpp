// The menu scene as a player meets it, run headless from a script: choosing a chapter, playing
// it, finishing it and coming back with the progress shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/Runner.h"
#include "support/ChapterRoutes.h"
#include "support/LevelRun.h"
#include "support/TempFolder.h"

namespace {

class MenuFlow : public ::testing::Test {
protected:
    // Runs the menu with stored progress 2 (the intro already seen) for the given frames of the
    // script and returns the state at the end.
    nlohmann::json run(const std::string& name, long frames, const std::string& script) {
        return run(name, frames, script, {{"TotalPassChapter", 2}, {"introSeen", 1}});
    }
    nlohmann::json run(const std::string& name, long frames, const std::string& script,
                       std::vector<std::pair<std::string, int>> prefs) {
        std::ofstream(dir_ / (name + ".json")) << script;
        app::RunOptions o;
        o.headless = true;
        o.scene = "MainScene";
        o.frames = frames;
        o.prefsPath = (dir_ / (name + "-prefs.json")).string();
        o.dumpStatePath = (dir_ / (name + "-state.json")).string();
        o.scriptPath = (dir_ / (name + ".json")).string();
        o.setPrefs = std::move(prefs);
        testing::internal::CaptureStderr();
        EXPECT_EQ(app::run(o), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        std::ifstream in(o.dumpStatePath);
        return nlohmann::json::parse(in);
    }
    static const nlohmann::json& find(const nlohmann::json& d, const std::string& path) {
        for (auto& o : d["objects"])
            if (o["path"] == path) return o;
        throw std::runtime_error("no " + path + " in the dump");
    }
    static const nlohmann::json& fields(const nlohmann::json& d, const std::string& path,
                                        const std::string& type) {
        for (auto& c : find(d, path)["components"])
            if (c["type"] == type) return c["fields"];
        throw std::runtime_error("no " + type + " on " + path);
    }
    testsupport::TempFolder dir_;
};

// Chapters screen, the item labelled 3, then Play (each press pulses before it acts).
const char* kChooseAndPlay = R"(
  {"frame": 5, "press": "/Canvas/Home/Chapters"},
  {"frame": 60, "press": "/Canvas/ChapterScreen/Item2"},
  {"frame": 90, "press": "/Canvas/ChapterScreen/Play"})";

TEST_F(MenuFlow, TheThirdChapterItemThenPlayStartsChapterTwo) {
    auto d = run("choose", 150, std::string("[") + kChooseAndPlay + "]");
    EXPECT_EQ(d["scene"], "MC_maps");
    EXPECT_EQ(d["settings"]["chapter"], 2);
    EXPECT_EQ(find(d, "/GameManager")["components"][0]["fields"]["index"], 2);
}

TEST_F(MenuFlow, FinishingChapterTwoAndGoingBackOpensTheItemLabelledFour) {
    auto d = run("finish", 300, std::string("[") + kChooseAndPlay + R"(,
      {"frame": 150, "call": "/GameManager", "type": "GameManager", "method": "ShowLevelComplete"},
      {"frame": 190, "press": "/Canvas/LevelComplete/Continue"},
      {"frame": 230, "call": "/GameManager", "type": "GameManager", "method": "MainMenu"}])");
    EXPECT_EQ(d["scene"], "MainScene");
    EXPECT_EQ(d["settings"]["TotalPassChapter"], 3);
    EXPECT_EQ(d["settings"]["chapter"], 3);
    EXPECT_EQ(find(d, "/Canvas/ChapterScreen/Item3/lock")["activeSelf"], false);
    EXPECT_EQ(find(d, "/Canvas/ChapterScreen/Item3/txtChapterNo")["components"][1]["fields"]["text"], "4");
}

// A new player's first chapter, from the menu and back, with a player's inputs only. The menu's
// inputs count the run's frames; the chapters', the frames or the clock of the scene they are in
// ("scene": 2 is the play level that Play loads), so an advertisement on the way only delays them.
TEST_F(MenuFlow, ANewPlayerFinishesTheFirstChapterFromTheMenuAndFindsTheSecondOpen) {
    const std::string completed = (dir_ / "completed.json").string();
    const testsupport::Route chapterZero = testsupport::chapterZeroRoute();
    // Before the frame after the route, as its bot sees the completion panel.
    const double end = (chapterZero.frame() + 0.5) / 60.0;
    nlohmann::json script = nlohmann::json::parse(R"([
      {"frame": 5, "touch": {"id": 0, "phase": "down", "pos": [960, 540]}},
      {"frame": 440, "touch": {"id": 0, "phase": "up", "pos": [960, 540]}},
      {"frame": 450, "press": "/Canvas/Intro"},
      {"frame": 500, "press": "/Canvas/Home/Chapters"},
      {"frame": 560, "press": "/Canvas/ChapterScreen/Item0"},
      {"frame": 620, "press": "/Canvas/ChapterScreen/Play"},
      {"scene": 3, "frame": 60, "press": "/Canvas/Pause/PauseButton"},
      {"scene": 3, "frame": 100, "press": "/Canvas/Pause/Panel/Menu"},
      {"scene": 4, "frame": 30, "press": "/Canvas/Home/Chapters"}
    ])");
    for (auto& action : chapterZero.inScene(2))
        script.push_back(action);
    script.push_back({{"scene", 2}, {"at", end}, {"dump", completed}});
    script.push_back({{"scene", 2}, {"at", end}, {"press", "/Canvas/LevelComplete/Continue"}});
    // The menu, the chapter and the way back, with time for an advertisement at each load.
    const long frames = 700 + chapterZero.frame() + 3 * 200 + 300;
    auto d = run("first", frames, script.dump(), {});

    std::ifstream in(completed);
    const auto atCompletion = nlohmann::json::parse(in);
    EXPECT_EQ(atCompletion["scene"], "MC_maps");
    EXPECT_EQ(find(atCompletion, "/GameManager")["components"][0]["fields"]["index"], 0);
    EXPECT_EQ(fields(atCompletion, "/Canvas/LevelComplete", "CanvasGroup")["alpha"], 1.0)
        << "chapter 0 played from the menu ends as its bot's run does";
    EXPECT_EQ(atCompletion["settings"]["introSeen"], 1) << "the intro was shown";

    EXPECT_EQ(d["scene"], "MainScene");
    EXPECT_EQ(d["settings"]["chapter"], 1);
    EXPECT_EQ(d["settings"]["TotalPassChapter"], 1);
    EXPECT_EQ(find(d, "/Canvas/Intro")["activeSelf"], false) << "no intro the second time";
    EXPECT_EQ(find(d, "/Canvas/ChapterScreen/Item1/txtChapterNo")["components"][1]["fields"]["text"], "2");
    EXPECT_EQ(find(d, "/Canvas/ChapterScreen/Item1/lock")["activeSelf"], false)
        << "the item labelled 2 is open";
    EXPECT_EQ(find(d, "/Canvas/ChapterScreen/Item2/lock")["activeSelf"], true);
}

// Each button of the end panels asks for the panel's interstitial on its way to the next scene.
struct EndButton {
    const char* name;
    const char* show; // the panel's operation
    const char* button;
    const char* unit;
    const char* scene;
    int chapter; // stored afterwards, from chapter 1
};

class EndPanelButton : public testsupport::LevelRun, public ::testing::WithParamInterface<EndButton> {};

TEST_P(EndPanelButton, ShowsThePanelsInterstitialAndGoesOn) {
    const EndButton& c = GetParam();
    nlohmann::json script = {
        {{"frame", 20}, {"call", "/GameManager"}, {"type", "GameManager"}, {"method", c.show}},
        {{"frame", 80}, {"press", c.button}}};
    std::string log = playFrames(1, 140, script);
    const std::string line = std::string("Showing Ad: ") + c.unit + "\n";
    const auto shown = log.find(line);
    ASSERT_NE(shown, std::string::npos) << log;
    EXPECT_NE(log.find(line, shown + 1), std::string::npos) << "once as the panel comes up, once on the way\n"
                                                            << log;
    EXPECT_EQ(state_["scene"], c.scene);
    EXPECT_EQ(state_["settings"]["chapter"], c.chapter);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, EndPanelButton,
    ::testing::Values(EndButton{"CompletionContinue", "ShowLevelComplete", "/Canvas/LevelComplete/Continue",
                                "Interstitial_Win", "MC_maps", 2},
                      EndButton{"CompletionMenu", "ShowLevelComplete", "/Canvas/LevelComplete/Menu",
                                "Interstitial_Win", "MainScene", 2},
                      EndButton{"FailureRetry", "ShowLevelFailed", "/Canvas/LevelFailed/Retry",
                                "Interstitial_Loss", "MC_maps", 1},
                      EndButton{"FailureMenu", "ShowLevelFailed", "/Canvas/LevelFailed/Menu",
                                "Interstitial_Loss", "MainScene", 1}),
    [](const ::testing::TestParamInfo<EndButton>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Every screen walked by keys alone, from a first start: the intro held and closed with Enter, the
// main menu's Play focused first, Down to Chapters, the chapter screen with its Play focused, the
// play level's pause, its settings (a value changed with Right), back out with Escape, and a
// chapter's end panel with Continue focused and pressed.
TEST_F(MenuFlow, EveryMenuAndPanelIsWalkedByKeysAlone) {
    auto dump = [&](const char* name) { return (dir_ / (std::string(name) + ".json")).string(); };
    auto key = [](const char* name) { return nlohmann::json{{"key", name}}; };
    nlohmann::json script = nlohmann::json::array();
    auto at = [&](long frame, nlohmann::json action) {
        action["frame"] = frame;
        script.push_back(std::move(action));
    };
    auto inPlay = [&](long frame, nlohmann::json action) {
        action["scene"] = 2;
        action["frame"] = frame;
        script.push_back(std::move(action));
    };
    at(5, {{"key", {{"name", "Return"}, {"down", true}}}});
    at(440, {{"key", {{"name", "Return"}, {"down", false}}}});
    at(450, key("Return"));
    at(500, {{"dump", dump("menu")}});
    at(501, key("Down"));
    at(503, {{"dump", dump("chaptersFocused")}});
    at(504, key("Return"));
    at(560, {{"dump", dump("chapters")}});
    at(561, key("Return"));
    inPlay(30, key("Escape"));
    inPlay(60, {{"dump", dump("paused")}});
    inPlay(61, key("Down"));
    inPlay(63, key("Return"));
    inPlay(100, {{"dump", dump("settings")}});
    inPlay(101, key("Right"));
    inPlay(103, {{"dump", dump("changed")}});
    inPlay(104, key("Escape"));
    inPlay(130, key("Escape"));
    inPlay(160, {{"call", "/GameManager"}, {"type", "GameManager"}, {"method", "ShowLevelComplete"}});
    inPlay(220, {{"dump", dump("complete")}});
    inPlay(221, key("Return"));
    const nlohmann::json end = run("keys", 561 + 300 + 221 + 120, script.dump(), {});
    auto read = [&](const char* name) {
        std::ifstream in(dump(name));
        return nlohmann::json::parse(in);
    };
    EXPECT_EQ(read("menu")["focus"], "/Canvas/Home/Play");
    EXPECT_EQ(read("chaptersFocused")["focus"], "/Canvas/Home/Chapters");
    EXPECT_EQ(read("chapters")["focus"], "/Canvas/ChapterScreen/Play");
    const nlohmann::json paused = read("paused");
    EXPECT_EQ(paused["scene"], "MC_maps");
    EXPECT_EQ(paused["focus"], "/Canvas/Pause/Panel/Resume");
    EXPECT_EQ(read("settings")["focus"], "/Canvas/Pause/Settings/LookSensitivity/Slider");
    EXPECT_GT(read("changed")["settings"]["lookSensitivity"].get<double>(), 1.0);
    const nlohmann::json complete = read("complete");
    EXPECT_EQ(complete["focus"], "/Canvas/LevelComplete/Continue");
    // Escape closed the settings, then the pause.
    EXPECT_EQ(fields(complete, "/Canvas/Pause/Settings", "CanvasGroup")["interactable"], false);
    EXPECT_EQ(fields(complete, "/Canvas/Pause/Panel", "CanvasGroup")["interactable"], false);
    EXPECT_EQ(end["settings"]["chapter"], 1) << "Continue, pressed with Enter, went on to the next chapter";
}

} // namespace

namespace {

// The menu's pop-ups walked by keys from the menu's Play: each holds the focus while it shows (its
// own controls, the likely one first; none on one without controls, so Enter asks nothing of the
// menu behind), and Escape closes it with the focus back on what opened it.
struct PopUpWalk {
    const char* name;
    const char* panel;
    // Keys pressed one by one, each with the control focused once what it did has settled ("" for
    // none).
    std::vector<std::pair<const char*, const char*>> steps;
};

void PrintTo(const PopUpWalk& walk, std::ostream* os) {
    *os << walk.name;
}

class MenuPopUp : public MenuFlow, public ::testing::WithParamInterface<PopUpWalk> {};

TEST_P(MenuPopUp, HoldsTheFocusUntilEscapeGivesItBack) {
    const PopUpWalk& c = GetParam();
    constexpr long kSettle = 40; // a button's pulse and a pop-up's opening or closing (the story's, 0.5 s)
    auto dump = [&](std::size_t i) { return (dir_ / ("step" + std::to_string(i) + ".json")).string(); };
    nlohmann::json script = nlohmann::json::array();
    long frame = 10;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        script.push_back({{"frame", frame}, {"key", c.steps[i].first}});
        frame += kSettle;
        script.push_back({{"frame", frame}, {"dump", dump(i)}});
        ++frame;
    }
    const nlohmann::json end = run(c.name, frame + 1, script.dump());
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        std::ifstream in(dump(i));
        const nlohmann::json d = nlohmann::json::parse(in);
        const std::string want = c.steps[i].second;
        EXPECT_EQ(d["focus"], want.empty() ? nlohmann::json() : nlohmann::json(want))
            << "after " << c.steps[i].first << " (step " << i << ")";
    }
    // Closed: switched off, shrunk away as the story is or faded out as the settings are.
    auto shown = [&](const char* path) {
        const nlohmann::json& o = find(end, path);
        for (const auto& c : o["components"])
            if (c["type"] == "CanvasGroup" && c["fields"]["alpha"].get<double>() <= 0.0) return false;
        return o["activeSelf"].get<bool>() && o["scale"][0].get<double>() > 0.0;
    };
    EXPECT_FALSE(shown(c.panel)) << "Escape closed it";
    if (std::string(c.panel) != "/Canvas/QuitPanel") {
        EXPECT_FALSE(shown("/Canvas/QuitPanel")) << "nothing asked to leave the game";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuPopUp,
    ::testing::Values(
        // The offer's ad button first; on the pages the next page, then a page turned
        // and the previous page's button to its left.
        PopUpWalk{"HowToPlay",
                  "/Canvas/GuidePanel",
                  {{"Down", "/Canvas/Home/Chapters"},
                   {"Down", "/Canvas/Home/Events"},
                   {"Down", "/Canvas/Home/HowToPlay"},
                   {"Return", "/Canvas/GuidePanel/Ads"},
                   {"Return", "/Canvas/GuidePanel/Next"},
                   {"Return", "/Canvas/GuidePanel/Next"},
                   {"Left", "/Canvas/GuidePanel/Previous"},
                   {"Escape", "/Canvas/Home/HowToPlay"}}},
        // About has no controls: Enter does nothing behind it, Escape closes it.
        PopUpWalk{"About",
                  "/Canvas/AboutPanel",
                  {{"Down", "/Canvas/Home/Chapters"},
                   {"Down", "/Canvas/Home/Events"},
                   {"Down", "/Canvas/Home/HowToPlay"},
                   {"Right", "/Canvas/Home/About"},
                   {"Return", ""},
                   {"Return", ""},
                   {"Escape", "/Canvas/Home/About"}}},
        // The story told again: Enter only hurries it, Escape ends it.
        PopUpWalk{"Story",
                  "/Canvas/Intro",
                  {{"Down", "/Canvas/Home/Chapters"},
                   {"Down", "/Canvas/Home/Events"},
                   {"Down", "/Canvas/Home/HowToPlay"},
                   {"Left", "/Canvas/Home/Story"},
                   {"Return", ""},
                   {"Return", ""},
                   {"Escape", "/Canvas/Home/Story"}}},
        // The settings fade in over the menu and cover it a frame before they show; Escape fades
        // them out, and the focus is back on their button once it can be reached again.
        PopUpWalk{"Settings",
                  "/Canvas/Settings",
                  {{"Up", "/Canvas/SettingsButton"},
                   {"Return", "/Canvas/Settings/LookSensitivity/Slider"},
                   {"Escape", "/Canvas/SettingsButton"}}},
        // Escape on the menu asks whether to leave, Stay first; Escape again stays.
        PopUpWalk{"Quit",
                  "/Canvas/QuitPanel",
                  {{"Down", "/Canvas/Home/Chapters"},
                   {"Escape", "/Canvas/QuitPanel/Box/Stay"},
                   {"Right", "/Canvas/QuitPanel/Box/Quit"},
                   {"Escape", "/Canvas/Home/Chapters"}}}),
    [](const ::testing::TestParamInfo<PopUpWalk>& info) { return std::string(info.param.name); });

} // namespace
