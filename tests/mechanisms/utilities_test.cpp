#include "mechanisms/Destoryer.h"
#include "mechanisms/changeButtonMat.h"
#include "support/SceneFixture.h"

namespace {

const char* kLevel = R"({
  "assets": {"stone": {"type": "Material", "colour": [0.5, 0.5, 0.5]}},
  "objects": [
    {"name": "Debris", "components": [{"type": "Destoryer", "timer": 1}]},
    {"name": "Rubble", "components": [{"type": "Destoryer", "timer": 0.5}]},
    {"name": "ButtonA", "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "stone"},
                                       {"type": "changeButtonMat", "_Color": [0.1, 0.9, 0.2, 1]}]},
    {"name": "ButtonB", "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "stone"},
                                       {"type": "changeButtonMat", "_Color": [0.9, 0.1, 0.1, 1]}]}
  ]
})";

class Utilities : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        load(kLevel);
        step();
    }
};

TEST_F(Utilities, DebrisEnabledTwiceIsRemovedByTheFirstRemovalDue) {
    stepSeconds(0.5);
    object("/Debris").setActive(false);
    object("/Debris").setActive(true); // a second removal, due at 1.5 s
    EXPECT_EQ(scene->find("/Rubble"), nullptr);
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
    EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial());
}

} // namespace
