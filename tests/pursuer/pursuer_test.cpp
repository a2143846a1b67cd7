#include <cmath>

#include "flow/GameManager.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioDevice.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/CanvasGroup.h"
#include "player/Footsteps.h"
#include "pursuer/CreatureSounds.h"
#include "pursuer/brumvel_body_controller.h"
#include "support/SceneFixture.h"

namespace {

// A 40 x 40 floor, the player standing at the north end, the creature at the south end with its
// three clips, a kinematic body and an agent slower than a walk; the two panels; a death spot and
// a far corner to send the creature to; a lever whose hook sends it away.
const char* kLevelStart = R"({
  "navigation": {"agentRadius": 0.4, "agentHeight": 2, "agentClimb": 0.3, "cellSize": 0.2, "cellHeight": 0.1},
  "assets": {
    "Idle": {"type": "AnimationClip", "length": 2, "loop": true, "tracks": [{"path": "Head",
      "position": [{"time": 0, "value": [0, 1.6, 0]}, {"time": 1, "value": [0, 1.65, 0]}, {"time": 2, "value": [0, 1.6, 0]}]}]},
    "Walk": {"type": "AnimationClip", "length": 1, "loop": true, "tracks": [{"path": "Head",
      "position": [{"time": 0, "value": [0, 1.6, 0]}, {"time": 0.5, "value": [0, 1.5, 0]}, {"time": 1, "value": [0, 1.6, 0]}]}]},
    "Death": {"type": "AnimationClip", "length": 1.5, "tracks": [{"path": "Head",
      "position": [{"time": 0, "value": [0, 1.6, 0]}, {"time": 1.5, "value": [0, 0.3, 0]}]}]}
  },
  "objects": [
    {"name": "Floor", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Holder", "children": [{"name": "Player", "tag": "Player", "transform": {"position": [0, 1, 15]},
      "components": [{"type": "CharacterController", "height": 1.8, "radius": 0.4}]}]},
    {"name": "Complete", "components": [{"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": false}]},
    {"name": "Failed", "components": [{"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": false}]},
)";

const char* kGame =
    R"({"name": "Game", "components": [{"type": "GameManager", "Player": "/Holder/Player", "GameComplete": "/Complete", "GameFailed": "/Failed"}]},)";

const char* kLevelEnd = R"(
    {"name": "Creature", "transform": {"position": [0, 0, -15]}, "components": [
      {"type": "NavMeshAgent", "speed": 2, "acceleration": 20, "angularSpeed": 360},
      {"type": "Rigidbody", "isKinematic": true},
      {"type": "BoxCollider", "size": [0.8, 1.8, 0.8], "center": [0, 0.95, 0]},
      {"type": "Animation", "clips": ["Idle", "Walk", "Death"], "playAutomatically": false},
      {"type": "brumvel_body_controller", "useLookAt": true, "agent": ".", "animator": ".",
       "idle": {"clip": "Idle"}, "walk": {"clip": "Walk"}, "death": {"clip": "Death"}}],
     "children": [{"name": "Head", "transform": {"position": [0, 1.6, 0]}}]},
    {"name": "DeathSpot", "transform": {"position": [-12, 0, 0], "rotation": [0, 90, 0]}},
    {"name": "FarCorner", "transform": {"position": [15, 0, -15], "rotation": [0, 180, 0]}},
    {"name": "Lever", "active": false, "components": [{"type": "EventObjectDisabler", "objs": [],
      "OnDisables": [{"target": "/Creature", "type": "brumvel_body_controller", "method": "SetSpecificPosition2", "arg": "/FarCorner"}]}]}
  ]
})";

std::string level(bool withGame = true) {
    return std::string(kLevelStart) + (withGame ? kGame : "") + kLevelEnd;
}

class Pursuer : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        load(level());
        step();
    }
    brumvel_body_controller& creature() { return component<brumvel_body_controller>("/Creature"); }
    engine::NavMeshAgent& agent() { return component<engine::NavMeshAgent>("/Creature"); }
    engine::Animation& clips() { return component<engine::Animation>("/Creature"); }
    engine::Transform& player() { return object("/Holder/Player").transform(); }
    glm::vec3 creatureAt() { return object("/Creature").transform().position(); }
    bool shown(const char* panel) { return component<engine::CanvasGroup>(panel).blocksRaycasts(); }
    int count(const std::string& line) {
        int n = 0;
        for (auto& l : log.lines())
            n += l.text == line;
        return n;
    }
    // Puts the player right in the creature's way and steps until the creature's body touches it.
    void getCaught() {
        glm::vec3 c = creatureAt();
        player().setPosition({c.x, 1.0f, c.z + 1.6f});
        agent().setDestination(player().position());
        for (int i = 0; i < 300 && count("Mission Failed") == 0; ++i)
            step();
        ASSERT_EQ(count("Mission Failed"), 1);
    }
    static float flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
};

