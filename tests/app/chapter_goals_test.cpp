// The chapters' goals played through in the shipped level, headless, with a player's inputs only:
// the joystick, look drags and button presses by path.
#include "support/ChapterRoutes.h"
#include "support/LevelRun.h"
#include "support/Route.h"

#include <cmath>
#include <fstream>
#include <map>
#include <vector>

namespace {

class ChapterGoals : public testsupport::LevelRun {
protected:
    std::string play(int chapter, int frames, const nlohmann::json& script) {
        return playFrames(chapter, frames, script);
    }
    // The left line runs from its start through the markers (object paths), in order, to the hand,
    // each point within a centimetre.
    void expectLeftLineThrough(const std::vector<std::string>& markers) {
        const std::string camera = "/PlayerRoot/Player/ViewPivot/MainCamera/";
        std::vector<std::string> along = {camera + "LeftStart"};
        along.insert(along.end(), markers.begin(), markers.end());
        along.push_back(camera + "LeftArm/LeftHand");
        const auto& line = fields(camera + "LeftArm/LeftLine", "LineRenderer")["positions"];
        ASSERT_EQ(line.size(), along.size());
        for (std::size_t i = 0; i < along.size(); ++i) {
            const auto& at = object(along[i])["position"];
            float d2 = 0;
            for (int k = 0; k < 3; ++k)
                d2 += std::pow(line[i][k].get<float>() - at[k].get<float>(), 2.0f);
            EXPECT_LT(std::sqrt(d2), 0.01f) << "point " << i << " on " << along[i] << ": " << line[i];
        }
    }
};

using testsupport::Pace;
using testsupport::Route;

// Each chapter's bot plays at a bot's pace and at a new player's, who reads first and takes a
// second before each look and each press.
using ChapterGoalsAtPace = testsupport::AtPace<ChapterGoals>;

INSTANTIATE_TEST_SUITE_P(Paces, ChapterGoalsAtPace, testsupport::bothPaces(), testsupport::PaceName());

TEST_P(ChapterGoalsAtPace, ChapterZeroTheKeyOpensTheMarketTheBlueHandIsTakenAndThePolesFinishIt) {
    std::string log = finishChapter(0, testsupport::chapterZeroRoute(GetParam()));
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
    for (const char* marker : {"ch0_poles", "ch0_market", "ch0_blue_hand"})
        EXPECT_EQ(state_["settings"][marker], 1) << marker;
    EXPECT_NEAR(object("/PlayerRoot/Player")["rotation"][1].get<float>(), 270.0f, 0.5f);
    // The left line runs from its start round the three poles' markers to the hand.
    expectLeftLineThrough(
        {"/Market/Poles/Pole1/Point", "/Market/Poles/Pole2/Point", "/Market/Poles/Pole3/Point"});
}

TEST_P(ChapterGoalsAtPace, ChapterOneTheHandsHitTheTargetGripTheBarsAndTheFinishSpotEndsIt) {
    const Route r = testsupport::chapterOneRoute(GetParam());
    std::string log = finishChapter(1, r);
    EXPECT_NE(log.find("Right Hand is Hitted To Task"), std::string::npos) << log;
    EXPECT_NE(log.find("Player Body is Hitted To Task\ntask Complete"), std::string::npos) << log;
    const std::string course = "/Guidance/Guide1/GripCourse/";
    for (const char* task : {"RedBarRightHandle", "ShelfKeyLeftHandle"})
        EXPECT_EQ(fields(course + task, "TaskKey")["isDone"], true) << task;
    EXPECT_EQ(fields("/Yard/Gate", "OpenDoor_M")["isActionComplete"], true);
    EXPECT_EQ(state_["settings"]["ch1_glass"], 1);
    EXPECT_EQ(state_["settings"]["ch1_gate"], 1);
    // Released, both hands are back at rest.
    EXPECT_EQ(fields("/PlayerRoot/Player", "PlayerShootController")["Right"]["StopToEnd"], false);
    // The yellow posts bent the left line round their markers on the way to the gate.
    expectLeftLineThrough({"/Yard/Post1/Point", "/Yard/Post2/Point"});
}

// Looked up at on its shelf (after the target and the red bar), the blue key's box names it and
// says which hand takes it.
TEST_F(ChapterGoals, ChapterOneTheBlueKeyLookedAtIsNamedInTheMessageBox) {
    Route r;
    r.walk(0, 1, 2)
        .pitch(25)
        .press("/Canvas/RightHandButton", 130)
        .pitch(-25)
        .walk(0, 1, 5)
        .pitch(25)
        .press("/Canvas/RightHandButton", 80)
        .press("/Canvas/ReleaseButton", 130)
        .pitch(-25)
        .walk(0, 1, 5)
        .pitch(25)
        .wait(40);
    play(1, r.frame(), r.script());
    EXPECT_EQ(fields("/Canvas/MessageBox/Name", "Text")["text"], "Blue key");
    EXPECT_EQ(fields("/Canvas/MessageBox/Msg", "Text")["text"], "Grab the blue key with your blue hand");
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
    EXPECT_EQ(fields("/Canvas/MessageBox/Msg", "Text")["text"], "Opens the wooden door")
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

// The top line says what the chapter asks from its start on: the blue hand that a later chapter
// finds in the player's hands brings no word of chapter 0's poles with it.
TEST_F(ChapterGoals, EachChapterOpensWithItsOwnGoalLineOnTop) {
    const std::map<int, std::string> opening = {{0, "Your blue hand is locked in the market"},
                                                {1, "Look up: hit the target"},
                                                {2, ""},
                                                {3, "Floor 2, the gaps"},
                                                {4, "Lure the creature to its death"},
                                                {5, "Floor -2: lure the creature into the pit"},
                                                {6, "Reach the exit"}};
    for (auto& [chapter, words] : opening) {
        play(chapter, 200, nlohmann::json::array());
        const std::string line = fields("/Canvas/TopTips/BGPanel/TextDetails", "Text")["text"];
        EXPECT_EQ(line.rfind(words, 0), 0u) << "chapter " << chapter << ": " << line;
        if (chapter > 0) {
            EXPECT_EQ(line.find("blue poles"), std::string::npos) << "chapter " << chapter;
        }
    }
}

} // namespace

namespace {

// The tips of a chapter's first seconds are its own: laying the level out as the earlier chapters
// left it replays their events (the blue hand taken, the market opened, the storeroom's doors)
// but not the tips those events gave.
class ChapterStart : public testsupport::LevelRun, public ::testing::WithParamInterface<int> {
protected:
    // Every tip text bound in a scene file, for either panel.
    static void tipsIn(const nlohmann::json& node, std::vector<std::string>& out) {
        if (node.is_object()) {
            const auto method = node.find("method");
            if (method != node.end() && (*method == "InGameGuide" || *method == "InGameTopGuide") &&
                node.contains("arg") && node["arg"].is_string())
                out.push_back(node["arg"]);
        }
        if (node.is_structured())
            for (const auto& child : node)
                tipsIn(child, out);
    }
    // The tips of the chapters before `chapter`, from the files that hold each chapter's own
    // objects (chapter 0's blue hand gives its tips from the player's left arm).
    static std::vector<std::string> earlierTips(int chapter) {
        const std::map<int, std::vector<std::string>> files = {{0, {"Chapter0", "Guide0", "PlayerRoot"}},
                                                               {1, {"Chapter1", "Guide1"}},
                                                               {2, {"Chapter2", "Guide2"}},
                                                               {3, {"Chapter3", "Guide3"}},
                                                               {4, {"Chapter4"}},
                                                               {5, {"Chapter5"}}};
        std::vector<std::string> tips;
        for (int k = 0; k < chapter; ++k)
            for (const auto& file : files.at(k)) {
                std::ifstream in("assets/scenes/MC_maps/" + file + ".json");
                tipsIn(nlohmann::json::parse(in), tips);
            }
        return tips;
    }
};

TEST_P(ChapterStart, ShowsNoTipOfAnEarlierChapterInItsFirstSeconds) {
    const int chapter = GetParam();
    const std::vector<std::string> earlier = earlierTips(chapter);
    ASSERT_FALSE(earlier.empty());
    nlohmann::json script = nlohmann::json::array();
    std::vector<std::pair<int, std::string>> dumps;
    for (int frame : {1, 5, 15, 30, 60, 120, 180}) {
        dumps.emplace_back(frame, (dir_ / ("at" + std::to_string(frame) + ".json")).string());
        script.push_back({{"frame", frame}, {"dump", dumps.back().second}});
    }
    playFrames(chapter, 181, script);
    for (const auto& [frame, path] : dumps) {
        std::ifstream in(path);
        const auto state = nlohmann::json::parse(in);
        for (const char* panel : {"/Canvas/TopTips", "/Canvas/Tips"}) {
            const std::string shown =
                fieldsIn(state, std::string(panel) + "/BGPanel/TextDetails", "Text")["text"];
            for (const auto& tip : earlier)
                EXPECT_EQ(shown.find(tip), std::string::npos)
                    << panel << " at frame " << frame << ": " << shown;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LaterChapters, ChapterStart, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Chapter" + std::to_string(info.param);
                         });

} // namespace

namespace {

// The ordered poles and the gate's posts are solid: a player who walks straight at one comes up
// against it, the view never inside it, close enough for the wider trigger around it (the ring on
// the floor) to count the pass. A lamp's post is as solid, with no pass to count.
struct Bump {
    const char* name;
    int chapter;
    testsupport::Route (*before)(); // to where the last walk starts
    double x, y, units;             // the last walk, straight at the thing
    const char* thing;
    const char* done; // its component that counts the pass, if any
    const char* doneField;
};

testsupport::Route toPoleOne() {
    testsupport::Route r = testsupport::chapterZeroIntoTheMarket();
    r.walk(0, 1, 2.5).walk(1, 0, 3.5); // north along the front wall, level with pole one
    return r;
}
testsupport::Route toPoleTwo() {
    testsupport::Route r = toPoleOne();
    r.walk(0, 1, 6).walk(-1, 0, 9); // into pole one, then south, level with pole two
    return r;
}
// Chapter 1 starts facing east with the yard's posts behind on the left.
testsupport::Route toPostOne() {
    testsupport::Route r;
    r.walk(0, -1, 7.3); // back west, level with the first post
    return r;
}
// Chapter 0 starts facing north, the ground floor's north-east lamp ahead on the right.
testsupport::Route toLampOne() {
    testsupport::Route r;
    r.walk(1, 0, 15); // east along the south side, level with the lamp
    return r;
}
testsupport::Route toPostTwo() {
    testsupport::Route r = toPostOne();
    r.walk(-1, 0, 5).walk(1, 0, 1).walk(0, 1, 4.6); // into the first, back off, east to the second
    return r;
}

class SolidPoles : public testsupport::LevelRun, public ::testing::WithParamInterface<Bump> {};

TEST_P(SolidPoles, StopThePlayerOutsideAndCountThePass) {
    const Bump& c = GetParam();
    testsupport::Route r = c.before();
    const int from = r.frame();
    r.walk(c.x, c.y, c.units);
    nlohmann::json script = r.script();
    std::vector<std::string> dumps;
    for (int frame = from; frame <= r.frame(); frame += 2) {
        dumps.push_back((dir_ / ("at" + std::to_string(frame) + ".json")).string());
        script.push_back({{"frame", frame}, {"dump", dumps.back()}});
    }
    playFrames(c.chapter, r.frame() + 1, script);
    const float solid = fields(std::string(c.thing) + "/Solid", "CapsuleCollider")["radius"].get<float>();
    const float body = fields("/PlayerRoot/Player", "CharacterController")["radius"].get<float>();
    const auto& at = object(c.thing)["position"];
    float nearest = 1e9f;
    for (const auto& path : dumps) {
        std::ifstream in(path);
        const auto state = nlohmann::json::parse(in);
        const auto& player = objectIn(state, "/PlayerRoot/Player")["position"];
        nearest = std::min(nearest, std::hypot(player[0].get<float>() - at[0].get<float>(),
                                               player[2].get<float>() - at[2].get<float>()));
    }
    EXPECT_GE(nearest, solid + body - 0.05f) << "the player walked into it";
    EXPECT_LE(nearest, solid + body + 0.1f) << "the player never came up against it";
    if (c.done) {
        EXPECT_EQ(fields(c.thing, c.done)[c.doneField], true);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SolidPoles,
    ::testing::Values(
        Bump{"market_pole_one", 0, toPoleOne, 0, 1, 6, "/Market/Poles/Pole1", "TaskBody", "isDone"},
        Bump{"market_pole_two", 0, toPoleTwo, 0, 1, 6, "/Market/Poles/Pole2", "TaskBody", "isDone"},
        Bump{"yard_post_one", 1, toPostOne, -1, 0, 5, "/Yard/Post1", "Pole", "isActionComplete"},
        Bump{"yard_post_two", 1, toPostTwo, -1, 0, 4, "/Yard/Post2", "Pole", "isActionComplete"},
        Bump{"ground_floor_lamp", 0, toLampOne, 0, 1, 28, "/Level/Lamps/Lamp1", nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
