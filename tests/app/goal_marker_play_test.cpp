// The goal marker in the shipped play level: each chapter's steps taken in turn, by the operations
// that take them in play (a key taken, a task done, a pad stepped on), and after each one the marker
// stands on the next step's object, at its distance from the player's eye.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/HeadlessLevel.h"
#include "platform/scene/Scene.h"
#include "support/LevelRun.h"

namespace {

struct Step {
    // The object the marker stands over while the step is to be done; empty once none is left.
    std::string target;
    // What takes the step in play (a list, which every compiler reads a braced list of one as).
    std::vector<nlohmann::json> actions;
    // Frames the actions take to act (a door's clip, a sequence's half-second check).
    int frames = 20;
};

nlohmann::json call(const std::string& path, const std::string& type, const std::string& method) {
    return {{"call", path}, {"type", type}, {"method", method}};
}
nlohmann::json pad(const std::string& path) {
    return call(path + "/Sensor", "TaskAction", "CallOnComplete");
}

struct ChapterSteps {
    int chapter;
    // The marker's first look, after the chapter's start (a ride, the goal line).
    int firstFrame;
    std::vector<Step> steps;
};

const std::string kPoles = "/Market/Poles/";
const std::string kCourse = "/Guidance/Guide1/GripCourse/";
const std::string kStore = "/Guidance/Guide2/";

const ChapterSteps kChapters[] = {
    {0,
     30,
     {{"/Market/KeyStand/Item", {call("/Market/KeyStand/Item", "Key", "DoAnimation")}},
      {"/Market/MarketDoor/Glass/@Glass (single mesh)",
       {call("/Market/MarketDoor/Door", "marketDoor", "DoAnimation")},
       150},
      {"/Market/HandStand/Item", {call("/Market/HandStand/Item", "Key", "DoAnimation")}},
      {kPoles + "Pole1", {call(kPoles + "Pole1", "TaskBody", "Do_Task")}},
      {kPoles + "Pole2", {call(kPoles + "Pole2", "TaskBody", "Do_Task")}},
      {kPoles + "Pole3", {call(kPoles + "Pole3", "TaskBody", "Do_Task")}, 60},
      {"", {}}}},
    {1,
     30,
     {{kCourse + "Target", {call(kCourse + "Target", "TaskHand", "Done_Task")}},
      {kCourse + "RedBarRightHandle", {call(kCourse + "RedBarRightHandle", "TaskKey", "Do_Task")}},
      {kCourse + "ShelfKeyLeftHandle", {call(kCourse + "ShelfKeyLeftHandle", "Key", "DoAnimation")}},
      {"/Yard/Post1",
       {{{"set", "/Yard/Post1"}, {"type", "Pole"}, {"field", "isActionComplete"}, {"value", true}}}},
      {"/Yard/Post2",
       {{{"set", "/Yard/Post2"}, {"type", "Pole"}, {"field", "isActionComplete"}, {"value", true}}}},
      {kCourse + "FinishSpot", {call(kCourse + "FinishSpot", "TaskTouchBody", "Do_Task")}, 60},
      {"", {}}}},
    {2,
     200,
     {{kStore + "StoreKey", {call(kStore + "StoreKey", "Key", "DoAnimation")}},
      {kStore + "BackTip", {call(kStore + "BackTip", "TaskAction", "CallOnComplete")}},
      {kStore + "Errand/FarKey LeftHandle",
       {call(kStore + "Errand/FarKey LeftHandle", "Key", "DoAnimation")}},
      {"/Level/LiftCalls/FloorNeg1/Button", {call(kStore + "GroundArrival", "TaskAction", "CallOnComplete")}},
      {kStore + "Errand/HomeSpot", {call(kStore + "Errand/HomeSpot", "TaskTouchBody", "Do_Task")}, 60},
      {"", {}}}},
    {3,
     200,
     {{"/Guidance/Guide3/TurnPad", {pad("/Guidance/Guide3/TurnPad")}},
      {"/Guidance/Guide3/BridgePad", {pad("/Guidance/Guide3/BridgePad")}},
      {"/Guidance/Guide3/ExitPad", {pad("/Guidance/Guide3/ExitPad")}},
      {"", {}}}},
    {4,
     10,
     {{"/Chapters/Chapter4/Hunt/NicheSwitch", {pad("/Chapters/Chapter4/Hunt/NicheSwitch")}, 5},
      {"/Chapters/Chapter4/Hunt/Trap/Plate", {}}}},
    {5,
     10,
     {{"/Chapters/Chapter5/Pit/GatePad", {pad("/Chapters/Chapter5/Pit/GatePad")}, 5},
      {"/Chapters/Chapter5/Pit/LeverPad", {pad("/Chapters/Chapter5/Pit/LeverPad")}, 5},
      {"", {}}}},
    {6,
     150,
     {{"/Chapters/Chapter6/Depths/TurnPad", {pad("/Chapters/Chapter6/Depths/TurnPad")}},
      {"/Chapters/Chapter6/Depths/TurnPad", {pad("/Chapters/Chapter6/Depths/TurnPad")}},
      {"/Chapters/Chapter6/Depths/BridgePad", {pad("/Chapters/Chapter6/Depths/BridgePad")}},
      {"/Chapters/Chapter6/Depths/ExitPad", {pad("/Chapters/Chapter6/Depths/ExitPad")}},
      {"", {}}}},
};

class GoalMarkerInPlay : public testsupport::LevelRun, public ::testing::WithParamInterface<ChapterSteps> {};

TEST_P(GoalMarkerInPlay, StandsOnEachStepsObjectInTurnAtItsDistance) {
    const ChapterSteps& c = GetParam();
    nlohmann::json script = nlohmann::json::array();
    std::vector<std::filesystem::path> dumps;
    long frame = c.firstFrame;
    for (const Step& s : c.steps) {
        dumps.push_back(dir_ / ("step" + std::to_string(dumps.size()) + ".json"));
        script.push_back({{"frame", frame}, {"dump", dumps.back().string()}});
        for (nlohmann::json a : s.actions) {
            a["frame"] = frame + 1;
            script.push_back(a);
        }
        frame += 1 + s.frames;
    }
    playFrames(c.chapter, frame, script);
    EXPECT_EQ(errors_.find("error"), std::string::npos) << errors_;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter) + ", step " + std::to_string(i));
        std::ifstream in(dumps[i]);
        const nlohmann::json state = nlohmann::json::parse(in);
        const nlohmann::json& marker = fieldsIn(state, "/Canvas/GoalMarker", "GoalMarker");
        const std::string& expected = c.steps[i].target;
        if (expected.empty()) {
            EXPECT_TRUE(marker["target"].is_null()) << marker["target"];
            EXPECT_FALSE(objectIn(state, "/Canvas/GoalMarker/Pin")["active"].get<bool>());
            EXPECT_FALSE(objectIn(state, "/Canvas/GoalMarker/Arrow")["active"].get<bool>());
            continue;
        }
        ASSERT_TRUE(marker["target"].is_string()) << "the marker shows " << expected;
        EXPECT_EQ(marker["target"].get<std::string>(), expected);
        // The distance is the eye's to the step's object (to the point over it that is marked).
        const auto position = [&](const std::string& path) {
            const auto& p = objectIn(state, path)["position"];
            return glm::vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        };
        const glm::vec3 eye = position("/PlayerRoot/Player/ViewPivot/MainCamera");
        const float flat = glm::length(glm::vec2(position(expected).x - eye.x, position(expected).z - eye.z));
        const float distance = marker["distance"].get<float>();
        EXPECT_GE(distance, flat - 0.01f);
        EXPECT_LE(distance, glm::length(position(expected) - eye) + 3.5f);
        const bool inView = marker["inView"].get<bool>();
        EXPECT_EQ(objectIn(state, "/Canvas/GoalMarker/Pin")["active"].get<bool>(), inView);
        EXPECT_EQ(objectIn(state, "/Canvas/GoalMarker/Arrow")["active"].get<bool>(), !inView);
    }
}

