// The shipped scenes, run the way a player or CI runs them: headless, with stored progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/Runner.h"
#include "support/TempFolder.h"

namespace {

class ShippedScenes : public ::testing::TestWithParam<int> {
protected:
    nlohmann::json dump() {
        std::ifstream in(dir_ / "state.json");
        return nlohmann::json::parse(in);
    }
    static const nlohmann::json& find(const nlohmann::json& d, const std::string& path) {
        for (auto& o : d["objects"])
            if (o["path"] == path) return o;
        throw std::runtime_error("no " + path + " in the dump");
    }
    app::RunOptions options(int frames) {
        app::RunOptions o;
        o.headless = true;
        o.scene = "MC_maps";
        o.frames = frames;
        o.prefsPath = (dir_ / "prefs.json").string();
        o.dumpStatePath = (dir_ / "state.json").string();
        o.setPrefs = {{"chapter", GetParam()}};
        return o;
    }
    testsupport::TempFolder dir_;
};

// Where each chapter leaves the elevator car after its start (floors 1, -1, 2, -2).
float carHeightAfterStart(int chapter) {
    switch (chapter) {
    case 2:
        return -6.5f;
    case 3:
        return 10.5f;
    case 5:
    case 6:
        return -13.0f;
    default:
        return 0.0f;
    }
}

TEST_P(ShippedScenes, EveryChapterStartsWithoutErrorsAndSendsTheElevator) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::run(options(300)), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    auto d = dump();
    EXPECT_EQ(d["scene"], "MC_maps");
    EXPECT_EQ(find(d, "/GameManager")["components"][0]["fields"]["index"], GetParam());
    EXPECT_NEAR(find(d, "/Elevator")["position"][1].get<float>(), carHeightAfterStart(GetParam()), 1e-3);
    // The player stands where the chapter put it: riding chapters arrive on the car.
    float playerY = find(d, "/PlayerRoot/Player")["position"][1].get<float>();
    EXPECT_NEAR(playerY, carHeightAfterStart(GetParam()) + 0.8f, 0.2f);
    // No hand holds anything yet: Release is switched off (and drawn faded).
    int releaseButtons = 0;
    for (auto& c : find(d, "/Canvas/ReleaseButton")["components"]) {
        if (c["type"] != "Button") continue;
        ++releaseButtons;
        EXPECT_EQ(c["fields"]["interactable"], false);
    }
    EXPECT_EQ(releaseButtons, 1);
}

INSTANTIATE_TEST_SUITE_P(Chapters, ShippedScenes, ::testing::Range(0, 7));

class ScriptedPlay : public ShippedScenes {};

// In chapter 0 the blue hand stays in the market until it is taken: its key does nothing, and
// its arm stays off and its button covered, while the red hand launches.
TEST_P(ScriptedPlay, TheJoystickWalksThePlayerAndOnlyTheHandThePlayerHasLaunches) {
    std::ofstream(dir_ / "script.json") << R"([
      {"frame": 10, "joystick": [0, 1]},
      {"frame": 40, "joystick": [0, 0]},
      {"frame": 45, "key": "H"},
      {"frame": 50, "key": "G"}
    ])";
    auto o = options(80);
    o.scriptPath = (dir_ / "script.json").string();
    EXPECT_EQ(app::run(o), 0);
    auto d = dump();
    auto& player = find(d, "/PlayerRoot/Player");
    // Half a second at full deflection from spawn 0 (facing +z): about five units forward.
    EXPECT_NEAR(player["position"][2].get<float>(), -12.0f + 5.0f, 0.5f);
    const std::string camera = "/PlayerRoot/Player/ViewPivot/MainCamera/";
    auto handZ = [&](const std::string& side) {
        return find(d, camera + side + "Arm/" + side + "Hand")["localPosition"][2].get<float>();
    };
    EXPECT_FLOAT_EQ(handZ("Left"), 1.3f);
    EXPECT_EQ(find(d, camera + "LeftArm")["active"], false);
    EXPECT_EQ(find(d, "/Canvas/LeftHandButton/Locked")["active"], true);
    for (auto& c : find(d, "/Canvas/LeftHandButton")["components"]) {
        if (c["type"] != "Button") continue;
        EXPECT_EQ(c["fields"]["interactable"], false);
    }
    EXPECT_GT(handZ("Right"), 1.4f);
}

INSTANTIATE_TEST_SUITE_P(ChapterZero, ScriptedPlay, ::testing::Values(0));

} // namespace
