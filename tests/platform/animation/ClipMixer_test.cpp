/*
 * Checks clip sampling and clip mixing without a scene, using clips parsed from short JSON texts.
 * The sampling tests ask one track for its value at a given time, covering interpolation, looping,
 * holding at the end and the refusal of bad input. The mixer tests share a fixture with three
 * clips, start or fade them by name, advance time in fixed steps and then read weights, times,
 * events or the blended pose. Since weights and poses change linearly in those clips, each
 * expected number can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/animation/ClipMixer.h"

namespace engine {
namespace {

// A failed parse is reported with its reason through EXPECT, because gtest's ASSERT macros can't
// be used in a function that returns a value. The caller then gets a null pointer.
std::shared_ptr<AnimationClip> clipFrom(const char* text) {
    std::string error;
    auto clip = AnimationClip::fromJson(nlohmann::json::parse(text), &error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// One second, x from 0 to 10; the door leaf turns 90 degrees of yaw.
const char* kSlide = R"({"length": 1, "tracks": [
    {"path": "", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]},
    {"path": "Hinge/Leaf", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}]})";

struct SampleCase {
    // Becomes the suffix of the test's name, so gtest needs it to be unique and made of letters,
    // digits and underscores.
    const char* name;
    const char* interpolation;
    bool loop;
    double time;
    float x;
};

class ClipSampling : public ::testing::TestWithParam<SampleCase> {};

// Each case changes the interpolation and looping of the same slide and samples its first track,
// whose x equals ten times the eased clip time.
TEST_P(ClipSampling, InterpolatesBetweenKeys) {
    const auto& c = GetParam();
    auto json = nlohmann::json::parse(kSlide);
    json["interpolation"] = c.interpolation;
    json["loop"] = c.loop;
    std::string error;
    auto clip = AnimationClip::fromJson(json, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_NEAR(clip->sample(clip->tracks[0], c.time).position->x, c.x, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Keys, ClipSampling,
                         ::testing::Values(SampleCase{"LinearQuarter", "linear", false, 0.25, 2.5f},
                                           SampleCase{"SmoothQuarterEasesIn", "smooth", false, 0.25, 1.5625f},
                                           SampleCase{"SmoothHalf", "smooth", false, 0.5, 5.0f},
                                           SampleCase{"HeldAfterTheEnd", "linear", false, 3.0, 10.0f},
                                           SampleCase{"LoopWraps", "linear", true, 2.25, 2.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationClipTest, RotationKeysInterpolateAsQuaternions) {
    auto clip = clipFrom(R"({"tracks": [{"rotation": [{"time": 0, "value": [0, 350, 0]},
                                                      {"time": 1, "value": [0, 10, 0]}]}]})");
    // The short way through 0 degrees, not back through 180.
    glm::quat half = *clip->sample(clip->tracks[0], 0.5).rotation;
    // From 350 to 10 degrees is a turn of 20, so the middle faces straight along +z. Interpolating
    // the plain numbers would give 180 degrees and a forward of -z.
    glm::vec3 forward = half * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 0.0f, 1e-4);
    EXPECT_NEAR(forward.z, 1.0f, 1e-4);
    // Three quarters of the way is 350 + 15 = 365, or 5 degrees past zero, so x is sin(5°), about
    // 0.087. Its sign settles which way a positive yaw turns.
    glm::vec3 quarter = *clip->sample(clip->tracks[0], 0.75).rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(quarter.x, std::sin(glm::radians(5.0f)), 1e-4) << "a positive yaw turns toward +x";
}

// Each text has one mistake, and the message must contain the word that identifies it. The
// misspelled key "postion" has to stay misspelled: the loader is expected to name a key it does
// not know. The last case has neither a length nor keys, while the rotation clip above does
// without a length because it has keys.
TEST(AnimationClipTest, BadClipsAreRefusedWithTheReason) {
    struct Bad {
        const char* text;
        const char* says;
    };
    for (auto [text, says] :
         {Bad{R"({"tracks": [{"position": [{"time": 1, "value": [0,0,0]},
                                                              {"time": 0.5, "value": [0,0,0]}]}]})",
              "increasing"},
          Bad{R"({"tracks": [], "interpolation": "cubic"})", "interpolation"},
          Bad{R"({"tracks": [{"postion": []}]})", "postion"},
          Bad{R"({"tracks": [{"scale": [{"time": 0, "value": [1, 1]}]}]})", "three numbers"},
          Bad{R"({"tracks": []})", "length"}}) {
        std::string error;
        EXPECT_FALSE(AnimationClip::fromJson(nlohmann::json::parse(text), &error)) << text;
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
}

class ClipMixerTest : public ::testing::Test {
protected:
    // The clips are chosen for easy sums: idle climbs at y = 2 per second and loops after 2 s,
    // walk stays at y = 8 whatever its time, and slide ends after one second without looping.
    ClipMixerTest() {
        mixer.add("slide", clipFrom(kSlide));
        mixer.add("idle", clipFrom(R"({"length": 2, "loop": true, "tracks": [
            {"position": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 4, 0]}]}]})"));
        mixer.add("walk", clipFrom(R"({"length": 1, "loop": true, "tracks": [
            {"position": [{"time": 0, "value": [0, 8, 0]}, {"time": 1, "value": [0, 8, 0]}]}]})"));
    }
    // The step count is rounded because the division can fall just short: 0.3 / 0.1 gives slightly
    // less than 3 in doubles, and cutting it off would lose a step.
    void run(double seconds, double dt = 0.1) {
        for (long i = std::lround(seconds / dt); i > 0; --i)
            mixer.advance(dt);
    }
    // The name must be one of the fixture's clips, since the state is used without a null check.
    float weight(const char* name) { return mixer.state(name)->weight(); }
    ClipMixer mixer;
};

TEST_F(ClipMixerTest, FixedDurationFadeTradesWeightsLinearly) {
    mixer.play("idle");
    run(0.2);
    mixer.crossFade("walk", 0.5);
    run(0.2);
    // After 0.2 s of a 0.5 s fade the new clip has 0.4 of the weight and the old one keeps the
    // other 0.6.
    EXPECT_NEAR(weight("walk"), 0.4f, 1e-5);
    EXPECT_NEAR(weight("idle"), 0.6f, 1e-5);
    // The blend follows the weights: idle is at y = 0.4 * 2 = 0.8 (0.4 s in), walk at 8.
    EXPECT_NEAR(mixer.pose().at("").position->y, 0.6f * 0.8f + 0.4f * 8.0f, 1e-4);
    run(0.3);
    EXPECT_NEAR(weight("walk"), 1.0f, 1e-5);
    EXPECT_FALSE(mixer.isPlaying("idle"));
}

TEST_F(ClipMixerTest, FixedSpeedFadeFromAPartlyFadedClipIsShorter) {
    mixer.play("idle");
    mixer.crossFade("walk", 1.0);
    run(0.6); // walk 0.6, idle 0.4
    // At fixed speed the duration is that of a full fade from 0 to 1, so weight moves by 1 per
    // second: idle goes from 0.4 to 0.8 in 0.4 s. A fixed duration would stretch the remaining 0.6
    // over the whole second and reach just 0.64.
    mixer.crossFade("idle", 1.0, 1.0f, FadeMode::FixedSpeed);
    run(0.4);
    EXPECT_NEAR(weight("idle"), 0.8f, 1e-5);
    EXPECT_NEAR(weight("walk"), 0.2f, 1e-5);
    mixer.crossFade("walk", 1.0, 1.0f, FadeMode::FixedDuration);
    run(0.5);
    // Half of the second has passed, so walk has covered half the way from 0.2 to 1.
    EXPECT_NEAR(weight("walk"), 0.6f, 1e-5) << "from 0.2 to 1 in exactly one second";
}

TEST_F(ClipMixerTest, AFadingOutClipIsPlayingUntilItsWeightIsGone) {
    mixer.play("idle");
    run(0.1);
    mixer.crossFade("walk", 0.5);
    EXPECT_TRUE(mixer.isPlaying("idle"));
    EXPECT_TRUE(mixer.isPlaying("walk"));
    // Both clips count as playing during the fade, but the one reported as current is the clip
    // being faded in.
    EXPECT_EQ(mixer.playingState()->name(), "walk");
    run(0.4);
    EXPECT_TRUE(mixer.isPlaying("idle"));
    run(0.1);
    EXPECT_FALSE(mixer.isPlaying("idle"));
    EXPECT_TRUE(mixer.isPlaying("walk"));
}

TEST_F(ClipMixerTest, CrossFadeBackToAFadingClipKeepsItsTime) {
    mixer.play("idle");
    run(0.5);
    mixer.crossFade("walk", 0.5);
    run(0.2);
    mixer.crossFade("idle", 0.5);
    // Idle ran for 0.5 s alone and 0.2 s while fading out. Fading back to it before it is gone
    // continues from 0.7 s instead of rewinding.
    EXPECT_NEAR(mixer.state("idle")->time(), 0.7, 1e-9);
}

TEST_F(ClipMixerTest, AClipThatDoesNotLoopStopsOnItsLastPose) {
    mixer.play("slide");
    run(0.9);
    EXPECT_TRUE(mixer.isPlaying("slide"));
    // One step of 0.15 s carries the clip from 0.9 to 1.05, past its end, so the pose must be held
    // at the last key and not run beyond x = 10.
    run(0.15, 0.15);
    EXPECT_FALSE(mixer.isPlaying("slide"));
    EXPECT_FLOAT_EQ(mixer.pose().at("").position->x, 10.0f);
    EXPECT_NEAR(glm::angle(*mixer.pose().at("Hinge/Leaf").rotation), glm::radians(90.0f), 1e-4);
    mixer.play("slide");
    EXPECT_DOUBLE_EQ(mixer.state("slide")->time(), 0.0) << "a stopped clip plays again from its start";
}

TEST_F(ClipMixerTest, EventAtThreeQuartersFiresOncePerPlay) {
    int fired = 0;
    mixer.play("slide")->addEvent(0.75, [&] { ++fired; });
    run(0.7);
    EXPECT_EQ(fired, 0);
    run(0.1);
    EXPECT_EQ(fired, 1);
    run(1.0);
    EXPECT_EQ(fired, 1);
    mixer.play("slide");
    run(1.0);
    EXPECT_EQ(fired, 1) << "events end with the play they were added to";
    mixer.play("slide")->addEvent(0.75, [&] { ++fired; });
    // With steps of 0.5 s the clip time goes from 0.5 straight to 1.0, so the event is found by
    // the interval crossed, not by landing on 0.75.
    run(2.0, 0.5); // one big step over the event still fires it once
    EXPECT_EQ(fired, 2);
}

TEST_F(ClipMixerTest, EventsOnALoopingClipFireEveryPass) {
    std::vector<double> seen;
    ClipState* idle = mixer.play("idle");
    idle->addEvent(0.0, [&] { seen.push_back(mixer.state("idle")->normalizedTime()); });
    // Idle lasts 2 s, so 4.1 s wrap it at 2 and at 4. Together with the start that makes three
    // calls, and the normalized time ends near 2.05.
    run(4.1);
    ASSERT_EQ(seen.size(), 3u) << "at the start and at each of two wraps";
    EXPECT_GT(idle->normalizedTime(), 2.0) << "a looping clip's normalized time keeps counting past 1";
}

TEST_F(ClipMixerTest, StopRewindsAndSilences) {
    mixer.play("idle");
    run(0.5);
    mixer.stop();
    EXPECT_FALSE(mixer.isPlaying());
    EXPECT_EQ(mixer.playingState(), nullptr);
    EXPECT_DOUBLE_EQ(mixer.state("idle")->time(), 0.0);
    // An unknown name gives a null state, which callers have to check before they add events to
    // the result.
    EXPECT_EQ(mixer.crossFade("missing", 0.5), nullptr);
}

TEST_F(ClipMixerTest, SpeedScalesPlayback) {
    mixer.play("slide", 2.0f);
    run(0.2);
    // At double speed 0.2 s of real time cover 0.4 s of a clip that lasts one second.
    EXPECT_NEAR(mixer.state("slide")->normalizedTime(), 0.4, 1e-9);
}

} // namespace
} // namespace engine
