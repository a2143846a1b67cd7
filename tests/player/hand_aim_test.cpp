// In the shipped play level: the hands go where the reticle is, the reticle stands over the game
// only, and the view and the resting hands keep in front of the walls and stands the body meets.
#include <cmath>
#include <string>
#include <vector>

#include "flow/GameManager.h"
#include "menus/PauseMenu.h"
#include "platform/ads/LocalAdService.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "player/HandAim.h"
#include "player/HandGrapper.h"
#include "player/PlayerShootController.h"
#include "player/Reticle.h"
#include "support/SceneFixture.h"

namespace {

class HandAimInTheLevel : public testsupport::SceneFixture {
protected:
    void SetUp() override { input = context.set(std::make_unique<engine::Input>()); }

    void start(int chapter) {
        settings.setInt("chapter", chapter);
        loadShipped("MC_maps");
        frames(30);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            input->beginFrame();
            step();
        }
    }
    engine::Transform& player() { return object("/PlayerRoot/Player").transform(); }
    engine::Transform& eye() { return object("/PlayerRoot/Player/ViewPivot/MainCamera").transform(); }
    PlayerShootController& hands() { return component<PlayerShootController>("/PlayerRoot/Player"); }

    // Stands `away` units from the thing, the way `from` says, and turns the view so that its
    // middle is under the reticle.
    void standAndLookAt(glm::vec3 thing, glm::vec2 from, float away) {
        player().setPosition({thing.x + from.x * away, player().position().y, thing.z + from.y * away});
        frames(2);                    // settled on the floor
        for (int i = 0; i < 3; ++i) { // the eye turns with the body, so look again from where it is
            const glm::vec3 to = thing - eye().position();
            const float yaw = glm::degrees(std::atan2(to.x, to.z));
            const float pitch = -glm::degrees(std::atan2(to.y, std::hypot(to.x, to.z)));
            player().setEulerAngles({pitch, yaw, 0.0f});
        }
        frames(1);
    }

    engine::Input* input = nullptr;
};

struct Throw {
    const char* name;
    const char* thing;
    bool leftHand;
    glm::vec2 from; // the side it is looked at from (x, z), clear of the course's other things
};

TEST_F(HandAimInTheLevel, WhatIsUnderTheReticleIsGrippedOrHitByTheFirstLaunchFromNearAndFar) {
    const std::string course = "/Guidance/Guide1/GripCourse/";
    const std::vector<Throw> throws = {
        // The board faces west, down the course; the bar and the key are looked at from the south,
        // as the course's things stand in a row from west to east.
        {"the target, red hand", "Target", false, {-1, 0}},
        {"the target, blue hand", "Target", true, {-1, 0}},
        {"the red bar, red hand", "RedBarRightHandle", false, {0, -1}},
        {"the blue key, blue hand", "ShelfKeyLeftHandle", true, {0, -1}},
    };
    for (float away : {2.0f, 3.0f, 5.0f, 8.0f}) {
        start(1); // afresh: the blue hand takes the key away
        for (const Throw& t : throws) {
            SCOPED_TRACE(std::string(t.name) + " from " + std::to_string(away) + " units");
            engine::Transform& thing = object(course + t.thing).transform();
            standAndLookAt(thing.position(), t.from, away);
            const HandAim& aim = component<HandAim>("/PlayerRoot/Player");
            ASSERT_NE(aim.aimed(), nullptr);
            EXPECT_EQ(aim.aimed()->object().name(), thing.object().name()) << "the look ray finds it";
            const std::size_t hitsBefore = log.lines().size();
            if (t.leftHand)
                hands().Shoot_Blue_Hand();
            else
                hands().Shoot_Red_Hand();
            Shooter& hand = t.leftHand ? hands().Left : hands().Right;
            bool reached = false;
            for (int f = 0; f < 70 && !reached; ++f) {
                frames(1);
                if (hand.selecteInstance.get() == &thing) reached = true;
                for (std::size_t i = hitsBefore; i < log.lines().size(); ++i)
                    if (log.lines()[i].text.find("Hand is Hitted To Task") != std::string::npos)
                        reached = true;
            }
            EXPECT_TRUE(reached) << "the first launch went past it";
            // Let go and wait for the hand to come back before the next throw.
            component<HandGrapper>("/PlayerRoot/Player/ViewPivot/MainCamera/RightArm/RightHand")
                .ReleaseManual();
            frames(150);
        }
    }
}