TEST_F(Pursuer, StandsIdleFacedByThePlayerThenSamplesThePlayerAfterTwoSecondsAndEveryFive) {
    EXPECT_TRUE(clips().isPlaying("Idle"));
    EXPECT_TRUE(creature().chasing());
    // useLookAt turned the player toward the creature, due south.
    EXPECT_NEAR(player().forward().z, -1.0f, 1e-3);
    glm::vec3 first = player().position();
    stepSeconds(1.95);
    EXPECT_FALSE(agent().hasPath());
    EXPECT_FALSE(clips().isPlaying("Walk"));
    stepSeconds(0.1);
    EXPECT_TRUE(agent().hasPath());
    EXPECT_LT(flat(agent().destination(), first), 0.3f);
    EXPECT_TRUE(clips().isPlaying("Walk"));
    // Between samples the creature keeps walking to where the player was.
    player().setPosition({10, 1, 15});
    stepSeconds(4.8);
    EXPECT_LT(flat(agent().destination(), first), 0.3f);
    stepSeconds(0.3);
    EXPECT_LT(flat(agent().destination(), {10, 0, 15}), 0.3f);
    // The floor under its feet is touched all along, and is no player.
    EXPECT_EQ(count("Mission Failed"), 0);
    EXPECT_TRUE(creature().chasing());
}

TEST_F(Pursuer, EachNewContactWithThePlayerFailsTheLevelWithoutRestartingTheIdle) {
    stepSeconds(2.1); // caught while the idle still fades out: it fades back in

    getCaught();
    EXPECT_TRUE(shown("/Failed"));
    EXPECT_FALSE(agent().enabled());
    EXPECT_FALSE(creature().chasing());
    stepSeconds(0.6);
    EXPECT_TRUE(clips().isPlaying("Idle"));
    double idleTime = clips().state("Idle")->time();
    // The repeating sample still runs and does nothing while the creature stands.
    stepSeconds(5.0);
    EXPECT_TRUE(clips().isPlaying("Idle"));
    EXPECT_FALSE(clips().isPlaying("Walk"));
    // The player steps back and into it again: a second failure, the idle runs on.
    glm::vec3 p = player().position();
    player().setPosition(p + glm::vec3(0, 0, 3));
    step(3);
    player().setPosition(p);
    step(3);
    EXPECT_EQ(count("Mission Failed"), 2);
    EXPECT_GT(clips().state("Idle")->time(), idleTime + 5.0);
}

TEST_F(Pursuer, LuredOntoTheDeathSpotItDiesThereAndTheLevelIsWonOnce) {
    engine::Transform& spot = object("/DeathSpot").transform();
    creature().SetSpecificPosition(&spot);
    EXPECT_FALSE(agent().enabled());
    EXPECT_FALSE(creature().chasing());
    stepSeconds(0.38);
    EXPECT_GT(flat(creatureAt(), spot.position()), 5.0f) << "it waits 0.4 s before it is moved";
    stepSeconds(0.05);
    EXPECT_LT(flat(creatureAt(), spot.position()), 1e-4f);
    EXPECT_NEAR(object("/Creature").transform().forward().x, 1.0f, 1e-4);
    EXPECT_TRUE(clips().isPlaying("Death"));
    EXPECT_TRUE(shown("/Complete"));
    // The player was turned to watch it die.
    glm::vec3 toCreature = glm::normalize(creatureAt() - player().position());
    EXPECT_GT(glm::dot(player().forward(), toCreature), 0.999f);
    // A second lure while the death plays moves it again but wins no second time.
    component<engine::CanvasGroup>("/Complete").setBlocksRaycasts(false);
    creature().SetSpecificPosition(&object("/FarCorner").transform());
    stepSeconds(0.5);
    EXPECT_LT(flat(creatureAt(), {15, 0, -15}), 1e-4f);
    EXPECT_FALSE(shown("/Complete"));
    // Dead, it catches no one: the player walking into the body is not a failure.
    player().setPosition(creatureAt() + glm::vec3(0, 1, 0.6f));
    step(5);
    EXPECT_EQ(count("Mission Failed"), 0);
    EXPECT_FALSE(shown("/Failed"));
}

