/*
 * Checks how a player's carried list takes, counts, finds and drops item records, how switching
 * the player off and on fires its events, and how a sensor sets tagged floor pieces loose. Item
 * records are assets shared by pointer, so the tests compare identities and read a raised count
 * from the asset itself. The Carrying tests call the list directly and step the scene only for the
 * debug removal, which is served during a step. The Crumbling tests move the sensor onto a piece
 * and step, so that physics finds the contact.
 */
#include "platform/physics/Physics.h"
#include "player/Item.h"
#include "player/PlayerCollection.h"
#include "player/PlayerDetectionSystem.h"
#include "player/Player_Event.h"
#include "support/SceneFixture.h"

namespace {

// The map is carried from the start, so it stands first in the list. Both coins have the same name
// but differ in id, which shows whether records are merged by name. The lamp starts switched off,
// so finding it on proves that OnActive fired.
const char* kCarrier = R"({
  "assets": {
    "coin":  {"type": "Item", "isGetable": true, "id": 1, "count": 5, "name": "Coin", "msg": "A coin"},
    "coin2": {"type": "Item", "isGetable": true, "id": 2, "count": 0, "name": "Coin", "msg": "Another coin"},
    "map":   {"type": "Item", "isGetable": true, "id": 3, "count": 1, "name": "Map", "msg": "A map"}
  },
  "objects": [
    {"name": "Player", "components": [{"type": "PlayerCollection", "Items": ["map"]},
                                      {"type": "Player_Event",
                                       "OnActive": [{"target": "/Lamp", "type": "Object", "method": "SetActive", "arg": true}],
                                       "OnDeactive": [{"target": "/Lamp", "type": "Object", "method": "SetActive", "arg": false}]}]},
    {"name": "Lamp", "active": false}
  ]
})";

class Carrying : public testsupport::SceneFixture {
protected:
    void SetUp() override { load(kCarrier); }
    PlayerCollection& bag() { return component<PlayerCollection>("/Player"); }
    // Takes the asset's key, such as "coin", not the number in its id field. The result shares the
    // scene's own record and is null if the asset is not an Item.
    std::shared_ptr<Item> item(const std::string& id) {
        return std::dynamic_pointer_cast<Item>(scene->assets().at(id));
    }
};

TEST_F(Carrying, TakingARecordAgainRaisesItsCountAndKeepsOneEntry) {
    bag().AddItem(item("coin"));
    EXPECT_EQ(item("coin")->count, 5) << "a first take keeps the authored count";
    bag().AddItem(item("coin"));
    EXPECT_EQ(item("coin")->count, 6);
    EXPECT_EQ(bag().Items, (std::vector<std::shared_ptr<Item>>{item("map"), item("coin")}));
}

TEST_F(Carrying, RecordsAreToldApartByIdentityAndLookedUpByExactName) {
    bag().AddItem(item("coin"));
    bag().AddItem(item("coin2")); // same name, a different thing
    EXPECT_EQ(bag().Items.size(), 3u);
    EXPECT_EQ(item("coin2")->count, 0);
    // Two carried records are called "Coin"; the one taken first is returned. Case and a trailing
    // space both count, as the next two lookups show.
    EXPECT_EQ(bag().Get("Coin"), item("coin"));
    EXPECT_EQ(bag().Get("coin"), nullptr);
    EXPECT_EQ(bag().Get("Coin "), nullptr);
    EXPECT_EQ(bag().Get(2), item("coin2"));
    EXPECT_EQ(bag().Get(7), nullptr);
}

TEST_F(Carrying, RemovedRecordComesBackAtTheEnd) {
    bag().AddItem(item("coin"));
    bag().Remove(item("map"));
    bag().Remove(item("coin2")); // not carried: nothing changes
    EXPECT_EQ(bag().Items, (std::vector<std::shared_ptr<Item>>{item("coin")}));
    bag().AddItem(item("map"));
    EXPECT_EQ(bag().Items, (std::vector<std::shared_ptr<Item>>{item("coin"), item("map")}));
    EXPECT_EQ(item("map")->count, 1) << "adding again after removal appends; it does not count up";
}

