/*
 * Checks timed removal of objects and the recolouring and sinking of pressed buttons in a single
 * level. Setup loads it and runs one step, which starts the removal timers, so times in the tests
 * count from there. Buttons A and B share one material on purpose: a recolour that leaked into the
 * shared asset would show on the other button.
 */
#include "mechanisms/Destoryer.h"
#include "mechanisms/changeButtonMat.h"
#include "support/SceneFixture.h"

namespace {

// The pad is 0.06 high with its centre at 0.03, which puts its bottom at height 0.
const char* kUtilitiesLevel = R"({
  "assets": {"stone": {"type": "Material", "colour": [0.5, 0.5, 0.5]}},
  "objects": [
    {"name": "Debris", "components": [{"type": "Destoryer", "timer": 1}]},
    {"name": "Rubble", "components": [{"type": "Destoryer", "timer": 0.5}]},
    {"name": "ButtonA", "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "stone"},
                                       {"type": "changeButtonMat", "_Color": [0.1, 0.9, 0.2, 1]}]},
    {"name": "ButtonB", "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "stone"},
                                       {"type": "changeButtonMat", "_Color": [0.9, 0.1, 0.1, 1]}]},
    {"name": "Pad", "transform": {"position": [0, 0.03, 0], "scale": [2, 0.06, 2]},
     "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "stone"},
                    {"type": "changeButtonMat", "_Color": [0.2, 0.85, 0.35, 1], "pressedHeight": 0.02}]}
  ]
})";

class Utilities : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        load(kUtilitiesLevel);
        step();
    }
};

TEST_F(Utilities, DebrisEnabledTwiceIsRemovedByTheFirstRemovalDue) {
    stepSeconds(0.5);
    object("/Debris").setActive(false);
    object("/Debris").setActive(true); // a second removal, due at 1.5 s
    // Rubble's 0.5 s timer has run out by now, which shows that removals do happen on this clock.
    EXPECT_EQ(scene->find("/Rubble"), nullptr);
    // This reaches 0.95 s, just short of the first removal at 1 s; the next wait passes it at 1.05
    // s, well before the second one.
    stepSeconds(0.45);
    ASSERT_NE(scene->find("/Debris"), nullptr);
    stepSeconds(0.1);
    EXPECT_EQ(scene->find("/Debris"), nullptr);
    stepSeconds(1.0); // the second removal finds nothing left to remove
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Utilities, ChangeMatRecoloursOnlyItsOwnObject) {
    component<changeButtonMat>("/ButtonA").ChangeMat();
    auto& a = component<engine::MeshRenderer>("/ButtonA");
    auto& b = component<engine::MeshRenderer>("/ButtonB");
    EXPECT_EQ(a.material().colour, engine::Color(0.1f, 0.9f, 0.2f, 1.0f));
    EXPECT_FALSE(b.hasOwnMaterial());
    EXPECT_EQ(b.sharedMaterial()->colour, engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    // Both renderers still point to the same shared material, so the new colour went into a
    // material of ButtonA's own.
    EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial());
    // Without a pressed height a button keeps its shape.
    EXPECT_EQ(object("/ButtonA").transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(object("/ButtonA").transform().localPosition(), glm::vec3(0.0f));
}

// A used pad sinks to its pressed height on the floor, once, as well as changing colour.
TEST_F(Utilities, APadWithAPressedHeightSinksOnceKeepingItsBottom) {
    auto& pad = component<changeButtonMat>("/Pad");
    engine::Transform& t = object("/Pad").transform();
    // Losing 0.04 of height lowers the centre by half of that, 0.03 - 0.02 = 0.01. The second
    // press must leave both numbers as they are.
    for (int press = 0; press < 2; ++press) {
        pad.ChangeMat();
        EXPECT_NEAR(t.localScale().y, 0.02f, 1e-6f);
        EXPECT_NEAR(t.localPosition().y, 0.01f, 1e-6f) << "the bottom stays on the floor";
        EXPECT_EQ(t.localScale().x, 2.0f);
    }
}

} // namespace
