/*
 * Loads a five-chapter level with chapter 4 stored and checks where the player's holder lands,
 * which doors open and which checkpoint keys survive. The settings written before the load are the
 * input; the loaded scene and those same settings are the output. One test runs a table of starts,
 * while the other calls Reach and RetryFromCheckpoint and reads back the keys that the table feeds
 * in, so together they cover both halves of a retry.
 */
#include <map>
#include <string>

#include "flow/Checkpoint.h"
#include "flow/GameManager.h"
#include "support/SceneFixture.h"

namespace {

// A play level of five chapters; chapter 4 has two checkpoints, each of which opens a door of its
// own when it is restored.
const char* kLevel = R"({
  "objects": [
    {"name": "Holder", "children": [{"name": "Player", "tag": "Player"}]},
    {"name": "Spawns", "children": [{"name": "S0"}, {"name": "S1"}, {"name": "S2"}, {"name": "S3"},
      {"name": "S4", "transform": {"position": [1, 0, 2], "rotation": [0, 90, 0]}}]},
    {"name": "Level", "children": [{"name": "C0"}, {"name": "C1"}, {"name": "C2"}, {"name": "C3"},
      {"name": "C4", "active": false, "children": [
        {"name": "DoorA"}, {"name": "DoorB"},
        {"name": "A", "transform": {"position": [10, 0, 0], "rotation": [0, 180, 0]},
         "components": [{"type": "Checkpoint", "Identifier": "cp_a",
           "OnRestore": [{"target": "/Level/C4/DoorA", "type": "Object", "method": "SetActive", "arg": false}]}]},
        {"name": "B", "transform": {"position": [20, 0, 5], "rotation": [0, 270, 0]},
         "components": [{"type": "Checkpoint", "Identifier": "cp_b",
           "OnRestore": [{"target": "/Level/C4/DoorB", "type": "Object", "method": "SetActive", "arg": false}]}]}
      ]}]},
    {"name": "Game", "components": [{"type": "GameManager", "Player": "/Holder/Player",
      "SpwanPoints": ["/Spawns/S0", "/Spawns/S1", "/Spawns/S2", "/Spawns/S3", "/Spawns/S4"],
      "chapters": ["/Level/C0", "/Level/C1", "/Level/C2", "/Level/C3", "/Level/C4"]}]}
  ]
})";

class Checkpoints : public testsupport::SceneFixture {
protected:
    // The settings must be in place before the load, because the level's start decides from them
    // between the spawn and a checkpoint. Two frames then run before a test reads any result.
    void start(const std::map<std::string, int>& stored) {
        settings.setInt("chapter", 4);
        for (const auto& [key, value] : stored)
            settings.setInt(key, value);
        load(kLevel);
        step(2);
    }
    float holderX() { return object("/Holder").transform().position().x; }
    float holderYaw() { return object("/Holder").transform().eulerAngles().y; }
    // OnRestore opens a door by calling SetActive(false) on it, so an inactive door object is an
    // open one.
    bool open(const char* door) { return !object(std::string("/Level/C4/") + door).activeSelf(); }
};

// Retry resumes at the last checkpoint reached, with the steps of every one reached replayed;
// any other start (no Retry, or Retry in another chapter) starts at the spawn and clears them.
TEST_F(Checkpoints, RetryResumesAtTheLastReachedAndAnyOtherStartClearsThem) {
    struct Case {
        const char* what;
        std::map<std::string, int> stored;
        float x, yaw;
        bool doorA, doorB;
        int a, b;
    };
    // Positions come from the level text: B stands at x 20 with yaw 270, A at 10 and 180, spawn S4
    // at 1 and 90. With both reached, B sets the pose, yet DoorA opens too.
    const Case cases[] = {
        {"both reached, retried", {{"cp_a", 1}, {"cp_b", 1}, {"retryChapter", 4}}, 20, 270, true, true, 1, 1},
        {"the first reached, retried", {{"cp_a", 1}, {"retryChapter", 4}}, 10, 180, true, false, 1, 0},
        {"none reached, retried", {{"retryChapter", 4}}, 1, 90, false, false, 0, 0},
        {"both reached, started anew", {{"cp_a", 1}, {"cp_b", 1}}, 1, 90, false, false, 0, 0},
        {"retried in another chapter", {{"cp_a", 1}, {"retryChapter", 3}}, 1, 90, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one fixture, so a key left by the previous row would change this one.
        settings.deleteAll();
        start(c.stored);
        EXPECT_NEAR(holderX(), c.x, 1e-4f);
        EXPECT_NEAR(holderYaw(), c.yaw, 1e-3f);
        EXPECT_EQ(open("DoorA"), c.doorA);
        EXPECT_EQ(open("DoorB"), c.doorB);
        EXPECT_EQ(settings.getInt("cp_a", 0), c.a);
        EXPECT_EQ(settings.getInt("cp_b", 0), c.b);
        // In this table x is 1 for the spawn rows alone; 10 and 20 mean a checkpoint was used.
        EXPECT_EQ(component<GameManager>("/Game").resumedAtCheckpoint(), c.x != 1);
        EXPECT_FALSE(settings.hasKey("retryChapter")) << "a retry resumes once";
    }
}

TEST_F(Checkpoints, ReachingOneStoresItAndRetryMarksTheChapterForTheNextStart) {
    start({});
    component<Checkpoint>("/Level/C4/A").Reach();
    EXPECT_EQ(settings.getInt("cp_a", 0), 1);
    // Stricter than reading with a default of 0: neither the start nor reaching A may create this
    // key.
    EXPECT_FALSE(settings.hasKey("cp_b"));
    component<GameManager>("/Game").RetryFromCheckpoint();
    EXPECT_EQ(settings.getInt("retryChapter", -1), 4);
}

} // namespace
