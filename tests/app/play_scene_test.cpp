// The shipped scenes, run the way a player or CI runs them: headless, with stored progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/Runner.h"

namespace {

class ShippedScenes : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // Each test its own folder: ctest runs them side by side.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-';
        dir_ =
            std::filesystem::temp_directory_path() / ("gripline-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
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
    std::filesystem::path dir_;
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

// In chapter 0 the left hand's button stays locked until the blue hand is taken; the debug key
// launches it all the same.
TEST_P(ScriptedPlay, TheJoystickWalksThePlayerAndBothHandsLaunch) {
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
    auto hand = [&](const std::string& side) {
        return find(d, "/PlayerRoot/Player/ViewPivot/MainCamera/" + side + "Arm/" + side + "Hand");
    };
    // Both hands are out along their arms, the left one further (it left first).
    auto& controller = find(d, "/PlayerRoot/Player")["components"][4]["fields"];
    EXPECT_EQ(controller["Left"]["isReturning"], false);
    float leftZ = hand("Left")["position"][2].get<float>() - player["position"][2].get<float>();
    float rightZ = hand("Right")["position"][2].get<float>() - player["position"][2].get<float>();
    EXPECT_GT(leftZ, 2.0f);
    EXPECT_GT(rightZ, 1.4f);
    EXPECT_GT(leftZ, rightZ);
}

INSTANTIATE_TEST_SUITE_P(ChapterZero, ScriptedPlay, ::testing::Values(0));

} // namespace
