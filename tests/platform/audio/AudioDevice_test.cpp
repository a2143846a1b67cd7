#include "platform/audio/AudioDevice.h"

#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using engine::AudioClip;
using engine::AudioDevice;

std::shared_ptr<AudioClip> constantClip(double seconds, float value) {
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(static_cast<std::size_t>(seconds * AudioClip::sampleRate), value);
    return clip;
}

TEST(SilentAudioDevice, ANonLoopingVoiceStopsAtTheEndOfItsClip) {
    auto device = AudioDevice::createSilent();
    EXPECT_TRUE(device->silent());
    const auto voice = device->play(constantClip(0.5, 0.1f), false, 1.0f);
    EXPECT_TRUE(device->isPlaying(voice));
    device->advance(0.3);
    EXPECT_TRUE(device->isPlaying(voice));
    EXPECT_NEAR(device->time(voice), 0.3, 1e-9);
    device->advance(0.3);
    EXPECT_FALSE(device->isPlaying(voice));
    EXPECT_EQ(device->time(voice), 0.0);
}

TEST(SilentAudioDevice, ALoopingVoiceWrapsAndPlaysUntilStopped) {
    auto device = AudioDevice::createSilent();
    const auto voice = device->play(constantClip(0.5, 0.1f), true, 1.0f);
    device->advance(1.2);
    EXPECT_TRUE(device->isPlaying(voice));
    EXPECT_NEAR(device->time(voice), 0.2, 1e-6);
    device->stop(voice);
    EXPECT_FALSE(device->isPlaying(voice));
}

TEST(SilentAudioDevice, NoClipMeansNothingPlays) {
    auto device = AudioDevice::createSilent();
    EXPECT_FALSE(device->isPlaying(device->play(nullptr, true, 1.0f)));
    EXPECT_FALSE(device->isPlaying(device->play(std::make_shared<AudioClip>(), true, 1.0f)));
}

TEST(AudioMixing, SumsVoicesWithVolumeAndClamps) {
    struct Case {
        std::vector<std::pair<float, float>> voices; // sample value, volume
        bool muted;
        float expected;
    };
    const std::vector<Case> cases = {
        {{{0.25f, 1.0f}}, false, 0.25f},
        {{{0.25f, 1.0f}, {0.5f, 0.5f}}, false, 0.5f},
        {{{0.8f, 1.0f}, {0.8f, 1.0f}}, false, 1.0f},
        {{{-0.8f, 1.0f}, {-0.8f, 1.0f}}, false, -1.0f},
        {{{0.25f, 1.0f}}, true, 0.0f},
    };
    for (const Case& c : cases) {
        auto device = AudioDevice::createSilent();
        for (auto [value, volume] : c.voices)
            device->play(constantClip(0.1, value), false, volume);
        device->setMuted(c.muted);
        std::vector<float> out(16 * AudioDevice::channels, 9.0f);
        device->mix(out.data(), 16);
        for (float s : out)
            ASSERT_FLOAT_EQ(s, c.expected);
    }
}

TEST(AudioMixing, AClipMixedToItsEndFallsSilentUnlessLooping) {
    for (bool loop : {false, true}) {
        auto device = AudioDevice::createSilent();
        auto clip = std::make_shared<AudioClip>();
        clip->samples = {0.1f, 0.2f, 0.3f};
        device->play(clip, loop, 1.0f);
        std::vector<float> out(5 * AudioDevice::channels);
        device->mix(out.data(), 5);
        const std::vector<float> expected = loop ? std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f}
                                                 : std::vector<float>{0.1f, 0.2f, 0.3f, 0, 0};
        for (int f = 0; f < 5; ++f) {
            EXPECT_FLOAT_EQ(out[f * 2], expected[f]) << "loop " << loop << " frame " << f;
            EXPECT_FLOAT_EQ(out[f * 2 + 1], expected[f]);
        }
    }
}

TEST(AudioMixing, MutingKeepsVoicesGoing) {
    auto device = AudioDevice::createSilent();
    const auto voice = device->play(constantClip(1.0, 0.5f), false, 1.0f);
    device->setMuted(true);
    device->advance(0.5);
    EXPECT_TRUE(device->isPlaying(voice));
    device->setMuted(false);
    std::vector<float> out(2 * AudioDevice::channels);
    device->mix(out.data(), 2);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
}

} // namespace

namespace {

// SDL's dummy driver runs the mixing thread without a sound card; play state still follows advance().
TEST(SdlAudioDevice, KeepsTheSameStateAsTheSilentOne) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    {
        std::string error;
        auto device = AudioDevice::openSdl(&error);
        ASSERT_TRUE(device) << error;
        EXPECT_FALSE(device->silent());
        const auto voice = device->play(constantClip(0.5, 0.1f), false, 1.0f);
        device->advance(0.4);
        EXPECT_TRUE(device->isPlaying(voice));
        device->setMuted(true);
        EXPECT_TRUE(device->muted());
        device->advance(0.2);
        EXPECT_FALSE(device->isPlaying(voice));
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace
