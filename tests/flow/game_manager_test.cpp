/*
 * Tests how a play level is set up for the stored chapter, how progress is stored when a chapter
 * ends, and how the panels, the breakable glass and the elevator markers behave. Levels are built
 * as JSON text and loaded by the scene fixture, then frames are stepped and the scene and settings
 * are read back. The chapter setting has to be written before the load, since it selects the
 * chapter during loading. The second half uses a separate, smaller level for the glass and the
 * elevator markers, and relies on settings outliving a reload to imitate a restart on one device.
 */
#include <functional>

#include "flow/GameManager.h"
#include "flow/SaveChapter.h"
#include "mechanisms/Elvator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "player/PlayerMotor.h"
#include "support/SceneFixture.h"

namespace {

// A small play level: the player under a holder, seven chapter objects (the first four with a
// completion group and one marker each), spawn points, tips, the elevator and both panels.
std::string playLevel(int chapterObjects) {
    // chapterObjects must be at least 1: the Crate entry that follows the chapters in the Level
    // list begins with a comma, which would be invalid JSON after an empty list.
    std::string chapters, chapterPaths, spawns;
    for (int k = 0; k < chapterObjects; ++k) {
        std::string name = "Chapter" + std::to_string(k);
        std::string comps = k < 4 ? R"([{"type": "SaveChapter"}])" : "[]";
        std::string kids =
            k < 4 ? R"([{"name": "Step", "components": [{"type": "SaveOnComplete", "Identifier": "step)" +
                        std::to_string(k) + R"("}]}])"
                  : "[]";
        // Replaces the empty component list of chapter 6, so this chapter alone hides the crate.
        if (k == 6) comps = R"([{"type": "EventObjectDisabler", "objs": ["/Level/Crate"]}])";
        // Each chapter object is written inactive, so one found active later was switched on by
        // the start of the level.
        chapters += std::string(k ? "," : "") + R"({"name": ")" + name +
                    R"(", "active": false, "components": )" + comps + R"(, "children": )" + kids + "}";
        chapterPaths += std::string(k ? "," : "") + "\"/Level/" + name + "\"";
    }
    // There are seven spawn points however many chapter objects are built. Their x is ten times
    // their index, so a holder at x 30 proves that spawn 3 was used.
    for (int k = 0; k < 7; ++k) {
        spawns += std::string(k ? "," : "") + R"({"name": "Spawn)" + std::to_string(k) +
                  R"(", "transform": {"position": [)" + std::to_string(k * 10) +
                  R"(, 0, 0], "rotation": [0, 90, 0]}})";
    }
    std::string spawnPaths;
    for (int k = 0; k < 7; ++k)
        spawnPaths += std::string(k ? "," : "") + "\"/Spawns/Spawn" + std::to_string(k) + "\"";
    return R"({
  "objects": [
    {"name": "Holder", "children": [{"name": "Player", "tag": "Player", "components": [{"type": "PlayerMotor"}]}]},
    {"name": "Spawns", "children": [)" +
           spawns + R"(]},
    {"name": "Level", "children": [)" +
           chapters + R"(, {"name": "Crate"}]},
    {"name": "Elevator", "components": [{"type": "Elvator", "Mesh": "/Elevator/Car"}], "children": [{"name": "Car"}]},
    {"name": "Guides", "components": [{"type": "GuidanceManager",
        "Chapter_Guides": ["/Guides/G0", "/Guides/G1", "/Guides/G2", "/Guides/G3"]}],
     "children": [{"name": "G0"}, {"name": "G1"}, {"name": "G2"}, {"name": "G3"}]},
    {"name": "Complete", "components": [{"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false}]},
    {"name": "Failed", "components": [{"type": "CanvasGroup", "alpha": 0}]},
    {"name": "Game", "components": [{"type": "GameManager", "Player": "/Holder/Player", "elvator": "/Elevator",
        "SpwanPoints": [)" +
           spawnPaths + R"(], "chapters": [)" + chapterPaths + R"(],
        "guideManager": "/Guides", "GameComplete": "/Complete", "GameFailed": "/Failed"}]}
  ]
})";
}

class GameFlow : public testsupport::SceneFixture {
protected:
    // The setting is written first because the chapter is read during the load: tests compare
    // index right after this call, before any frame has run.
    void start(int storedChapter, int chapterObjects = 7) {
        if (storedChapter != -100) settings.setInt("chapter", storedChapter);
        load(playLevel(chapterObjects));
    }
    GameManager& game() { return component<GameManager>("/Game"); }
    PlayerMotor& motor() { return component<PlayerMotor>("/Holder/Player"); }
    // One character per guide, in order: "0010" means that G2 is the only one shown.
    std::string activeGuides() {
        std::string s;
        for (int k = 0; k < 4; ++k)
            s += object("/Guides/G" + std::to_string(k)).activeSelf() ? '1' : '0';
        return s;
    }
    // n should equal the number of chapter objects passed to start, because each one is looked up
    // by its path.
    std::string activeChapters(int n) {
        std::string s;
        for (int k = 0; k < n; ++k)
            s += object("/Level/Chapter" + std::to_string(k)).activeSelf() ? '1' : '0';
        return s;
    }
    // Each marker's stored value after the groups acted: 1 completed, 0 cleared, - untouched.
    std::string markers() {
        std::string s;
        for (int k = 0; k < 4; ++k) {
            // The key is the Identifier that playLevel gave the marker, so "step3" belongs to
            // chapter 3. Testing hasKey first keeps a stored 0 apart from a key that was never
            // written.
            std::string key = "step" + std::to_string(k);
            s += settings.hasKey(key) ? char('0' + settings.getInt(key)) : '-';
        }
        return s;
    }
};

// guides and chapters are compared straight after the load, markersAfterFirstFrame one frame
// later.
struct ChapterCase {
    int stored;
    int chapterObjects;
    std::string guides, chapters, markersAfterFirstFrame;
    bool elevatorAsked;
};

class ChapterSetUp : public GameFlow, public ::testing::WithParamInterface<ChapterCase> {};

TEST_P(ChapterSetUp, PreparesTheLevelForTheStoredChapter) {
    const ChapterCase& c = GetParam();
    start(c.stored, c.chapterObjects);
    EXPECT_EQ(game().index, c.stored);
    EXPECT_FALSE(motor().enabled()); // no walking until the start routine hands over
    EXPECT_EQ(activeGuides(), c.guides);
    EXPECT_EQ(activeChapters(c.chapterObjects), c.chapters);
    step();
    // A group acts only once its chapter object is active; index 0 activates none.
    EXPECT_EQ(markers(), c.markersAfterFirstFrame);
    glm::vec3 holder = object("/Holder").transform().position();
    // The holder is what gets placed and turned, not the player object under it.
    EXPECT_FLOAT_EQ(holder.x, c.stored * 10.0f);
    EXPECT_NEAR(object("/Holder").transform().eulerAngles().y, 90.0f, 1e-3);
    // Chapter 6 holds the player for two seconds, so one frame is too early for these checks; the
    // next tests cover it.
    if (c.stored != 6) {
        EXPECT_TRUE(motor().enabled()); // end of the first frame
        auto& e = component<Elvator>("/Elevator");
        // Either floor flag counts as a request, because the table records only whether the
        // elevator was asked, not which way it was sent.
        EXPECT_EQ(e.gotofloorNeg1 || e.gotofloorPos2, c.elevatorAsked);
    }
}

// The second row has just four chapter objects and expects none of them to be activated for
// chapter 2, while its guide, spawn point and elevator request still apply. In the third row
// Chapter3 is active, and its group clears step3 to 0 rather than completing it.
INSTANTIATE_TEST_SUITE_P(Table, ChapterSetUp,
                         ::testing::Values(ChapterCase{0, 7, "1000", "0000000", "----", false},
                                           ChapterCase{2, 4, "0010", "0000", "----", true},
                                           ChapterCase{3, 7, "0001", "0001000", "---0", true},
                                           ChapterCase{6, 7, "0000", "0000001", "----", false}));

TEST_F(GameFlow, ChapterSixWaitsTwoSecondsThenHidesItsObjectsAndCallsTheElevator) {
    start(6);
    step();
    EXPECT_FALSE(object("/Level/Crate").activeSelf()); // hidden at creation already
    // Shown again by hand, so that the check after the wait can only pass if the crate is hidden a
    // second time.
    object("/Level/Crate").setActive(true);
    stepSeconds(1.9);
    EXPECT_FALSE(motor().enabled());
    // About 2.05 seconds have now passed since the first frame, just over the two-second wait; the
    // check at 1.9 fell just under it.
    stepSeconds(0.15);
    EXPECT_TRUE(motor().enabled());
    EXPECT_FALSE(object("/Level/Crate").activeSelf());
    // The request may still be pending, or the car may already be on its way below zero; both show
    // that the ride was ordered.
    EXPECT_TRUE(component<Elvator>("/Elevator").gotofloorNeg2 ||
                object("/Elevator/Car").transform().position().y < 0);
}

TEST_F(GameFlow, ChapterSixWithoutAnElevatorStillHidesItsObjectsAtTheStart) {
    start(6);
    step();
    // The reference is dropped after the level has started but before the wait ends, so the start
    // routine meets the missing elevator when it resumes.
    component<GameManager>("/Game").elvator.reset();
    object("/Level/Crate").setActive(true);
    stepSeconds(2.05);
    EXPECT_TRUE(motor().enabled());
    EXPECT_FALSE(object("/Level/Crate").activeSelf()) << "only the ride is skipped";
}

TEST_F(GameFlow, AStoredChapterOutsideThePlayedOnesIsClampedAndKept) {
    // Playable chapters run from 0 to 6. A stored 7 plays chapter 6 but stays 7 in the settings,
    // and the -2 below plays chapter 0.
    start(7);
    EXPECT_EQ(game().index, 6);
    EXPECT_TRUE(log.contains("Stored chapter 7 is not a chapter; playing chapter 6"));
    EXPECT_EQ(settings.getInt("chapter"), 7);
    step(3);
    settings.setInt("chapter", -2);
    load(playLevel(7));
    EXPECT_EQ(game().index, 0);
}

// index is the chapter the level is loaded with, while stored and total are the settings at the
// moment act runs. They are separate because the stored chapter can differ from the one being
// played, as in menu_from_seven.
struct ProgressCase {
    const char* name;
    int index, stored, total;
    std::function<void(GameManager&)> act;
    int chapterAfter, totalAfter;
    const char* loads; // "" for none
};

class Progress : public GameFlow, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, AdvancesTheStoredChapterAndRaisesTheFurthestReached) {
    const ProgressCase& c = GetParam();
    start(c.index);
    // Written after the load, so these values affect the action under test but not the level's own
    // index.
    settings.setInt("chapter", c.stored);
    settings.setInt("TotalPassChapter", c.total);
    c.act(game());
    EXPECT_EQ(settings.getInt("chapter"), c.chapterAfter);
    EXPECT_EQ(settings.getInt("TotalPassChapter"), c.totalAfter);
    // Compares whether a scene load is waiting; a row with "" expects the current scene to stay.
    EXPECT_EQ(manager->loadPending(), std::string(c.loads) != "");
    // Advancing changes the settings, not the running level.
    EXPECT_EQ(game().index, c.index);
}

// Wrapping the member calls lets one table drive both ways of leaving a chapter.
auto cont = [](GameManager& g) { g.ContinueLevel(); };
auto toMenu = [](GameManager& g) { g.MainMenuWithChapterAddtion(); };

// Both actions add one to the stored chapter, and the total rises to the new value but never
// drops: from chapter 1 with total 6, the result is chapter 2 and total 6. Continuing stops at 6,
// while the menu path may go from 6 to 7. From 7 it stores 6 and leaves the total at 7.
INSTANTIATE_TEST_SUITE_P(
    Table, Progress,
    ::testing::Values(ProgressCase{"continue_story", 3, 3, 3, cont, 4, 4, ""},
                      ProgressCase{"continue_keeps_higher_total", 1, 1, 6, cont, 2, 6, ""},
                      ProgressCase{"continue_event_reloads", 4, 4, 4, cont, 5, 5, "MC_maps"},
                      ProgressCase{"continue_last_caps_at_six", 6, 6, 6, cont, 6, 6, "MC_maps"},
                      ProgressCase{"menu_from_five", 5, 5, 0, toMenu, 6, 6, "MainScene"},
                      ProgressCase{"menu_from_six", 6, 6, 6, toMenu, 7, 7, "MainScene"},
                      ProgressCase{"menu_from_seven", 6, 7, 7, toMenu, 6, 7, "MainScene"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFlow, PanelsFadeInOverHalfASecondAndTakeInput) {
    start(1);
    step();
    game().ShowLevelComplete();
    auto& group = component<engine::CanvasGroup>("/Complete");
    // No frame has run since the call, so the panel must take input at once and not when the fade
    // ends.
    EXPECT_TRUE(group.blocksRaycasts());
    EXPECT_TRUE(group.interactable());
    stepSeconds(0.25);
    // Half of the half-second fade gives an alpha of 0.5; the tolerance leaves room for the length
    // of a frame.
    EXPECT_NEAR(group.alpha(), 0.5f, 0.05f);
    stepSeconds(0.3);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
    EXPECT_TRUE(object("/Complete").activeSelf());
}

// Caught, the player stands: walking on they could step on the pads of a level that has ended.
TEST_F(GameFlow, TheFailurePanelStopsThePlayersWalkingAndTheCompletionPanelDoesNot) {
    start(1);
    // The motor starts disabled and is handed over at the end of the first frame. Without this
    // step the walking checks would prove nothing.
    step();
    game().ShowLevelComplete();
    EXPECT_TRUE(motor().enabled());
    game().ShowLevelFailed();
    EXPECT_TRUE(component<engine::CanvasGroup>("/Failed").blocksRaycasts());
    EXPECT_FALSE(motor().enabled());
}

} // namespace

namespace {

// The json delimiter is needed because the name "@Glass (single mesh)" contains a parenthesis
// followed by a quote, which would end a plain raw string. The pieces start with their renderers
// off and their bodies kinematic, so they are unseen and still until the glass breaks.
const char* kGlassLevel = R"json({
  "objects": [
    {"name": "Holder", "children": [{"name": "Player", "tag": "Player"}]},
    {"name": "Glass", "transform": {"position": [0, 0, 10]}, "children": [
      {"name": "@Glass (single mesh)"},
      {"name": "LookAt", "transform": {"position": [5, 0, 0]}},
      {"name": "Piece0", "components": [{"type": "MeshRenderer", "mesh": "cube", "enabled": false}, {"type": "BoxCollider"},
                                         {"type": "Rigidbody", "isKinematic": true}]},
      {"name": "Piece1", "transform": {"position": [1, 0, 0]}, "components": [{"type": "MeshRenderer", "mesh": "cube", "enabled": false},
                                         {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]}]},
    {"name": "Game", "components": [{"type": "GameManager", "Player": "/Holder/Player", "Glass": "/Glass",
      "SpwanPoints": ["/Holder"]}]},
    {"name": "Lift", "components": [{"type": "SaveChapter", "SOCs": ["/Lift/A", "/Lift/B", "/Lift/C"]},
                                    {"type": "ElvatorSave", "SaveEvlator": "/Lift"}],
     "children": [{"name": "A", "components": [{"type": "SaveOnComplete", "Identifier": "lift_a"}]},
                  {"name": "B", "components": [{"type": "SaveOnComplete", "Identifier": "lift_b"}]},
                  {"name": "C", "components": [{"type": "SaveOnComplete", "Identifier": "lift_c"}]}]}
  ]
})json";

using testsupport::SceneFixture;

TEST_F(SceneFixture, BreakingTheGlassLoosensEveryPieceButTurnsThePlayerOnlyOncePerDevice) {
    load(kGlassLevel);
    step();
    auto& game = component<GameManager>("/Game");
    game.BreakGlass();
    EXPECT_FALSE(object("/Glass/@Glass (single mesh)").activeSelf());
    for (const char* p : {"/Glass/Piece0", "/Glass/Piece1"}) {
        EXPECT_TRUE(object(p).getComponent<engine::MeshRenderer>()->enabled());
        EXPECT_FALSE(object(p).getComponent<engine::Rigidbody>()->isKinematic());
    }
    // Facing the LookAt child at (5, 0, 10) from the origin: a yaw of about 26.6 degrees.
    EXPECT_NEAR(object("/Holder/Player").transform().eulerAngles().y, 26.565f, 0.01f);
    EXPECT_EQ(settings.getInt("breakGlass"), 1);
    step(30);
    // Piece0 starts at (0, 0, 10), a distance of 10 from the origin, so anything beyond 10.01
    // after thirty frames shows real movement.
    EXPECT_GT(glm::length(object("/Glass/Piece0").transform().position()), 0.01f + 10.0f) << "the pieces fly";

    object("/Holder/Player").transform().setEulerAngles({0, 0, 0});
    // The settings survive the load, so breakGlass is still 1 and this break loosens the pieces
    // without turning the player.
    load(kGlassLevel); // the game restarted on the same device
    step();
    component<GameManager>("/Game").BreakGlass();
    EXPECT_NEAR(object("/Holder/Player").transform().eulerAngles().y, 0.0f, 1e-4);
    EXPECT_FALSE(object("/Glass/Piece1").getComponent<engine::Rigidbody>()->isKinematic());
}

TEST_F(SceneFixture, RestoringTheBrokenGlassOfAFinishedChapterTurnsNobody) {
    load(kGlassLevel);
    step();
    // Leaves the glass in the same state as BreakGlass does, but without the turn and without
    // writing the breakGlass key.
    component<GameManager>("/Game").RestoreBrokenGlass();
    EXPECT_FALSE(object("/Glass/@Glass (single mesh)").activeSelf());
    for (const char* p : {"/Glass/Piece0", "/Glass/Piece1"}) {
        EXPECT_TRUE(object(p).getComponent<engine::MeshRenderer>()->enabled());
        EXPECT_FALSE(object(p).getComponent<engine::Rigidbody>()->isKinematic());
    }
    EXPECT_NEAR(object("/Holder/Player").transform().eulerAngles().y, 0.0f, 1e-4);
    EXPECT_FALSE(settings.hasKey("breakGlass")) << "the first real break still turns the player";
}

// completed holds one character each for lift_a, lift_b and lift_c, in that order.
struct LiftCase {
    int chapter;
    std::string completed;
};

class ElevatorMarkers : public SceneFixture, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(ElevatorMarkers, ChaptersThatBeginWithARideCompleteTheFloorsPassed) {
    settings.setInt("chapter", GetParam().chapter);
    load(kGlassLevel);
    EXPECT_FALSE(settings.hasKey("lift_a")); // before the first frame: nothing yet
    step();
    std::string done;
    // A missing key and a stored 0 both read as '0' here, so a row does not tell a cleared marker
    // from an untouched one.
    for (const char* k : {"lift_a", "lift_b", "lift_c"})
        done += settings.getInt(k, 0) ? '1' : '0';
    EXPECT_EQ(done, GetParam().completed);
}

// Chapter 2 completes the first marker, chapter 3 all three, and the other chapters listed
// complete none.
INSTANTIATE_TEST_SUITE_P(Table, ElevatorMarkers,
                         ::testing::Values(LiftCase{0, "000"}, LiftCase{1, "000"}, LiftCase{2, "100"},
                                           LiftCase{3, "111"}, LiftCase{4, "000"}, LiftCase{6, "000"}));

} // namespace