// Chapter 3's ride up: the bridge pad's point slides down the top left of the view, along the lift's
// panel, where the pin fits upside down, then neither way up, then upright, then neither. The
// marker settles on one of the pin and the arrow and does not flash between them.
TEST(GoalMarkerRide, ThePinAndTheArrowDoNotFlashInTurnAsTheLiftRises) {
    app::HeadlessLevel level{3};
    ASSERT_EQ(level.load("MC_maps"), std::nullopt);
    const engine::Object* pin = level.scene().find("/Canvas/GoalMarker/Pin");
    const engine::Object* arrow = level.scene().find("/Canvas/GoalMarker/Arrow");
    ASSERT_TRUE(pin && arrow);
    std::vector<int> changes;
    bool wasPin = false;
    for (int frame = 1; frame <= 160; ++frame) {
        level.frames(1);
        ASSERT_NE(pin->activeSelf(), arrow->activeSelf()) << "frame " << frame;
        if (pin->activeSelf() != wasPin && frame > 1) changes.push_back(frame);
        wasPin = pin->activeSelf();
    }
    for (std::size_t i = 1; i < changes.size(); ++i)
        EXPECT_GE(changes[i] - changes[i - 1], 15)
            << "the pin and the arrow swapped at frames " << changes[i - 1] << " and " << changes[i];
}

INSTANTIATE_TEST_SUITE_P(Chapters, GoalMarkerInPlay, ::testing::ValuesIn(kChapters),
                         [](const auto& info) { return "Chapter" + std::to_string(info.param.chapter); });

} // namespace
