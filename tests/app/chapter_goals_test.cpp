// The chapters' goals played through in the shipped level, headless, with a player's inputs only:
// the joystick, look drags and button presses by path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Runner.h"

namespace {

class ChapterGoals : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() / ("gripline-goals-" + std::string(info->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Plays the script in the given chapter and returns the game's log.
    std::string play(int chapter, int frames, const nlohmann::json& script) {
        std::ofstream(dir_ / "script.json") << script.dump();
        app::RunOptions o;
        o.headless = true;
        o.scene = "MC_maps";
        o.frames = frames;
        o.prefsPath = (dir_ / "prefs.json").string();
        o.dumpStatePath = (dir_ / "state.json").string();
        o.scriptPath = (dir_ / "script.json").string();
        o.setPrefs = {{"chapter", chapter}};
        testing::internal::CaptureStdout();
        EXPECT_EQ(app::run(o), 0);
        std::string out = testing::internal::GetCapturedStdout();
        std::ifstream in(dir_ / "state.json");
        state_ = nlohmann::json::parse(in);
        return out;
    }
    const nlohmann::json& object(const std::string& path) const {
        for (auto& o : state_["objects"])
            if (o["path"] == path) return o;
        throw std::runtime_error("no " + path + " in the dump");
    }
    const nlohmann::json& fields(const std::string& path, const std::string& type) const {
        for (auto& c : object(path)["components"])
            if (c["type"] == type) return c["fields"];
        throw std::runtime_error("no " + type + " on " + path);
    }

    std::filesystem::path dir_;
    nlohmann::json state_;
};

// Builds a script from walks (joystick held for a distance at ten units a second) and turns
// (a drag on the right half of the screen: a tenth of a degree per pixel).
class Route {
public:
    Route& turn(int degrees) {
        // The drag's first step only puts the finger down, so it spans one step more.
        const int frames = 31;
        const int span = degrees * 10 / (frames - 1) * frames;
        const int from = 1440 - span / 2;
        script_.push_back(
            {{"frame", frame_},
             {"drag", {{"from", {from, 540}}, {"to", {from + span, 540}}, {"frames", frames}}}});
        frame_ += frames + 5;
        return *this;
    }
    // Positive: look up.
    Route& pitch(int degrees) {
        const int frames = 31;
        const int span = degrees * 10 / (frames - 1) * frames;
        script_.push_back({{"frame", frame_},
                           {"drag",
                            {{"from", {1440, 540 - span / 2}},
                             {"to", {1440, 540 - span / 2 + span}},
                             {"frames", frames}}}});
        frame_ += frames + 5;
        return *this;
    }
    Route& walk(double x, double y, double units) {
        script_.push_back({{"frame", frame_}, {"joystick", {x, y}}});
        frame_ += static_cast<int>(units * 6 + 0.5);
        script_.push_back({{"frame", frame_}, {"joystick", {0, 0}}});
        frame_ += 4;
        return *this;
    }
    Route& press(const std::string& path, int wait = 20) {
        script_.push_back({{"frame", frame_}, {"press", path}});
        frame_ += wait;
        return *this;
    }
    Route& wait(int frames) {
        frame_ += frames;
        return *this;
    }
    const nlohmann::json& script() const { return script_; }
    int frame() const { return frame_; }

private:
    nlohmann::json script_ = nlohmann::json::array();
    int frame_ = 5;
};

TEST_F(ChapterGoals, ChapterZeroTheKeyOpensTheMarketTheBlueHandIsTakenAndThePolesFinishIt) {
    const std::string take = "/Canvas/MessageBox/Take";
    Route r;
    r.walk(0, 1, 9.5)    // north past the market
        .walk(-1, 0, 15) // west: the key's stand is ahead
        .wait(40)
        .press(take, 40)
        .walk(1, 0, 11) // back east and south to face the market door
        .walk(0, -1, 9.5)
        .turn(-90)
        .wait(40)
        .press(take, 90)
        .walk(0, 1, 3) // through the doorway: the blue hand is ahead
        .wait(40)
        .press(take, 30)
        .walk(0, 1, 2.5)
        .walk(1, 0, 3.5) // north along the front wall
        .walk(0, 1, 3)   // pole one
        .walk(-1, 0, 9)  // south
        .walk(0, 1, 2.5) // pole two
        .walk(0, 1, 3)
        .walk(1, 0, 9) // pole three
        .wait(60);
    std::string log = play(0, r.frame(), r.script());
    EXPECT_NE(log.find("Pole: Player Hit Pole\ntask Complete\nPole: Player Hit Pole\ntask Complete\n"
                       "Pole: Player Hit Pole\ntask Complete\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Previous Task Not Complete"), std::string::npos);
    EXPECT_EQ(object("/Market/KeyStand/Item")["active"], false);
    EXPECT_EQ(fields("/Market/MarketDoor/Door", "marketDoor")["isActionComplete"], true);
    EXPECT_EQ(object("/Market/MarketDoor/Glass/@Glass (single mesh)")["active"], false);
    EXPECT_EQ(object("/Market/HandStand/Item")["active"], false);
    EXPECT_EQ(object("/PlayerRoot/Player/ViewPivot/MainCamera/LeftArm")["active"], true);
    EXPECT_EQ(object("/Canvas/LeftHandButton/Locked")["active"], false);
    EXPECT_EQ(fields("/Market/Poles", "TaskManager")["AllComplete"], true);
    EXPECT_EQ(fields("/Canvas/LevelComplete", "CanvasGroup")["alpha"], 1.0);
    for (const char* marker : {"ch0_poles", "ch0_market", "ch0_blue_hand"})
        EXPECT_EQ(state_["settings"][marker], 1) << marker;
    EXPECT_NEAR(object("/PlayerRoot/Player")["rotation"][1].get<float>(), 270.0f, 0.5f);
}

TEST_F(ChapterGoals, ChapterOneTheHandsHitTheTargetGripTheBarsAndTheFinishSpotEndsIt) {
    Route r;
    // Each handle hangs overhead, three units ahead of where the player stops to look up at it.
    r.walk(0, 1, 2)
        .pitch(25)
        .press("/Canvas/RightHandButton", 130)
        .pitch(-25)
        .walk(0, 1, 5) // the red bar
        .pitch(25)
        .press("/Canvas/RightHandButton", 80)
        .press("/Canvas/ReleaseButton", 130)
        .pitch(-25)
        .walk(0, 1, 5) // the blue one on its shelf
        .pitch(25)
        .press("/Canvas/LeftHandButton", 80)
        .press("/Canvas/ReleaseButton", 130)
        .pitch(-25)
        .walk(0, -1, 19.3) // back west to the first yellow post, north into it
        .walk(-1, 0, 2.5)
        .walk(0, 1, 4.6) // the second one raises the gate
        .walk(0, -1, 2.3)
        .wait(70)
        .walk(-1, 0, 7) // through the gate onto the green spot
        .wait(60);
    std::string log = play(1, r.frame(), r.script());
    EXPECT_NE(log.find("Right Hand is Hitted To Task"), std::string::npos) << log;
    EXPECT_NE(log.find("Player Body is Hitted To Task\ntask Complete"), std::string::npos) << log;
    const std::string course = "/Guidance/Guide1/GripCourse/";
    for (const char* task : {"RedBarRightHandle", "ShelfKeyLeftHandle"})
        EXPECT_EQ(fields(course + task, "TaskKey")["isDone"], true) << task;
    EXPECT_EQ(fields("/Yard/Gate", "OpenDoor_M")["isActionComplete"], true);
    EXPECT_EQ(fields("/Canvas/LevelComplete", "CanvasGroup")["alpha"], 1.0);
    EXPECT_EQ(state_["settings"]["ch1_glass"], 1);
    EXPECT_EQ(state_["settings"]["ch1_gate"], 1);
    // Released, both hands are back at rest.
    EXPECT_EQ(fields("/PlayerRoot/Player", "PlayerShootController")["Right"]["StopToEnd"], false);
}

TEST_F(ChapterGoals, AChapterStartedLaterFindsTheEarlierGoalsDone) {
    play(2, 60, nlohmann::json::array());
    EXPECT_EQ(fields("/Market/Poles", "TaskManager")["AllComplete"], true);
    EXPECT_EQ(fields("/Market/Poles/Pole2", "TaskBody")["isDone"], true);
    EXPECT_EQ(fields("/Yard/Gate", "OpenDoor_M")["isActionComplete"], true);
    EXPECT_NEAR(object("/Yard/Gate/Leaf")["position"][1].get<float>(), 2.9f, 1e-3);
    // The blue hand is the player's, the market stands open and its pickups are gone.
    EXPECT_EQ(object("/PlayerRoot/Player/ViewPivot/MainCamera/LeftArm")["active"], true);
    EXPECT_EQ(object("/Canvas/LeftHandButton/Locked")["active"], false);
    EXPECT_EQ(fields("/Market/MarketDoor/Door", "marketDoor")["isActionComplete"], true);
    EXPECT_EQ(object("/Market/MarketDoor/Glass/@Glass (single mesh)")["active"], false);
    EXPECT_EQ(object("/Market/KeyStand/Item")["active"], false);
    EXPECT_EQ(object("/Market/HandStand/Item")["active"], false);
    EXPECT_EQ(object("/Yard/GrobnikStand/Item")["active"], false);
    EXPECT_EQ(fields("/Canvas/LevelComplete", "CanvasGroup")["alpha"], 0.0);
}

} // namespace

namespace {

TEST_F(ChapterGoals, ChapterZeroLookingAtTheGoldKeyAndPressingTakeOpensTheNorthDoorAndSavesIt) {
    Route r;
    r.walk(0, 1, 23.4) // north, level with the key's stand
        .turn(-90)     // face it, west
        .walk(0, 1, 4)
        .wait(40)
        .press("/Canvas/MessageBox/Take", 150);
    play(0, r.frame(), r.script());
    EXPECT_EQ(fields("/Canvas/MessageBox/Msg", "Text")["text"], "Opens the north door")
        << "the key's binding wrote its item into the box";
    EXPECT_EQ(fields("/Canvas/MessageBox/Name", "Text")["text"], "Gold key");
    EXPECT_EQ(fields("/Chapters/Chapter0/Finds/GoldKey", "Key")["isActionComplete"], true);
    EXPECT_EQ(object("/Chapters/Chapter0/Finds/GoldKey")["active"], false);
    EXPECT_EQ(fields("/Level/Doors/Door0", "Door")["isActionComplete"], true);
    EXPECT_GT(object("/Level/Doors/Door0/Leaf")["position"][1].get<float>(), 5.0f) << "the door has risen";
    EXPECT_EQ(fields("/Canvas/MessageBox", "CanvasGroup")["alpha"], 0.0) << "the box faded out";
    EXPECT_EQ(state_["settings"]["ch0_door"], 1);
    EXPECT_EQ(state_["settings"]["ch0_gate"], 0);
}

TEST_F(ChapterGoals, ChapterZeroTheCrumblingPathDropsTheTilesThePlayerStepsOn) {
    Route r;
    r.walk(1, 0, 10)   // east to the path's first tile
        .walk(0, 1, 5) // north over two more
        .wait(40);
    play(0, r.frame(), r.script());
    const std::string path = "/Chapters/Chapter0/Finds/CrumblingPath/Tile";
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(fields(path + std::to_string(k), "Rigidbody")["isKinematic"], false) << k;
        EXPECT_LT(object(path + std::to_string(k))["position"][1].get<float>(), 0.2f) << k;
    }
    EXPECT_EQ(fields(path + "3", "Rigidbody")["isKinematic"], true) << "not reached";
}

} // namespace