TEST_F(Pursuer, SentAwayAfterACaptureItHuntsAgainAtOnceAndKeepsTheFiveSecondSamples) {
    stepSeconds(2.1); // first sample at 2 s
    getCaught();
    double caughtAt = scene->time();
    // The lever's hook names the far corner by its path.
    object("/Lever").setActive(true);
    stepSeconds(0.45);
    EXPECT_LT(flat(creatureAt(), {15, 0, -15}), 1e-4f);
    EXPECT_FALSE(agent().enabled());
    stepSeconds(0.4);
    EXPECT_TRUE(agent().enabled());
    EXPECT_TRUE(creature().chasing());
    EXPECT_TRUE(agent().hasPath());
    EXPECT_LT(flat(agent().destination(), player().position()), 0.3f);
    // The samples of the first schedule (2, 7, 12, ... s) go on.
    player().setPosition({-15, 1, 15});
    double nextSample = 2.0 + 5.0 * std::ceil((scene->time() - 2.0) / 5.0);
    stepSeconds(nextSample - scene->time() + 0.05);
    EXPECT_LT(flat(agent().destination(), {-15, 0, 15}), 0.3f);
    EXPECT_GT(scene->time(), caughtAt);
}

TEST_F(Pursuer, SwitchedOffItStopsSamplingForGoodAndASendAwaySetsOneDestination) {
    creature().setEnabled(false);
    EXPECT_FALSE(creature().isInvoking("ChasePlayer"));
    creature().setEnabled(true);
    creature().SetSpecificPosition2(&object("/FarCorner").transform());
    stepSeconds(0.85);
    EXPECT_LT(flat(agent().destination(), {0, 0, 15}), 0.3f);
    player().setPosition({-15, 1, 15});
    stepSeconds(10);
    EXPECT_LT(flat(agent().destination(), {0, 0, 15}), 0.3f);
}

TEST_F(Pursuer, AHandHitOnlySaysSo) {
    creature().OnHandHit();
    EXPECT_EQ(count("Player Hand Hit Monster Apply Damage"), 1);
    EXPECT_TRUE(creature().chasing());
    EXPECT_TRUE(agent().enabled());
}

class PursuerAlone : public testsupport::SceneFixture {};

TEST_F(PursuerAlone, WithoutAGameManagerItSaysSoOnceAndStaysIdle) {
    load(level(false));
    stepSeconds(8);
    int lines = 0;
    for (auto& l : log.lines())
        lines += l.text.find("finds no game manager") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(component<engine::NavMeshAgent>("/Creature").hasPath());
    EXPECT_TRUE(component<engine::Animation>("/Creature").isPlaying("Idle"));
}

TEST_F(PursuerAlone, ABindingToAPointThatIsNotThereIsAnErrorAtLoad) {
    std::string bad = level();
    const std::string good = "\"arg\": \"/FarCorner\"";
    bad.replace(bad.find(good), good.size(), "\"arg\": \"/FarCornr\"");
    std::string errors = loadErrors(bad);
    EXPECT_NE(errors.find("/Lever"), std::string::npos) << errors;
    EXPECT_NE(errors.find("FarCornr"), std::string::npos) << errors;
}

// The creature as a chapter sets it: a grace of six seconds, within twelve units of the player
// setting off only once seen, a tip shown as it sets off. The player carries the view's camera;
// a wall that a test may raise stands between the player's place near the creature and it.
class FairCreature : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        std::string json = level();
        const std::string look = R"("useLookAt": true,)";
        json.replace(json.find(look), look.size(),
                     look + R"( "graceSeconds": 6, "reachDistance": 12, "sightAngle": 40,
            "OnHuntStart": [{"target": "/Tip", "type": "Object", "method": "SetActive", "arg": true}],)");
        const std::string creature = R"({"name": "Creature")";
        json.replace(json.find(creature), 0,
                     R"({"name": "Tip", "active": false},
            {"name": "Wall", "active": false, "transform": {"position": [0, 1.5, -10]},
             "components": [{"type": "BoxCollider", "size": [6, 3, 0.5]}]},)");
        const std::string body = R"({"type": "CharacterController", "height": 1.8, "radius": 0.4}])";
        json.replace(json.find(body), body.size(),
                     body + R"(, "children": [{"name": "Eye", "tag": "MainCamera",
            "transform": {"position": [0, 0.6, 0]}, "components": [{"type": "Camera"}]}])");
        load(json);
        step();
    }
    brumvel_body_controller& creature() { return component<brumvel_body_controller>("/Creature"); }
    engine::NavMeshAgent& agent() { return component<engine::NavMeshAgent>("/Creature"); }
    engine::Transform& player() { return object("/Holder/Player").transform(); }
    bool tipShown() { return object("/Tip").activeSelf(); }
};

