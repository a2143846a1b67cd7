/*
 * Checks how a SaveChapter group completes or clears the SaveOnComplete markers below it, and what
 * a single marker stores. A request is a flag set on the group that takes effect when a frame
 * runs, whereas calls on a marker act immediately. Results are read from the settings, from the
 * marker's alreadyComplete flag and from the door that its hook hides.
 */
#include "flow/SaveChapter.h"
#include "flow/SaveOnComplete.h"
#include "support/SceneFixture.h"

namespace {

const char* kChapter = R"({
  "objects": [
    {"name": "Chapter", "components": [{"type": "SaveChapter"}],
     "children": [
       {"name": "DoorStep", "components": [{"type": "SaveOnComplete", "Identifier": "door1",
          "onAlreadComplete": [{"target": "/Door", "type": "Object", "method": "SetActive", "arg": false}]}]},
       {"name": "LampStep", "components": [{"type": "SaveOnComplete", "Identifier": "lamp1"}]},
       {"name": "Hidden", "active": false, "components": [{"type": "SaveOnComplete", "Identifier": "hidden"}]}
     ]},
    {"name": "Door"},
    {"name": "Later", "active": false, "components": [{"type": "SaveChapter"}],
     "children": [{"name": "Step", "components": [{"type": "SaveOnComplete", "Identifier": "later1"}]}]}
  ]
})";

using testsupport::SceneFixture;

TEST_F(SceneFixture, BothRequestsInOneFrameCompleteThenClear) {
    load(kChapter);
    auto& group = component<SaveChapter>("/Chapter");
    group.AutoComplete = true;
    group.AutoDeleteComplete = true;
    step();
    EXPECT_FALSE(object("/Door").activeSelf()); // the finishing hook ran
    // Completing stores 1 and clearing stores 0, so a final 0 together with a hidden door proves
    // the order: completion ran first, then the clear.
    EXPECT_EQ(settings.getInt("door1", -1), 0);
    EXPECT_EQ(settings.getInt("lamp1", -1), 0);
    EXPECT_TRUE(component<SaveOnComplete>("/Chapter/DoorStep").alreadyComplete);
    EXPECT_FALSE(settings.hasKey("hidden")); // markers on inactive objects are left alone
    // DoorStep and LampStep; the marker on the inactive child was not collected.
    EXPECT_EQ(group.SOCs.size(), 2u);
    EXPECT_FALSE(group.AutoComplete || group.AutoDeleteComplete);
}

TEST_F(SceneFixture, AGroupOnAnInactiveObjectKeepsItsRequestUntilActivated) {
    load(kChapter);
    auto& later = *object("/Later").getComponent<SaveChapter>();
    later.AutoComplete = true;
    // Several frames pass, to show that the request is neither carried out nor lost while the
    // object is inactive.
    step(3);
    EXPECT_FALSE(settings.hasKey("later1"));
    object("/Later").setActive(true);
    step();
    EXPECT_EQ(settings.getInt("later1"), 1);
}

TEST_F(SceneFixture, MarkerOperationsStoreOneOrZeroAndTheHookRunsOnEveryCompletion) {
    load(kChapter);
    auto& m = component<SaveOnComplete>("/Chapter/DoorStep");
    int fired = 0;
    // Code listeners go on the hook through the scene binding's object: count door toggles.
    object("/Door").setActive(true);
    m.AutoComplete();
    fired += object("/Door").activeSelf() ? 0 : 1;
    // Shown again so that the second completion has something to hide; otherwise the door would
    // still be inactive from the first.
    object("/Door").setActive(true);
    m.AutoComplete();
    fired += object("/Door").activeSelf() ? 0 : 1;
    EXPECT_EQ(fired, 2);
    m.DeleteComplete();
    EXPECT_EQ(settings.getInt("door1", -1), 0);
    // Clearing resets the stored value but leaves the flag in memory set.
    EXPECT_TRUE(m.alreadyComplete);
    auto& lamp = component<SaveOnComplete>("/Chapter/LampStep");
    lamp.SaveAction();
    EXPECT_EQ(settings.getInt("lamp1"), 1);
}

} // namespace