TEST_F(Carrying, DebugRemovalTakesTheIndexedItemOnceAndIgnoresAnIndexOutsideTheList) {
    bag().AddItem(item("coin"));
    // Index 0 is the map. The flag is the request and the step clears it once served.
    // debugRemoveId stays 0, so if the flag were left set, the second step would take the coin as
    // well.
    bag().debugRemoveId = 0;
    bag().debugUpdateRemove = true;
    step();
    EXPECT_FALSE(bag().debugUpdateRemove);
    EXPECT_EQ(bag().Items, (std::vector<std::shared_ptr<Item>>{item("coin")}));
    step();
    EXPECT_EQ(bag().Items.size(), 1u) << "served once";

    // With one item left, 1 is just past the end and -1 just before the start. The request is
    // still used up, and the log says why nothing was removed.
    for (int bad : {1, -1}) {
        log.clear();
        bag().debugRemoveId = bad;
        bag().debugUpdateRemove = true;
        step();
        EXPECT_FALSE(bag().debugUpdateRemove);
        EXPECT_EQ(bag().Items, (std::vector<std::shared_ptr<Item>>{item("coin")}));
        EXPECT_EQ(log.texts(),
                  (std::vector<std::string>{"debugRemoveId " + std::to_string(bad) +
                                            " is not an index of Items (1 carried); nothing removed"}));
    }
}

TEST_F(Carrying, PlayerEventFiresOnEachSwitchOffAndOn) {
    EXPECT_TRUE(object("/Lamp").activeSelf()) << "fired when the active object was created";
    // No step runs between the switch and the check, so the events must fire inside setActive
    // itself.
    object("/Player").setActive(false);
    EXPECT_FALSE(object("/Lamp").activeSelf());
    object("/Player").setActive(true);
    EXPECT_TRUE(object("/Lamp").activeSelf());
}

// A sensor below the player and a strip of crumbling floor: held pieces, one without a body, one
// that is not floor.
const char* kCrumble = R"({
  "objects": [
    {"name": "Sensor", "transform": {"position": [0, 5, 0]},
     "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.4},
                    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                    {"type": "PlayerDetectionSystem"}]},
    {"name": "Piece", "tag": "ground", "transform": {"position": [0, 0, 0]},
     "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]},
    {"name": "Bare", "tag": "ground", "transform": {"position": [3, 0, 0]}, "components": [{"type": "BoxCollider"}]},
    {"name": "Crate", "transform": {"position": [6, 0, 0]},
     "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]}
  ]
})";

class Crumbling : public testsupport::SceneFixture {
protected:
    // The first step runs with the sensor at height 5, clear of the floor, so that a later touch
    // is a fresh entry into the trigger.
    void SetUp() override {
        load(kCrumble);
        step();
    }
    // The sensor's radius is 0.4, so set 0.6 above a piece's centre it reaches down to 0.2 above
    // that centre. Pieces stand 3 units apart along x, which keeps the touch to the one named.
    void touch(const std::string& path) {
        object("/Sensor").transform().setPosition(object(path).transform().position() +
                                                  glm::vec3(0, 0.6f, 0));
        step(3);
    }
    engine::Rigidbody& body(const std::string& path) { return component<engine::Rigidbody>(path); }
};

TEST_F(Crumbling, TouchedGroundPieceFallsAndASecondTouchChangesNothing) {
    touch("/Piece");
    EXPECT_FALSE(body("/Piece").isKinematic());
    step(20);
    EXPECT_LT(object("/Piece").transform().position().y, -0.1f) << "it falls under physics";

    auto& piece = component<engine::BoxCollider>("/Piece");
    log.clear();
    // The piece has fallen by now, so the second touch is sent by hand. The body is already loose,
    // and the call must neither hold it again nor log.
    object("/Sensor").sendTriggerEnter(piece);
    EXPECT_FALSE(body("/Piece").isKinematic());
    EXPECT_TRUE(log.texts().empty());
}

TEST_F(Crumbling, OnlyGroundWithABodyIsSetLooseAndABareOneSaysSoOnce) {
    // The crate has a body but no tag and the bare piece a tag but no body, so each lacks one of
    // the two conditions.
    touch("/Crate");
    EXPECT_TRUE(body("/Crate").isKinematic()) << "not tagged ground";
    log.clear();
    touch("/Bare");
    // The whole log is compared, so a message repeated during the three steps of the touch would
    // fail here.
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"ground piece /Bare has no rigid body; it stays where it is"}));
    EXPECT_FLOAT_EQ(object("/Bare").transform().position().y, 0.0f);
    EXPECT_TRUE(body("/Piece").isKinematic());
}

} // namespace