// The reticle marks the view only while the game is seen: the pause and its settings, the end
// panels and an advertisement hide it, from the moment they start to fade in.
TEST_F(HandAimInTheLevel, TheReticleHidesWhileAPanelCoversTheGame) {
    start(1);
    const Reticle& reticle = component<Reticle>("/Canvas/Reticle");
    const auto seen = [&] { return component<engine::CanvasGroup>("/Canvas/Reticle").alpha() > 0.0f; };
    EXPECT_TRUE(seen());
    PauseMenu& pause = component<PauseMenu>("/Canvas/Pause");
    pause.Pause();
    frames(1);
    EXPECT_FALSE(seen()) << "paused";
    pause.OpenSettings();
    frames(30);
    pause.CloseSettings();
    frames(2);
    EXPECT_FALSE(seen()) << "the settings closed, the pause panel still up";
    pause.Resume();
    frames(30);
    EXPECT_TRUE(seen()) << "back in the game";
    EXPECT_TRUE(reticle.shown());

    engine::LocalAdSettings quick;
    quick.initializeDelay = 0;
    quick.loadDelay = 0;
    quick.pacingSeconds = 0;
    quick.launchGraceSeconds = 0;
    auto* ads = static_cast<engine::LocalAdService*>(
        context.set<engine::AdService>(std::make_unique<engine::LocalAdService>(quick)));
    ads->initialize("test", true, nullptr);
    frames(1);
    ads->load("any", nullptr);
    frames(1);
    ads->show("any", nullptr);
    frames(1);
    ASSERT_TRUE(ads->isShowing());
    EXPECT_FALSE(seen()) << "an advertisement shows";
    ads->click();
    frames(1);
    EXPECT_TRUE(seen()) << "the advertisement closed";

    component<GameManager>("/GameManager").ShowLevelComplete();
    frames(2);
    EXPECT_FALSE(seen()) << "the completion panel fades in";
}

struct Place {
    const char* name;
    int chapter;
    glm::vec3 at;  // where the player is put
    float yaw;     // the way they then walk, degrees from north (+z) toward east (+x)
    float pitch;   // positive looks down
    float seconds; // how long they walk that way, into what stands there
};

// Pressed up against a wall, into the lift car's corner, or at a key's stand, the view stays on
// this side of what is there: nothing stands between the eye and the corners of its near plane
// (on the widest screen a phone has), nor between the eye and either resting hand (with room for
// the hand's own size), so no hand is seen sunk into a wall, a stand or the car's rail.
TEST_F(HandAimInTheLevel, PressedAgainstAWallOrAStandTheViewAndTheRestingHandsStayInFrontOfIt) {
    const std::vector<Place> places = {
        {"the east wall", 0, {15, 0.8f, -12}, 90, 0, 1},
        {"the east wall, looking down", 0, {15, 0.8f, -12}, 90, 35, 1},
        {"the east wall, looking straight down", 0, {15, 0.8f, -12}, 90, 89, 1},
        {"the gold key's stand", 0, {-5, 0.8f, 11.4f}, -90, 15, 1.5f},
        {"the lift car's corner", 1, {23, 0.8f, 0}, 45, 10, 2},
        {"the lift car's rail", 1, {23, 0.8f, 0}, 0, 20, 2},
        {"the rail, looking straight down", 1, {23, 0.8f, 0}, 0, 89, 2},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        start(p.chapter);
        player().setPosition(p.at);
        player().setEulerAngles({0.0f, p.yaw, 0.0f});
        frames(2);
        const glm::vec3 before = player().position();
        input->setJoystickOverride(glm::vec2(0, 1));
        frames(static_cast<int>(p.seconds * 60));
        input->setJoystickOverride(std::nullopt);
        const float walked = glm::length(player().position() - before);
        EXPECT_LT(walked, p.seconds * 10.0f * 0.6f) << "nothing stopped the body";
        player().setEulerAngles({p.pitch, p.yaw, 0.0f});
        frames(5);
        const engine::PhysicsSystem& physics = *engine::PhysicsSystem::of(*scene);
        const glm::vec3 from = eye().position();
        const auto solid = [](const engine::Collider& c) { return !c.isTrigger(); };
        const auto clear = [&](glm::vec3 to, float beyond) {
            const glm::vec3 way = to - from;
            const float far = glm::length(way) + beyond;
            return !physics.raycast(from, way, far, ~0u & ~(1u << 9) & ~(1u << 10), solid).has_value();
        };
        const engine::Camera& camera = component<engine::Camera>("/PlayerRoot/Player/ViewPivot/MainCamera");
        const float halfHigh = camera.nearClip() * std::tan(glm::radians(camera.fieldOfView() * 0.5f));
        const float halfWide = halfHigh * 21.0f / 9.0f;
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f})
                EXPECT_TRUE(clear(from + eye().forward() * camera.nearClip() +
                                      eye().right() * (x * halfWide) + eye().up() * (y * halfHigh),
                                  0.0f))
                    << "the near plane reaches through";
        for (const char* hand : {"LeftArm/LeftHand", "RightArm/RightHand"}) {
            const engine::Transform& h =
                object("/PlayerRoot/Player/ViewPivot/MainCamera/" + std::string(hand)).transform();
            if (!h.object().activeInHierarchy()) continue;
            EXPECT_TRUE(clear(h.position(), 0.15f)) << hand << " sinks into it";
        }
    }
}

} // namespace