TEST_F(FairCreature, StandsThroughItsGraceThenSetsOffWithItsTipAndSamplesEveryFiveSeconds) {
    stepSeconds(5.9);
    EXPECT_FALSE(creature().setOff());
    EXPECT_FALSE(agent().hasPath());
    EXPECT_FALSE(tipShown());
    stepSeconds(0.2);
    EXPECT_TRUE(creature().setOff());
    EXPECT_TRUE(agent().hasPath());
    EXPECT_TRUE(tipShown());
    player().setPosition({10, 1, 15});
    stepSeconds(4.8);
    EXPECT_GT(glm::length(agent().destination() - glm::vec3(10, 0, 15)), 3.0f);
    stepSeconds(0.3);
    EXPECT_LT(glm::length(glm::vec2(agent().destination().x - 10, agent().destination().z - 15)), 0.3f);
}

// Near the player, it waits past its grace until the player sees it: facing it with nothing in
// between. Far off, it sets off whether seen or not.
TEST_F(FairCreature, NearThePlayerItSetsOffOnlyOnceSeen) {
    struct Case {
        const char* what;
        glm::vec3 at;
        float yaw; // 180 faces the creature
        bool wall;
        bool setsOffAtGrace;
    };
    const Case cases[] = {
        {"near, facing it", {0, 1, -5}, 180, false, true},
        {"near, facing away", {0, 1, -5}, 0, false, false},
        {"near, looking aside", {0, 1, -5}, 120, false, false},
        {"near, facing it behind a wall", {0, 1, -5}, 180, true, false},
        {"far, facing away", {0, 1, 15}, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        player().setPosition(c.at);
        player().setEulerAngles({0, c.yaw, 0});
        object("/Wall").setActive(c.wall);
        stepSeconds(8.0);
        EXPECT_EQ(creature().setOff(), c.setsOffAtGrace);
        EXPECT_EQ(tipShown(), c.setsOffAtGrace);
        if (c.setsOffAtGrace) continue;
        // It comes as soon as the player turns to it and nothing stands between.
        object("/Wall").setActive(false);
        player().setEulerAngles({0, 180, 0});
        step(2);
        EXPECT_TRUE(creature().setOff());
        EXPECT_TRUE(tipShown());
    }
}

TEST_F(FairCreature, SentToAPointInItsGraceItWaitsThereUntilTheGraceIsOver) {
    stepSeconds(2.0);
    creature().SetSpecificPosition2(&object("/FarCorner").transform());
    stepSeconds(1.0);
    const glm::vec3 at = object("/Creature").transform().position();
    EXPECT_LT(glm::length(glm::vec2(at.x - 15, at.z + 15)), 0.1f);
    EXPECT_FALSE(agent().hasPath());
    stepSeconds(3.1);
    EXPECT_TRUE(creature().setOff());
    EXPECT_TRUE(agent().hasPath());
}

TEST_F(FairCreature, SwitchedOffInItsGraceItNeverSetsOff) {
    creature().setEnabled(false);
    stepSeconds(2.0);
    creature().setEnabled(true);
    stepSeconds(8.0);
    EXPECT_FALSE(creature().setOff());
    EXPECT_FALSE(agent().hasPath());
    EXPECT_FALSE(tipShown());
}

// The creature with its sounds, and the player's camera at the north end looking east, so the
// creature coming from the south is on the camera's right or left, never straight ahead.
class CreatureHeard : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        std::string json = level();
        const std::string controller = R"("death": {"clip": "Death"}})";
        json.replace(json.find(controller), controller.size(),
                     controller +
                         R"(, {"type": "AudioSource", "spatial": true, "minDistance": 4, "maxDistance": 45},
            {"type": "CreatureSounds", "stepSound": "step", "growlSound": "growl", "voice": ".", "agent": ".",
             "stepInterval": 0.5, "growlInterval": 4})");
        const std::string assets = R"("assets": {)";
        json.replace(json.find(assets), assets.size(),
                     assets + R"("step": {"type": "AudioClip", "file": "audio/creature_step.wav"},
                        "growl": {"type": "AudioClip", "file": "audio/growl.wav"},
                        "playerStep": {"type": "AudioClip", "file": "audio/step_concrete.wav"},)");
        // The player walks with its own steps.
        const std::string body = R"({"type": "CharacterController", "height": 1.8, "radius": 0.4})";
        json.replace(json.find(body), body.size(),
                     body + R"(, {"type": "Footsteps", "concrete": "playerStep", "stepInterval": 0.5})");
        const std::string holder = R"({"name": "Holder")";
        json.replace(
            json.find(holder), 0,
            R"({"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 1.6, 15], "rotation": [0, 90, 0]}},)");
        load(json);
        context.get<engine::AudioDevice>()->startRecording();
        step();
    }
    CreatureSounds& sounds() { return component<CreatureSounds>("/Creature"); }
    brumvel_body_controller& creature() { return component<brumvel_body_controller>("/Creature"); }
    glm::vec3 creatureAt() { return object("/Creature").transform().position(); }
    // The loudness of each ear over a stretch of the recording (root mean square).
    std::pair<double, double> heard(double from, double to) {
        const std::vector<float>& track = context.get<engine::AudioDevice>()->recording();
        double left = 0.0, right = 0.0;
        std::size_t n = 0;
        for (std::size_t i = std::size_t(from * 44100);
             i < std::size_t(to * 44100) && i * 2 + 1 < track.size(); ++i, ++n) {
            left += track[i * 2] * track[i * 2];
            right += track[i * 2 + 1] * track[i * 2 + 1];
        }
        return n ? std::pair{std::sqrt(left / n), std::sqrt(right / n)} : std::pair{0.0, 0.0};
    }
};

