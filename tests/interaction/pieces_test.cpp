/*
 * Loads one small scene and checks a sliding door, a pickable and a requirement asset, each on its
 * own. The fixture loads the scene afresh and runs one frame before every test, so a door moved or
 * a flag set in one test is not seen by the next.
 */
#include "interaction/InteractableObject.h"
#include "interaction/OpenDoor.h"
#include "interaction/RequirementObj.h"
#include "platform/core/Layers.h"
#include "support/SceneFixture.h"

namespace {

const char* kPieces = R"({
  "layers": {"Interactable": 8},
  "assets": {
    "coin": {"type": "Item", "isGetable": true, "id": 1, "count": 1, "name": "Coin", "msg": "A coin"},
    "needsCoin": {"type": "RequirementObj", "RequiredBase": true, "isComplete": true, "requiredItem": "coin"}
  },
  "objects": [
    {"name": "Gate", "transform": {"position": [10, 0, 0]},
     "components": [{"type": "OpenDoor", "DoorMesh": "./Leaf", "moveDir": [12, 0, 4]}],
     "children": [{"name": "Leaf", "transform": {"position": [0, 1, 0]}}]},
    {"name": "Coin", "components": [{"type": "InteractableObject", "Details": "coin"}]}
  ]
})";

class Pieces : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        load(kPieces);
        step();
    }
    OpenDoor& gate() { return component<OpenDoor>("/Gate"); }
    glm::vec3 leaf() { return object("/Gate/Leaf").transform().position(); }
};

TEST_F(Pieces, InteractablesPutThemselvesOnTheInteractableLayer) {
    EXPECT_EQ(object("/Gate").layer(), 8);
    EXPECT_EQ(object("/Coin").layer(), 8);
    // The layer is set on the object that has the component and is not handed down to its
    // children.
    EXPECT_EQ(object("/Gate/Leaf").layer(), engine::Layers::Default);
}

TEST_F(Pieces, SlidingDoorReachesItsWorldTargetInHalfASecondAndCountsOpenAtOnce) {
    gate().DoAnimation();
    EXPECT_TRUE(gate().isActionComplete());
    stepSeconds(0.25);
    EXPECT_GT(leaf().x, 10.0f);
    EXPECT_LT(leaf().x, 12.0f);
    stepSeconds(0.1);
    // The calls come 0.35 s apart. Even if this one starts a fresh half second, that ends at 0.85
    // s, before the 0.95 s at which the position is read.
    gate().DoAnimation(); // a second call mid-slide goes to the same place
    stepSeconds(0.6);
    EXPECT_NEAR(leaf().x, 12.0f, 1e-4);
    // Were moveDir added to the gate's own position, x would end at 22 and not at 12.
    EXPECT_NEAR(leaf().y, 0.0f, 1e-4) << "a world position, not an offset from the door";
    EXPECT_NEAR(leaf().z, 4.0f, 1e-4);
}

TEST_F(Pieces, PickableVanishesWhenTakenAndKeepsItsItem) {
    auto& coin = component<InteractableObject>("/Coin");
    EXPECT_TRUE(coin.isGetable());
    EXPECT_EQ(coin.typeName(), "InteractableObject");
    EXPECT_EQ(coin.GetItem(), scene->assets().at("coin"));
    coin.DoAnimation();
    EXPECT_FALSE(object("/Coin").activeSelf());
    EXPECT_FALSE(coin.isActionComplete()) << "nothing of its own sets it";
}

TEST_F(Pieces, RequirementIsCompleteOnlyWithBothActions) {
    auto req = std::dynamic_pointer_cast<RequirementObj>(scene->assets().at("needsCoin"));
    ASSERT_TRUE(req);
    EXPECT_EQ(req->requiredItem, scene->assets().at("coin"));
    EXPECT_EQ(req->msgRequiredBase, "Required Key");
    EXPECT_EQ(req->msgActionBase, "Action Required");
    EXPECT_FALSE(req->CheckForComplete()) << "isComplete does not count";
    req->oneActionComplete = true;
    EXPECT_FALSE(req->CheckForComplete());
    req->twoActionComplete = true;
    // With isComplete cleared, the true result below can come only from the two action flags.
    req->isComplete = false;
    EXPECT_TRUE(req->CheckForComplete());
}

} // namespace
