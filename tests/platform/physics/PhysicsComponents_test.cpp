/*
 * Runs the physics components inside a small scene and checks what they report and where their
 * objects end up. PhysicsScene lays down a floor whose top is y = 0 and offers helpers to add
 * boxes, bodies and a character. Tests then advance time through the fixture's step functions or
 * by calling fixedStep on the physics system, and read the transforms and the callbacks that
 * ContactProbe has stored. Further tests load a scene from JSON, look for error texts in bad ones,
 * and run a table of changes that must wake a sleeping crate.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Layers.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Writes down what its object hears from the physics world.
class ContactProbe : public Component {
    GRIP_COMPONENT(ContactProbe)

public:
    std::vector<std::string> triggers;
    // Held by value, so a test can still read tags and contact points long after the callback has
    // returned. The object and transform pointers inside are not owned.
    std::vector<Collision> collisions;
    std::vector<ControllerHit> hits;
    // What the controller said of itself while each hit was heard.
    std::vector<glm::vec3> velocitiesAtHit;
    // Grows in step with hits and velocitiesAtHit: index i in all three vectors is the same hit.
    std::vector<int> flagsAtHit;
    // Zero means listen only; a positive value turns each hit on a loose body into an impulse.
    float pushFactor = 0.0f;

protected:
    // Keeps the other side's tag, not its name, so an object nobody tagged shows up as "Untagged".
    void onTriggerEnter(Collider& other) override { triggers.push_back(other.tag()); }
    void onCollisionEnter(const Collision& c) override { collisions.push_back(c); }
    // Records first and pushes afterwards, so the stored velocity and flags are those the
    // controller held when the callback began. It runs while move() is still under way, which is
    // why the values are copied here instead of being read after the move.
    void onControllerHit(const ControllerHit& hit) override {
        hits.push_back(hit);
        velocitiesAtHit.push_back(hit.controller->velocity());
        flagsAtHit.push_back(hit.controller->collisionFlags());
        // The null check has to come before isKinematic(): a hit on something without a Rigidbody,
        // such as the floor, arrives with a null pointer.
        if (pushFactor > 0 && hit.rigidbody && !hit.rigidbody->isKinematic())
            hit.rigidbody->addForceAtPosition(hit.moveDirection * pushFactor, hit.point, ForceMode::Impulse);
    }
};

GRIP_REGISTER(ContactProbe) {
}

// Walks its character body each physics step the way the player's walk does, inside the frame.
class StepWalker : public Component {
    GRIP_COMPONENT(StepWalker)

public:
    glm::vec3 velocity{0.0f};
    // Flags returned by the latest move; each physics step overwrites them.
    int lastFlags = 0;

protected:
    void onFixedUpdate() override {
        // The constant 2 units per second downwards keeps the character pressed on the floor, so a
        // level walk still reports Below. Velocity is per second, hence the multiplication by the
        // fixed step.
        lastFlags =
            getComponent<CharacterController>()->move((velocity + glm::vec3(0, -2, 0)) * fixedDeltaTime());
    }
};

GRIP_REGISTER(StepWalker) {
}

class PhysicsScene : public testsupport::SceneFixture {
public:
    // The floor is 1 thick and centred at -0.5, so its top lies at y = 0 and it reaches 20 units
    // each way in x and z. Heights in the tests count from that top.
    PhysicsScene() {
        makeScene();
        Object& floor = box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        floor.setTag("ground");
    }

    // Size is the full edge length, so {1, 1, 1} reaches 0.5 from the centre. Without a later call
    // to body() the result is a static collider.
    Object& box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false) {
        Object& o = scene->createObject(name);
        o.transform().setPosition(position);
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        return o;
    }

    // Turns a box into a moving body: kinematic ones follow their transform, the others are moved
    // by the simulation.
    Rigidbody& body(Object& o, bool kinematic, float mass = 1.0f) {
        auto& rb = o.addComponent<Rigidbody>();
        rb.setMass(mass);
        rb.setKinematic(kinematic);
        return rb;
    }

    // Takes the point where the feet should be. The object's origin is the middle of the
    // character, 1.0 above the feet, and 0.08 is the gap kept to the ground, so feet at y = 0 put
    // the object at y = 1.08. Each call repoints playerProbe to the newest player.
    CharacterController& player(glm::vec3 feet) {
        Object& o = scene->createObject("Player");
        o.setTag("Player");
        o.transform().setPosition(feet + glm::vec3(0, 1.0f + 0.08f, 0));
        auto& cc = o.addComponent<CharacterController>();
        playerProbe = &o.addComponent<ContactProbe>();
        return cc;
    }

    // One physics step per call, as the player's walk does it.
    void walk(CharacterController& cc, glm::vec3 velocity, int steps) {
        for (int i = 0; i < steps; ++i) {
            // Moves first and steps second, with the same downward pull as StepWalker. At 0.02 s a
            // velocity of 5 gives 0.1 units per step, so 60 steps cover 6 units, and the pull adds
            // 0.04 downwards.
            cc.move((velocity + glm::vec3(0, -2, 0)) * 0.02f);
            scene->system<PhysicsSystem>()->fixedStep(0.02);
        }
    }

    PhysicsSystem& physics() { return *scene->system<PhysicsSystem>(); }
    // Not owned, and null until player() has been called.
    ContactProbe* playerProbe = nullptr;
};

} // namespace

TEST_F(PhysicsScene, TriggerZoneHearsThePlayerOncePerEntryAndAgainAfterLeaving) {
    // The zone spans z = 4 to 6.
    Object& zone = box("TaskZone", {0, 1, 5}, {2, 2, 2}, true);
    auto& probe = zone.addComponent<ContactProbe>();
    auto& cc = player({0, 0, 0});
    walk(cc, {0, 0, 0}, 2);
    // Six units from z = 0 end at the zone's far face, still overlapping it, so dozens of steps
    // inside must add no second entry.
    walk(cc, {0, 0, 5}, 60);
    ASSERT_EQ(probe.triggers, std::vector<std::string>{"Player"});
    EXPECT_EQ(playerProbe->triggers, std::vector<std::string>{"Untagged"});
    // Back to about z = 0, clear of the zone; without this exit the next walk could not count as a
    // new entry.
    walk(cc, {0, 0, -5}, 60);
    walk(cc, {0, 0, 5}, 60);
    EXPECT_EQ(probe.triggers.size(), 2u);
    // A trigger must report through onTriggerEnter alone and not also as a collision.
    EXPECT_TRUE(probe.collisions.empty());
}

TEST_F(PhysicsScene, WalksTenUnitsPerSecondInsideTheFrameAndEntersAZoneOnTheWay) {
    Object& zone = box("TaskZone", {0, 1, 6}, {4, 2, 1}, true);
    auto& probe = zone.addComponent<ContactProbe>();
    auto& cc = player({0, 0, 0});
    auto& walker = cc.object().addComponent<StepWalker>();
    // Lets the character settle with no walking speed, so the start position is taken on the
    // ground.
    stepSeconds(0.1);
    ASSERT_TRUE(cc.isGrounded());
    float z = cc.transform().position().z;
    walker.velocity = {0, 0, 10};
    stepSeconds(1.0);
    // With steps of 0.02 s one step covers 0.2 units, so the tolerance admits one step more or
    // less than expected.
    EXPECT_NEAR(cc.transform().position().z - z, 10.0f, 0.25f);
    // Sides must be absent: the zone lies across the path at z = 5.5 to 6.5, and a trigger may not
    // block the walk.
    EXPECT_EQ(walker.lastFlags, CharacterController::Below);
    EXPECT_NEAR(cc.velocity().z, 10.0f, 0.01f);
    EXPECT_EQ(probe.triggers, std::vector<std::string>{"Player"});
}

// A pad, a spot or a line across a doorway is entered however fast the body crosses it: a move
// that starts before a thin trigger and ends past it, within one physics step, is an entry, and
// so is each crossing after it; a trigger it starts in and stays in is heard only once.
TEST_F(PhysicsScene, ATriggerCrossedBetweenTwoStepsIsEnteredAllTheSame) {
    // Only 0.1 thick, from z = 2.95 to 3.05, so a move of 6 units has no end point inside it. The
    // larger zone below reaches from z = -2 to 2 and holds the player from the start.
    Object& line = box("Line", {0, 1, 3}, {4, 2, 0.1f}, true);
    auto& heard = line.addComponent<ContactProbe>();
    Object& zone = box("Zone", {0, 1, 0}, {4, 2, 4}, true);
    auto& stayed = zone.addComponent<ContactProbe>();
    auto& cc = player({0, 0, 0});
    walk(cc, {0, 0, 0}, 2);
    ASSERT_EQ(stayed.triggers.size(), 1u);
    // Six units in a step: from before the line to well past it.
    walk(cc, {0, 0, 300}, 1);
    EXPECT_GT(cc.transform().position().z, 5.0f);
    EXPECT_EQ(heard.triggers, std::vector<std::string>{"Player"});
    walk(cc, {0, 0, 0}, 2);
    walk(cc, {0, 0, -300}, 1); // back over it, into the zone again
    walk(cc, {0, 0, 0}, 2);
    EXPECT_EQ(heard.triggers.size(), 2u);
    EXPECT_EQ(stayed.triggers.size(), 2u);
    // Two entries into the zone, at the start and on the return, plus two crossings of the line
    // make four.
    EXPECT_EQ(playerProbe->triggers.size(), 4u) << "the body hears every entry too";
}

TEST_F(PhysicsScene, KinematicHandEntersAStaticTriggerAndBothSidesHearIt) {
    // The handle begins at x = 2.75 and the hand reaches 0.1 ahead of its centre. At i = 26 its
    // front is at 2.7, at i = 27 it is at 2.8, so entry falls there and the last two steps must
    // stay silent.
    Object& handle = box("LeftHandle", {3, 1, 0}, {0.5f, 0.5f, 0.5f}, true);
    auto& handleProbe = handle.addComponent<ContactProbe>();
    // The hand is a trigger as well, so this also covers two triggers meeting, one with a
    // kinematic body and one without.
    Object& hand = box("Hand", {0, 1, 0}, {0.2f, 0.2f, 0.2f}, true);
    hand.setTag("Hand");
    body(hand, true);
    auto& handProbe = hand.addComponent<ContactProbe>();
    for (int i = 0; i < 30; ++i) {
        hand.transform().setPosition({0.1f * i, 1, 0});
        step();
    }
    EXPECT_EQ(handleProbe.triggers, std::vector<std::string>{"Hand"});
    EXPECT_EQ(handProbe.triggers, std::vector<std::string>{"Untagged"});
}

TEST_F(PhysicsScene, TwoStaticCollidersNeverReport) {
    // Overlaps the floor from y = -1 to 0, yet neither object has a Rigidbody, so no report is
    // expected.
    Object& zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto& probe = zone.addComponent<ContactProbe>();
    step(5);
    EXPECT_TRUE(probe.triggers.empty());
}

TEST_F(PhysicsScene, FallingCrateReportsCollisionWithContactPointsToBothObjects) {
    auto& floorProbe = object("Floor").addComponent<ContactProbe>();
    Object& crate = box("Crate", {0, 2, 0}, {1, 1, 1});
    crate.setTag("Crate");
    body(crate, false);
    auto& crateProbe = crate.addComponent<ContactProbe>();
    stepSeconds(2.0);
    // Exactly one: the crate goes on resting on the floor, and a lasting contact is not a new one.
    ASSERT_EQ(crateProbe.collisions.size(), 1u);
    const Collision& c = crateProbe.collisions[0];
    EXPECT_EQ(c.tag, "ground");
    EXPECT_EQ(c.object, &object("Floor"));
    EXPECT_EQ(c.transform, &object("Floor").transform());
    ASSERT_FALSE(c.contacts.empty());
    for (const ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        // The normal points towards the object that hears the callback: up for the crate, down for
        // the floor further below.
        EXPECT_GT(p.normal.y, 0.9f);
    }
    ASSERT_EQ(floorProbe.collisions.size(), 1u);
    EXPECT_EQ(floorProbe.collisions[0].tag, "Crate");
    EXPECT_LT(floorProbe.collisions[0].contacts[0].normal.y, -0.9f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsScene, ImpulseMovesALooseBodyButNotAKinematicOne) {
    Object& loose = box("Loose", {0, 0.5f, 0}, {1, 1, 1});
    auto& looseBody = body(loose, false, 2.0f);
    Object& held = box("Held", {5, 0.5f, 0}, {1, 1, 1});
    auto& heldBody = body(held, true);
    step();
    // An impulse of 6 on mass 2 gives 3 units per second. Half a second without friction would be
    // 1.5 units, so the bound of 0.5 leaves room for sliding on the floor.
    looseBody.addForceAtPosition({6, 0, 0}, loose.transform().position(), ForceMode::Impulse);
    heldBody.addForceAtPosition({6, 0, 0}, held.transform().position(), ForceMode::Impulse);
    stepSeconds(0.5);
    EXPECT_GT(loose.transform().position().x, 0.5f);
    // Compared exactly, because a kinematic body must not drift at all unless its transform is
    // set.
    EXPECT_EQ(held.transform().position().x, 5.0f);
}

TEST_F(PhysicsScene, KinematicPieceSetLooseFallsFromWhereItsObjectIs) {
    Object& piece = box("Piece", {0, 5, 0}, {0.2f, 0.2f, 0.2f});
    auto& rb = body(piece, true);
    stepSeconds(0.5);
    EXPECT_EQ(piece.transform().position().y, 5.0f);
    // Moved and set loose with no step between, so the body still stands at the old place when its
    // kind changes. The fall has to begin at {1, 4, 0}, where the transform is.
    piece.transform().setPosition({1, 4, 0});
    rb.setKinematic(false);
    rb.addForce(piece.transform().right() * 5.0f, ForceMode::Impulse);
    stepSeconds(0.3);
    // Under earth gravity 0.3 s is a fall of about 0.44 units. From y = 4 that passes 3.9; from
    // the old height of 5 it would not.
    EXPECT_LT(piece.transform().position().y, 3.9f);
    EXPECT_GT(piece.transform().position().x, 1.5f);
}

TEST_F(PhysicsScene, DeactivatedObjectLeavesTheWorldAndComesBack) {
    Object& wall = box("Wall", {0, 1, 3}, {2, 2, 0.2f});
    step();
    // Casts anew at each call, so each check sees the world as it is at that moment.
    auto ray = [&] { return physics().raycast({0, 1, 0}, {0, 0, 1}, 5.0f); };
    ASSERT_TRUE(ray());
    EXPECT_EQ(ray()->object, &wall);
    // The wall is 0.2 thick around z = 3, so its near face is at 2.9.
    EXPECT_NEAR(ray()->distance, 2.9f, 1e-3f);
    wall.setActive(false);
    // No step lies between the change and the cast: activation and enabling must take effect for
    // rays at once.
    EXPECT_FALSE(ray());
    wall.setActive(true);
    EXPECT_TRUE(ray());
    wall.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(ray());
}

TEST_F(PhysicsScene, RayFollowsAnObjectThatMovedAndHonoursItsLayer) {
    Object& key = box("Key", {0, 1, 10}, {0.5f, 0.5f, 0.5f});
    constexpr int kKeys = 8;
    key.setLayer(kKeys);
    step();
    // A mask has one bit per layer, so layer 8 needs bit 8.
    unsigned mask = 1u << kKeys;
    // Right layer, but the key at z = 10 is beyond the reach of 5. After the move to z = 4 its
    // near face is at 3.75.
    EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 1}, 5.0f, mask));
    key.transform().setPosition({0, 1, 4});
    step();
    auto hit = physics().raycast({0, 1, 0}, {0, 0, 1}, 5.0f, mask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &key);
    EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 1}, 5.0f, 1u << Layers::Default));
    // The same object must now answer to the other mask and no longer to the old one.
    key.setLayer(Layers::Default);
    step();
    EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 1}, 5.0f, mask));
    EXPECT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, 5.0f, 1u << Layers::Default));
}

TEST_F(PhysicsScene, CharacterPushesACrateThroughItsHitCallback) {
    Object& crate = box("Crate", {0, 0.5f, 3}, {1, 1, 1});
    auto& crateBody = body(crate, false);
    auto& cc = player({0, 0, 0});
    playerProbe->pushFactor = 0.5f;
    walk(cc, {0, 0, 0}, 2);
    // Five units of walking against a crate whose face is at z = 2.5, so the character must meet
    // it and keep pushing for many steps.
    walk(cc, {0, 0, 5}, 50);
    auto crateHit = std::find_if(playerProbe->hits.begin(), playerProbe->hits.end(),
                                 [&](const ControllerHit& h) { return h.object == &crate; });
    ASSERT_NE(crateHit, playerProbe->hits.end());
    EXPECT_EQ(crateHit->rigidbody, &crateBody);
    EXPECT_EQ(crateHit->collider, crate.getComponent<BoxCollider>());
    // The hit normal points back at the character while moveDirection points at the crate, hence
    // opposite signs along z.
    EXPECT_LT(crateHit->normal.z, -0.9f);
    EXPECT_GT(crateHit->moveDirection.z, 0.9f);
    EXPECT_GT(crate.transform().position().z, 3.2f);
    auto floorHit = std::find_if(playerProbe->hits.begin(), playerProbe->hits.end(),
                                 [&](const ControllerHit& h) { return h.object == &object("Floor"); });
    ASSERT_NE(floorHit, playerProbe->hits.end());
    EXPECT_EQ(floorHit->rigidbody, nullptr);
}

TEST_F(PhysicsScene, RunningIntoALooseCrateHitsItsBodyAtTheSidesWithTheSpeedItArrivedWith) {
    Object& crate = box("Crate", {0, 0.5f, 3}, {1, 1, 1});
    auto& crateBody = body(crate, false);
    auto& cc = player({0, 0, 0});
    cc.setHeight(1.5f);
    // The half height is now 0.75 instead of 1.0, so the origin must come down by 0.25 for the
    // feet to stay just above the floor.
    cc.transform().setPosition({0, 0.75f + 0.08f, 0});
    walk(cc, {0, 0, 0}, 2);
    ASSERT_TRUE(cc.isGrounded());
    // Ten units a second from two units away: the move that reaches the crate is cut short.
    int firstContact = -1;
    // Each move covers 0.2 units, so 15 of them allow 3 units, more than the distance to the
    // crate's face at z = 2.5.
    for (int i = 0; i < 15 && firstContact < 0; ++i) {
        // Marks where this move's hits begin. An index is kept because the vector may reallocate
        // as hits are added. If one move hits the crate several times, the last of these is the
        // one kept.
        std::size_t heard = playerProbe->hits.size();
        int flags = cc.move(glm::vec3(0, -2, 10) * 0.02f);
        for (std::size_t h = heard; h < playerProbe->hits.size(); ++h)
            if (playerProbe->hits[h].object == &crate) firstContact = int(h);
        if (firstContact >= 0) {
            EXPECT_EQ(flags, CharacterController::Sides | CharacterController::Below);
        }
        physics().fixedStep(0.02);
    }
    ASSERT_GE(firstContact, 0) << "the crate was never hit";
    const ControllerHit& hit = playerProbe->hits[firstContact];
    EXPECT_EQ(hit.rigidbody, &crateBody);
    EXPECT_LT(hit.normal.z, -0.9f);
    EXPECT_GT(hit.moveDirection.z, 0.9f);
    // A push reads the controller mid-move: it must see the walk that brought it here, not the
    // shortened move the crate stopped.
    EXPECT_NEAR(playerProbe->velocitiesAtHit[firstContact].z, 10.0f, 0.05f);
    // Still the flags of the previous move: Sides is added once the move that found the crate has
    // finished.
    EXPECT_EQ(playerProbe->flagsAtHit[firstContact], CharacterController::Below);
    // After the move the velocity does reflect the shortened distance, unlike the value seen
    // inside the callback.
    EXPECT_LT(cc.velocity().z, 9.0f);
}

TEST_F(PhysicsScene, CrouchedCharacterFitsUnderABeamTheStandingOneCannotPass) {
    // Its underside is at y = 1.5 and it spans z = 3.5 to 4.5, so a character 2 high is blocked
    // and one 1 high fits below.
    box("Beam", {0, 2.0f, 4}, {10, 1, 1});
    auto& cc = player({0, 0, 0});
    walk(cc, {0, 0, 0}, 2);
    walk(cc, {0, 0, 5}, 40);
    EXPECT_LT(cc.transform().position().z, 3.5f);
    cc.setHeight(1.0f);
    cc.setRadius(0.2f);
    EXPECT_EQ(cc.height(), 1.0f);
    EXPECT_EQ(cc.radius(), 0.2f);
    // Sixty steps offer 6 units, enough to get from in front of the beam past its far face at 4.5
    // and beyond z = 5.
    walk(cc, {0, 0, 5}, 60);
    EXPECT_GT(cc.transform().position().z, 5.0f);
    EXPECT_TRUE(cc.isGrounded());
}

TEST_F(PhysicsScene, CreatureHearsACollisionWhenThePlayerWalksIntoIt) {
    Object& creature = box("Creature", {0, 1, 4}, {1, 2, 1});
    body(creature, true);
    auto& creatureProbe = creature.addComponent<ContactProbe>();
    auto& cc = player({0, 0, 0});
    walk(cc, {0, 0, 0}, 2);
    walk(cc, {0, 0, 5}, 60);
    // It stands on the floor too, and a kinematic body on the floor is a reporting pair.
    std::vector<const Collision*> withPlayer;
    for (const Collision& c : creatureProbe.collisions)
        if (c.tag == "Player") withPlayer.push_back(&c);
    ASSERT_EQ(withPlayer.size(), 1u);
    EXPECT_EQ(withPlayer[0]->object, &cc.object());
    EXPECT_FALSE(withPlayer[0]->contacts.empty());
    // One collision for the floor and one for the player; the repeated pushes of the walk add
    // none.
    EXPECT_EQ(creatureProbe.collisions.size(), 2u);
    // The creature's face is at z = 3.5 and the character's centre must stay about 0.5 short of
    // it.
    EXPECT_LT(cc.transform().position().z, 3.5f - 0.5f + 0.01f);
}

TEST_F(PhysicsScene, CharacterRidesAKinematicElevatorUpAndDown) {
    Object& car = box("Car", {10, 2.5f, 0}, {3, 0.5f, 3});
    body(car, true);
    auto& cc = player({10, 2.75f, 0});
    for (int frame = 0; frame < 240; ++frame) {
        // One full sine wave over 240 frames of 0.02 s, taking the car from y = 2.5 up to 4.5,
        // down to 0.5 and back. At its fastest it moves about 0.052 per frame, more than the 0.04
        // the walk presses down, so a character that was not carried would lag beyond the
        // tolerance on the way down.
        float y = 2.5f + 2.0f * std::sin(frame / 240.0f * 6.2831853f);
        car.transform().setPosition({10, y, 0});
        // The order matters: the car is placed, the frame begins, and only then does the character
        // move.
        physics().frameBegin(0.02);
        walk(cc, {0, 0, 0}, 1);
        float feet = cc.transform().position().y - 1.0f;
        // Car centre plus half its thickness of 0.5, plus the 0.08 gap.
        ASSERT_NEAR(feet, y + 0.25f + 0.08f, 0.1f) << "frame " << frame;
    }
}

class PhysicsSceneFile : public testsupport::SceneFixture {};

TEST_F(PhysicsSceneFile, ReadsEveryComponentAndTheSettingsBlock) {
    load(R"({
      "layers": {"Water": 4, "Interactable": 8},
      "physics": {"gravity": [0, -20, 0], "fixedTimestep": 0.01, "raysHitTriggers": false,
                  "ignoreLayerCollisions": [["Water", "Interactable"]]},
      "objects": [
        {"name": "Floor", "components": [{"type": "MeshCollider", "mesh": "plane"}]},
        {"name": "Ramp", "components": [{"type": "MeshCollider", "vertices": [[0,0,0],[1,0,0],[0,0,1]],
                                         "triangles": [0, 2, 1]}]},
        {"name": "Crate", "layer": "Water", "transform": {"position": [0, 3, 0]},
         "components": [{"type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0]},
                        {"type": "Rigidbody", "mass": 3, "isKinematic": false, "useGravity": true}]},
        {"name": "Ball", "transform": {"position": [5, 0, 0]}, "components": [{"type": "SphereCollider", "radius": 0.25, "isTrigger": true}]},
        {"name": "Pole", "transform": {"position": [-5, 0, 0]}, "components": [{"type": "CapsuleCollider", "radius": 0.1, "height": 3, "direction": 1}]},
        {"name": "Player", "tag": "Player", "transform": {"position": [-10, 0, 0]}, "components": [{"type": "CharacterController", "height": 1.5,
          "radius": 0.5, "skinWidth": 0.05, "stepOffset": 0.4, "slopeLimit": 50, "center": [0, 0.75, 0]}]}
      ]})");
    EXPECT_FLOAT_EQ(scene->fixedDeltaTime(), 0.01f);
    auto& physics = *scene->system<PhysicsSystem>();
    EXPECT_EQ(physics.world().gravity().y, -20.0f);
    EXPECT_FALSE(physics.world().raysHitTriggers());
    // Layers 4 and 8 are Water and Interactable from the layers block; the next check shows that
    // ignoring one pair leaves Water's other pairs alone.
    EXPECT_FALSE(physics.world().layersCollide(4, 8));
    EXPECT_TRUE(physics.world().layersCollide(4, Layers::Default));
    auto& crate = component<Rigidbody>("Crate");
    EXPECT_EQ(crate.mass(), 3.0f);
    EXPECT_EQ(component<BoxCollider>("Crate").size(), glm::vec3(1, 2, 1));
    EXPECT_TRUE(component<SphereCollider>("Ball").isTrigger());
    EXPECT_EQ(component<CharacterController>("Player").stepOffset(), 0.4f);
    EXPECT_EQ(component<MeshCollider>("Floor").mesh(), "plane");
    // The crate falls under the scene's gravity onto the plane (its collider's centre is raised by 1).
    stepSeconds(1.5);
    // The box is 2 high and its centre is raised by 1, so its bottom lies at the object's own
    // origin and the crate rests with that origin at y = 0.
    EXPECT_NEAR(object("Crate").transform().position().y, 0.0f, 0.05f);
}

// The name becomes the test's suffix, and expected is a fragment that must occur somewhere in the
// reported errors.
struct BadPhysicsCase {
    const char* name;
    const char* json;
    const char* expected;
};

class PhysicsSceneErrors : public testsupport::SceneFixture,
                           public ::testing::WithParamInterface<BadPhysicsCase> {};

TEST_P(PhysicsSceneErrors, NamesTheProblem) {
    // Searches for a fragment instead of comparing whole texts, so the wording around it may
    // change; on failure the full text is printed.
    std::string errors = loadErrors(GetParam().json);
    EXPECT_NE(errors.find(GetParam().expected), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsSceneErrors,
    ::testing::Values(
        BadPhysicsCase{"UnknownLayer",
                       R"({"physics": {"ignoreLayerCollisions": [["Water", "Lava"]]}, "objects": []})",
                       "unknown layer \"Lava\""},
        BadPhysicsCase{"UnknownSetting", R"({"physics": {"gravty": [0, -9, 0]}, "objects": []})", "gravty"},
        BadPhysicsCase{"BadGravity", R"({"physics": {"gravity": [0, -9]}, "objects": []})", "three numbers"},
        BadPhysicsCase{
            "UnknownMesh",
            R"({"objects": [{"name": "M", "components": [{"type": "MeshCollider", "mesh": "teapot"}]}]})",
            "unknown mesh \"teapot\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, MovingAParentCarriesItsChildsColliderAlong) {
    Object& cart = scene->createObject("Cart");
    Object& crate = scene->createObject("Crate", &cart);
    // A local position under a parent at the origin, so the world position is the same {0, 1, 5}
    // at first.
    crate.transform().setLocalPosition({0, 1, 5});
    auto& c = crate.addComponent<BoxCollider>();
    step();
    EXPECT_NEAR(glm::length(physics().world().position(c.bodyId()) - glm::vec3(0, 1, 5)), 0, 1e-5);
    // Turned and moved from the top: the child's body goes where the child now is.
    cart.transform().setPosition({10, 0, 0});
    cart.transform().setEulerAngles({0, 90, 0});
    step();
    // Turning by 90 degrees about y takes the offset {0, 1, 5} to {5, 1, 0}, and the parent's x =
    // 10 makes it 15.
    EXPECT_NEAR(glm::length(physics().world().position(c.bodyId()) - glm::vec3(15, 1, 0)), 0, 1e-4);
    auto hit = physics().raycast({15, 5, 0}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &crate);
    // Scaled from the top: the shape grows with it.
    cart.transform().setLocalScale({3, 3, 3});
    step();
    // Scaling by 3 turns the offset into {15, 3, 0}, so the crate is at x = 25, y = 3. Its edge is
    // now 3 as well, which puts the top at 3 + 1.5 = 4.5.
    hit = physics().raycast({25, 10, 0}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &crate);
    EXPECT_NEAR(hit->point.y, 4.5f, 1e-3);
}

TEST_F(PhysicsScene, OnlyCollidersWhoseObjectsChangedAreBroughtAlong) {
    std::vector<Object*> boxes;
    for (int i = 0; i < 50; ++i)
        boxes.push_back(&box("Box", {i * 2.0f, 0.5f, 10}, {1, 1, 1}));
    Object& mover = scene->createObject("Mover");
    mover.addComponent<BoxCollider>();
    body(mover, true);
    step();
    // The counter is cumulative, so the checks compare against this value, taken once all the new
    // colliders have been through a step.
    std::uint64_t before = physics().collidersSynced();
    step(5);
    EXPECT_EQ(physics().collidersSynced(), before) << "nothing moved";
    // Box 7 was made at x = 14, so only its z changes, and the count must rise by one although 51
    // other colliders exist.
    boxes[7]->transform().setPosition({14, 0.5f, 12});
    step();
    EXPECT_EQ(physics().collidersSynced(), before + 1);
    // A layer change leaves the transform alone but still has to reach the world, so it counts
    // too.
    boxes[8]->setLayer(8);
    step();
    EXPECT_EQ(physics().collidersSynced(), before + 2);
    // Moved between two steps: looked at once, by the first.
    mover.transform().setPosition({0, 3, 0});
    physics().fixedStep(0.02);
    physics().fixedStep(0.02);
    EXPECT_EQ(physics().collidersSynced(), before + 3);
    EXPECT_NEAR(physics().world().position(mover.getComponent<BoxCollider>()->bodyId()).y, 3.0f, 1e-5);
}

TEST_F(PhysicsScene, CratesLandingInTheSameStepAreHeardOldestFirst) {
    auto& floorProbe = object("/Floor").addComponent<ContactProbe>();
    // Made in one order, placed in another, all landing in the same step.
    const float xs[] = {6, -4, 2, -8, 0};
    for (int i = 0; i < 5; ++i) {
        // All start 0.1 above the floor and at least 1 unit apart, so they land together without
        // touching. Sorted by x the order would be 3, 1, 4, 2, 0, which tells creation order from
        // place.
        Object& crate = box("Crate" + std::to_string(i), {xs[i], 0.6f, 3}, {1, 1, 1});
        crate.setTag("crate" + std::to_string(i));
        body(crate, false);
    }
    stepSeconds(0.5);
    std::vector<std::string> heard;
    for (const Collision& c : floorProbe.collisions)
        heard.push_back(c.object->name());
    EXPECT_EQ(heard, (std::vector<std::string>{"Crate0", "Crate1", "Crate2", "Crate3", "Crate4"}));
}

namespace {

// Layers for the stand alone. Crate and floor stay on the default layer, so parting one of these
// from it does not part the crate from the floor.
constexpr int kShelves = 9, kGhosts = 10;

// A crate asleep against a stand, and a change to the stand that must wake it.
struct WakeCase {
    const char* name;
    // Builds the stand before the crate exists. This and change are plain function pointers, so
    // their lambdas cannot capture and get the scene as an argument.
    Object& (*stand)(PhysicsScene&);
    glm::vec3 crateAt;
    void (*change)(PhysicsScene&, Object& stand);
};

// A pedestal from the floor up to y = 2, the crate on top of it.
Object& pedestal(PhysicsScene& s) {
    return s.box("Stand", {0, 1, 0}, {2, 2, 2});
}
// Pedestal top at 2 plus half the crate's edge of 1.
constexpr glm::vec3 kOnPedestal{0, 2.5f, 0};
// A crate on the floor, with the stand a little way off to its right.
constexpr glm::vec3 kOnFloor{0, 0.5f, 0};

const WakeCase kWakeCases[] = {
    {"PedestalShrinks", pedestal, kOnPedestal,
     [](PhysicsScene&, Object& stand) {
         // The box shrinks about its centre at y = 1, so the top sinks from 2 to 1.25 and the
         // crate has 0.75 to fall.
         stand.getComponent<BoxCollider>()->setSize({2, 0.5f, 2});
     }},
    {"PedestalCentreMovesAway", pedestal, kOnPedestal,
     [](PhysicsScene&, Object& stand) {
         // The collider now spans x = 4 to 6 while its object stays put, leaving nothing under the
         // crate.
         stand.getComponent<BoxCollider>()->setCenter({5, 0, 0});
     }},
    {"SphereGrowsIntoTheCrate",
     [](PhysicsScene& s) -> Object& {
         Object& o = s.scene->createObject("Stand");
         // At radius 0.5 the sphere ends at x = 1.5, clear of the crate's face at 0.5. At radius
         // 1.8 it reaches x = 0.2 and must push the crate away.
         o.transform().setPosition({2, 0.5f, 0});
         o.addComponent<SphereCollider>().setRadius(0.5f);
         return o;
     },
     kOnFloor, [](PhysicsScene&, Object& stand) { stand.getComponent<SphereCollider>()->setRadius(1.8f); }},
    {"CapsuleLengthensIntoTheCrate",
     [](PhysicsScene& s) -> Object& {
         Object& o = s.scene->createObject("Stand");
         o.transform().setPosition({3.5f, 0.5f, 0});
         // Lays the capsule along x. Lengthened to 7.4 it extends at least 3.7 from its centre at
         // x = 3.5, so its end gets past the crate's face at x = 0.5.
         o.transform().setEulerAngles({0, 0, 90});
         auto& capsule = o.addComponent<CapsuleCollider>();
         capsule.setRadius(0.5f);
         capsule.setHeight(2);
         return o;
     },
     kOnFloor, [](PhysicsScene&, Object& stand) { stand.getComponent<CapsuleCollider>()->setHeight(7.4f); }},
    {"PedestalBecomesATrigger", pedestal, kOnPedestal,
     [](PhysicsScene&, Object& stand) { stand.getComponent<BoxCollider>()->setTrigger(true); }},
    {"PedestalMovesToALayerTheCrateDoesNotMeet",
     [](PhysicsScene& s) -> Object& {
         // Set up before the crate settles, while the pedestal is still on the default layer and
         // holds it. Only the later layer change parts the two.
         s.physics().world().setLayersCollide(kGhosts, Layers::Default, false);
         return pedestal(s);
     },
     kOnPedestal, [](PhysicsScene&, Object& stand) { stand.setLayer(kGhosts); }},
    {"LayerMatrixPartsThePedestalAndTheCrate",
     [](PhysicsScene& s) -> Object& {
         Object& o = pedestal(s);
         // Layer kShelves still meets the default layer here, so the crate can come to rest; the
         // change then edits the matrix and touches neither object.
         o.setLayer(kShelves);
         return o;
     },
     kOnPedestal,
     [](PhysicsScene& s, Object&) {
         s.physics().world().setLayersCollide(kShelves, Layers::Default, false);
     }},
};

class SleepingCrate : public PhysicsScene, public ::testing::WithParamInterface<WakeCase> {};

} // namespace

TEST_P(SleepingCrate, WakesWhenWhatItRestsOnOrAgainstChanges) {
    const WakeCase& c = GetParam();
    Object& stand = c.stand(*this);
    Object& crate = box("Crate", c.crateAt, {1, 1, 1});
    body(crate, false);
    stepSeconds(2.0);
    bool awake = false;
    // Visits only awake dynamic bodies, so finding the crate's id here means it is not asleep.
    // Without this check a crate that never slept would pass the test and prove nothing about
    // waking.
    physics().world().forEachAwakeDynamic([&](BodyId id, const glm::vec3&, const glm::quat&) {
        awake = awake || id == crate.getComponent<BoxCollider>()->bodyId();
    });
    ASSERT_FALSE(awake) << "the crate should have settled and gone to sleep";
    const glm::vec3 rest = crate.transform().position();
    c.change(*this, stand);
    stepSeconds(1.0);
    // The length of the whole displacement is used because some cases drop the crate and others
    // shove it sideways.
    EXPECT_GT(glm::length(crate.transform().position() - rest), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Changes, SleepingCrate, ::testing::ValuesIn(kWakeCases),
                         [](const auto& info) { return std::string(info.param.name); });