TEST_F(CreatureHeard, GrowlsAsTheHuntStartsAndStepsAtItsPaceFromWhereItIs) {
    // Standing idle for the first two seconds: not a sound.
    stepSeconds(1.9);
    EXPECT_EQ(sounds().stepsTaken(), 0);
    EXPECT_EQ(sounds().growls(), 0);
    EXPECT_EQ(heard(0, 1.9).first, 0.0);

    // The hunt starts at 2 s with a growl; then it walks at two steps a second, growling every four.
    stepSeconds(0.2);
    EXPECT_EQ(sounds().growls(), 1);
    stepSeconds(6.0);
    EXPECT_EQ(sounds().growls(), 2);
    EXPECT_NEAR(sounds().stepsTaken(), 12, 1);

    // Heard from its side: the camera looks east, the creature is to the south.
    const glm::vec3 toCreature = creatureAt() - object("/Camera").transform().position();
    const bool onTheRight = glm::dot(toCreature, object("/Camera").transform().right()) > 0.0f;
    const auto [left, right] = heard(2.0, 8.0);
    EXPECT_GT(onTheRight ? right : left, 1.5 * (onTheRight ? left : right));
    // And louder as it comes nearer: the last seconds of walking over the first ones.
    const auto nearer = heard(6.5, 8.0), farther = heard(2.6, 4.1);
    EXPECT_GT(nearer.first + nearer.second, farther.first + farther.second);
}

// The player strafes while the creature still stands and stares, the camera going along; then
// the player stands and the creature hunts. The player's own steps sound the same in both ears
// however the body moves past where each one fell; the creature's steps come from its side.
TEST_F(CreatureHeard, ThePlayersOwnStepsSoundTheSameInBothEarsWhileTheCreaturesComeFromItsSide) {
    auto& body = component<engine::CharacterController>("/Holder/Player");
    engine::Transform& camera = object("/Camera").transform();
    const glm::vec3 strafe = camera.right() * 2.5f;
    while (scene->time() < 1.9) {
        body.move((strafe + glm::vec3(0.0f, -2.0f, 0.0f)) * float(kFrame));
        camera.setPosition(object("/Holder/Player").transform().position() + glm::vec3(0.0f, 0.6f, 0.0f));
        step();
    }
    EXPECT_GE(component<Footsteps>("/Holder/Player").stepsTaken(), 3);
    const auto [stepsLeft, stepsRight] = heard(0.0, 1.9);
    EXPECT_GT(stepsLeft, 0.0) << "the steps are heard";
    EXPECT_EQ(stepsLeft, stepsRight);

    stepSeconds(6.0);
    ASSERT_GT(sounds().stepsTaken(), 0);
    const glm::vec3 toCreature = creatureAt() - camera.position();
    const bool onTheRight = glm::dot(toCreature, camera.right()) > 0.0f;
    const auto [left, right] = heard(2.5, 8.0);
    EXPECT_GT(onTheRight ? right : left, 1.5 * (onTheRight ? left : right));
}

TEST_F(CreatureHeard, ACaughtOrDeadCreatureIsQuiet) {
    stepSeconds(2.1);
    creature().SetSpecificPosition(&object("/DeathSpot").transform());
    stepSeconds(1.0);
    const int steps = sounds().stepsTaken(), growls = sounds().growls();
    stepSeconds(6.0);
    EXPECT_EQ(sounds().stepsTaken(), steps);
    EXPECT_EQ(sounds().growls(), growls);
}

} // namespace
