/*
 * Tests the audio device in its silent form and on SDL's dummy driver. A test plays clips of
 * constant level, moves the clock with advance() or asks mix() for frames, and compares play
 * state, time, gains or samples. Because the level is constant, the expected output is simply
 * level times volume times gain, wherever in the clip it is read. The recording tests follow the
 * sound further, into memory or a WAV file, and read that file back through WavFile and byte by
 * byte.
 */
#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/WavFile.h"
#include "platform/sdl/SdlLibrary.h"

namespace {

using engine::AudioClip;
using engine::AudioDevice;

// Builds the clip in memory from mono samples at the mixer's rate, so no file or conversion is
// involved.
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
    // The two steps add up to 0.6 s, past the clip's 0.5 s. The voice's handle can still be asked
    // about after its end: it is not playing and its time is 0.
    device->advance(0.3);
    EXPECT_FALSE(device->isPlaying(voice));
    EXPECT_EQ(device->time(voice), 0.0);
}

TEST(SilentAudioDevice, ALoopingVoiceWrapsAndPlaysUntilStopped) {
    auto device = AudioDevice::createSilent();
    const auto voice = device->play(constantClip(0.5, 0.1f), true, 1.0f);
    device->advance(1.2);
    EXPECT_TRUE(device->isPlaying(voice));
    // 1.2 s are two full passes of 0.5 s and 0.2 s of the third.
    EXPECT_NEAR(device->time(voice), 0.2, 1e-6);
    device->stop(voice);
    EXPECT_FALSE(device->isPlaying(voice));
}

// A null clip and one without samples still give back a handle that can be queried. Looping is on
// in both calls, so a clip of no length must not be taken as playing forever.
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
    // The sum is limited after adding: two voices of 0.8 make 1.6 and come out as 1, and likewise
    // -1 below. In the second case 0.25 and half of 0.5 give 0.5.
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
        // Filled with a value no mix can produce, so that the test shows mix() overwriting the
        // buffer, also when muted, and not adding to it.
        std::vector<float> out(16 * AudioDevice::channels, 9.0f);
        device->mix(out.data(), 16);
        for (float s : out)
            ASSERT_FLOAT_EQ(s, c.expected);
    }
}

// Five frames are asked of a clip with three, so the end falls inside one call. A looping voice
// goes on with the first sample, and the other leaves zeros for the rest.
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
            // Output is interleaved, left then right, so frame f sits at 2f and 2f + 1. A voice
            // without placement is equal on both sides.
            EXPECT_FLOAT_EQ(out[f * 2], expected[f]) << "loop " << loop << " frame " << f;
            EXPECT_FLOAT_EQ(out[f * 2 + 1], expected[f]);
        }
    }
}

// The player's volumes: each group scales its own voices, also those already playing, and no other.
TEST(AudioMixing, AGroupsVolumeScalesItsVoicesAtOnceAndLeavesTheOtherGroup) {
    auto device = AudioDevice::createSilent();
    const AudioDevice::Placement flat;
    device->play(constantClip(1.0, 0.2f), true, 1.0f, flat, AudioDevice::Group::Effects);
    const auto music = device->play(constantClip(1.0, 0.4f), true, 0.5f, flat, AudioDevice::Group::Music);
    // Returns the left sample of the first frame. The clips are constant and loop, so repeated
    // calls differ just by the volumes set in between.
    const auto mixed = [&] {
        std::vector<float> out(4 * AudioDevice::channels);
        device->mix(out.data(), 4);
        return out[0];
    };
    EXPECT_FLOAT_EQ(mixed(), 0.2f + 0.2f);
    // The music voice was started at 0.4 × 0.5 = 0.2, and the group volume multiplies that to
    // 0.05. The effects voice keeps its 0.2.
    device->setGroupVolume(AudioDevice::Group::Music, 0.25f);
    EXPECT_FLOAT_EQ(mixed(), 0.2f + 0.05f);
    device->setGroupVolume(AudioDevice::Group::Effects, 0.0f);
    EXPECT_FLOAT_EQ(mixed(), 0.05f);
    EXPECT_TRUE(device->isPlaying(music)); // a silenced group plays on
    // Group volumes are capped at 1, so 3.0 is stored as 1.0. The mix is then the music voice's
    // 0.2 alone, with the effects still at zero.
    device->setGroupVolume(AudioDevice::Group::Music, 3.0f);
    EXPECT_FLOAT_EQ(device->groupVolume(AudioDevice::Group::Music), 1.0f);
    EXPECT_FLOAT_EQ(mixed(), 0.2f);
}

TEST(AudioMixing, MutingKeepsVoicesGoing) {
    auto device = AudioDevice::createSilent();
    const auto voice = device->play(constantClip(1.0, 0.5f), false, 1.0f);
    device->setMuted(true);
    // Time passes while the device is muted, so the voice is halfway through its clip when sound
    // comes back.
    device->advance(0.5);
    EXPECT_TRUE(device->isPlaying(voice));
    device->setMuted(false);
    std::vector<float> out(2 * AudioDevice::channels);
    device->mix(out.data(), 2);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
}

} // namespace

namespace {

// SDL's dummy driver runs the mixing thread without a sound card.
class SdlAudioDevice : public ::testing::Test {
protected:
    // The driver variable is set before the audio subsystem starts, since SDL chooses its driver
    // at that point. If an assertion here fails, gtest skips the test body but still runs
    // TearDown.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(engine::sdl().InitSubSystem(SDL_INIT_AUDIO), 0) << engine::sdl().GetError();
        std::string error;
        device = AudioDevice::openSdl(&error);
        ASSERT_TRUE(device) << error;
    }
    void TearDown() override {
        // The device has to be closed while SDL's audio subsystem is still running, so it goes
        // first. It may be null if SetUp failed, which reset() accepts.
        device.reset();
        engine::sdl().QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::unique_ptr<AudioDevice> device;
};

// Play state still follows advance().
TEST_F(SdlAudioDevice, KeepsTheSameStateAsTheSilentOne) {
    EXPECT_FALSE(device->silent());
    const auto voice = device->play(constantClip(0.5, 0.1f), false, 1.0f);
    device->advance(0.4);
    EXPECT_TRUE(device->isPlaying(voice));
    // Muting in the middle must not hold the voice back: 0.4 and 0.2 s still add up past the
    // clip's 0.5 s.
    device->setMuted(true);
    EXPECT_TRUE(device->muted());
    device->advance(0.2);
    EXPECT_FALSE(device->isPlaying(voice));
}

// In the background the sound card stops playing, and starts again when the app comes back; the
// voices keep their places meanwhile (the game's clock stands still, so nothing advances them).
TEST_F(SdlAudioDevice, StopsPlayingWhileSuspendedAndComesBack) {
    const auto voice = device->play(constantClip(1.0, 0.1f), true, 1.0f);
    device->advance(0.25);
    EXPECT_TRUE(device->outputPlaying());
    device->setSuspended(true);
    EXPECT_TRUE(device->suspended());
    EXPECT_FALSE(device->outputPlaying());
    EXPECT_TRUE(device->isPlaying(voice));
    // The time is exactly what was advanced, although a mixing thread belongs to this device: that
    // thread does not move the reported position.
    EXPECT_DOUBLE_EQ(device->time(voice), 0.25);
    device->setSuspended(false);
    EXPECT_TRUE(device->outputPlaying());
    EXPECT_FALSE(device->muted()) << "apart from the ad service's muting";
    // The silent device has no output to pause but reports the same changes, so code can ask
    // either kind.
    auto silent = AudioDevice::createSilent();
    silent->setSuspended(true);
    EXPECT_FALSE(silent->outputPlaying());
    silent->setSuspended(false);
    EXPECT_TRUE(silent->outputPlaying());
}

} // namespace

namespace {

// Positions are relative to a listener at the origin, so the length of the vector is the distance.
struct PlacedCase {
    const char* what;
    glm::vec3 position;
    bool spatial;
    float left, right; // expected gains, within 0.01
};

class PlacedVoice : public ::testing::TestWithParam<PlacedCase> {};

// The listener at the origin with its right ear toward +x; distances 2 (full) to 12 (silent).
TEST_P(PlacedVoice, IsQuieterWithDistanceAndPansToItsSide) {
    auto device = AudioDevice::createSilent();
    device->setListener({0, 0, 0}, {1, 0, 0});
    const auto& c = GetParam();
    // The placement gives whether the voice is spatial, its position, and the distances for full
    // volume and for silence.
    const auto voice =
        device->play(constantClip(1.0, 0.5f), true, 1.0f, {c.spatial, c.position, 2.0f, 12.0f});
    const auto [left, right] = device->gains(voice);
    EXPECT_NEAR(left, c.left, 0.01f);
    EXPECT_NEAR(right, c.right, 0.01f);
}

// Halfway, at distance 7, the remaining part is (12 - 7) / 10 = 0.5 and the expected gain 0.25 is
// its square. A sound straight ahead has full gain in both ears, and one directly to the side is
// silent in the far ear. The flat case ignores its distance of 50.
INSTANTIATE_TEST_SUITE_P(Audio, PlacedVoice,
                         ::testing::Values(PlacedCase{"flat", {50, 0, 0}, false, 1.0f, 1.0f},
                                           PlacedCase{"ahead_near", {0, 0, 1}, true, 1.0f, 1.0f},
                                           PlacedCase{"right_near", {1.5f, 0, 0}, true, 0.0f, 1.0f},
                                           PlacedCase{"left_near", {-1.5f, 0, 0}, true, 1.0f, 0.0f},
                                           PlacedCase{"ahead_halfway", {0, 0, 7}, true, 0.25f, 0.25f},
                                           PlacedCase{"beyond_reach", {0, 0, 13}, true, 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(SilentAudioDevice, RecordingHoldsWhatWasPlayedOnTheFrameClockOnItsSide) {
    auto device = AudioDevice::createSilent();
    device->startRecording();
    device->setListener({0, 0, 0}, {1, 0, 0});
    device->advance(0.25);
    // A quarter second of quiet, then a tenth of a second from the right, then quiet again.
    device->play(constantClip(0.1, 0.5f), false, 1.0f, {true, {3, 0, 0}, 5.0f, 20.0f});
    // Each step of a sixtieth of a second records 735 frames at 44100 Hz. The three steps cover
    // 0.05 s, so the clip of 0.1 s ends inside the long step after them.
    for (int i = 0; i < 3; ++i)
        device->advance(1.0 / 60.0);
    device->advance(0.5);
    const std::vector<float>& track = device->recording();
    const std::size_t frames = track.size() / 2;
    // 11025 + 2205 + 22050 makes 35280 frames. Quiet stretches are recorded too, so a position in
    // the track equals time on the device's clock.
    EXPECT_EQ(frames,
              static_cast<std::size_t>(0.25 * 44100) + 3 * 735 + static_cast<std::size_t>(0.5 * 44100));
    // Turns a time into a frame and picks one channel of it, 0 for left and 1 for right.
    const auto at = [&](double seconds, int channel) {
        return track[std::size_t(seconds * 44100) * 2 + channel];
    };
    EXPECT_EQ(at(0.1, 0), 0.0f);
    // The clip sounds from 0.25 to 0.35 s. At distance 3 it is inside the full-volume radius of 5,
    // so the right side has the clip's own level.
    EXPECT_NEAR(at(0.3, 1), 0.5f, 1e-4f) << "the right ear hears it in full";
    EXPECT_NEAR(at(0.3, 0), 0.0f, 1e-4f) << "the left ear not at all";
    EXPECT_EQ(at(0.5, 1), 0.0f) << "and it ends with its clip";

    const std::string path = ::testing::TempDir() + "gripline_audio_out.wav";
    std::string error;
    ASSERT_TRUE(device->writeRecording(path, &error)) << error;
    const auto wav = engine::WavFile::read(path, &error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->channels, 2);
    EXPECT_EQ(wav->rate, 44100);
    ASSERT_EQ(wav->samples.size(), frames * 2);
    EXPECT_NEAR(wav->samples[std::size_t(0.3 * 44100) * 2 + 1], 0.5f, 1e-4f);
    std::remove(path.c_str());
}

// Reads through a separate handle, so during a recording it sees what has reached the file so far.
// A file that can't be opened gives an empty string, which the size checks then catch.
std::string fileBytes(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::string bytes;
    if (!f) return bytes;
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

// Reads a little-endian number from its highest byte down: the bytes 10 27 00 00 in hex give
// 0x2710, or 10000. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended.
// The caller makes sure that the range lies within the string.
std::uint64_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// Two seconds of a tone on one side, then quiet: the same on a device that keeps its track and on
// one that streams it into a file.
void playTwoSeconds(AudioDevice& device) {
    device.setListener({0, 0, 0}, {1, 0, 0});
    device.play(constantClip(1.0, 0.5f), false, 1.0f, {true, {3, 0, 0}, 5.0f, 20.0f});
    for (int i = 0; i < 120; ++i)
        device.advance(1.0 / 60.0);
}

TEST(SilentAudioDevice, RecordingToAFileStreamsAsItPlaysAndHoldsTheSameSound) {
    const std::string path = ::testing::TempDir() + "gripline_audio_stream.wav";
    // This device keeps its track in memory and serves as the reference for the streamed file.
    auto kept = AudioDevice::createSilent();
    kept->startRecording();
    playTwoSeconds(*kept);

    auto streamed = AudioDevice::createSilent();
    std::string error, note;
    ASSERT_TRUE(streamed->recordToFile(path, &error)) << error;
    playTwoSeconds(*streamed);
    EXPECT_TRUE(streamed->recording().empty()) << "nothing of it is kept in memory";
    // Two seconds of 16-bit stereo are 352800 bytes; all but the last buffer's worth is on disk.
    EXPECT_GT(fileBytes(path).size(), 352800u - 65536u);
    ASSERT_TRUE(streamed->endRecordingFile(&error, &note)) << error;
    EXPECT_EQ(note, "");

    const std::string bytes = fileBytes(path);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size excludes the first 8 bytes. It can be settled only when the sound ends, so
    // this checks that ending the recording filled it in.
    EXPECT_EQ(le(bytes, 4, 4), bytes.size() - 8);
    const auto wav = engine::WavFile::read(path, &error);
    // The file is deleted before the assertions, so that a failing one doesn't leave it behind.
    std::remove(path.c_str());
    ASSERT_TRUE(wav) << error;
    ASSERT_EQ(wav->samples.size(), kept->recording().size());
    // A sample of the track is enough here. The stride is odd, so the picks alternate between left
    // and right, and the tolerance is one step of a 16-bit sample.
    for (std::size_t i = 0; i < wav->samples.size(); i += 997)
        ASSERT_NEAR(wav->samples[i], kept->recording()[i], 1.0f / 32767) << i;
}

// A plain WAV counts its bytes in 32 bits. A longer sound is finished as RF64, whose 64-bit sizes
// take the place kept free for them, and the run is told so. (The test lowers 4 GB to 1000 bytes.)
TEST(SilentAudioDevice, ASoundLongerThanAWavCountsIsFinishedAsRf64) {
    const std::string path = ::testing::TempDir() + "gripline_audio_rf64.wav";
    auto device = AudioDevice::createSilent();
    std::string error, note;
    ASSERT_TRUE(device->recordToFile(path, &error)) << error;
    // Set before any sound is recorded. The 352800 bytes that follow pass the lowered limit by
    // far.
    device->setPlainWavLimitForTesting(1000);
    playTwoSeconds(*device);
    ASSERT_TRUE(device->endRecordingFile(&error, &note)) << error;
    EXPECT_NE(note.find("longer than a WAV file can count, so it was written as RF64"), std::string::npos)
        << note;

    const std::string bytes = fileBytes(path);
    // The fixed offsets read below go up to byte 80, where the samples begin, so a shorter file
    // must stop the test here.
    ASSERT_GT(bytes.size(), 80u);
    EXPECT_EQ(bytes.substr(0, 4), "RF64");
    // The 32-bit size fields are filled with ones to say that the real sizes are in the ds64
    // chunk. The same goes for the data chunk's size at 76.
    EXPECT_EQ(le(bytes, 4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(bytes.substr(12, 4), "ds64");
    // The chunk's content starts at 20, after its name and 32-bit length: the RIFF size, the data
    // size and the number of frames, 8 bytes each. The data size is the file without its 80 bytes
    // of header.
    EXPECT_EQ(le(bytes, 20, 8), bytes.size() - 8);
    EXPECT_EQ(le(bytes, 28, 8), bytes.size() - 80);
    EXPECT_EQ(le(bytes, 36, 8), 2u * 44100u);
    EXPECT_EQ(bytes.substr(72, 4), "data");
    EXPECT_EQ(le(bytes, 76, 4), 0xFFFFFFFFu);
    const auto wav = engine::WavFile::read(path, &error);
    std::remove(path.c_str());
    ASSERT_TRUE(wav) << error;
    // Two seconds of two channels: the reader must take its length from the 64-bit sizes to get
    // this count.
    EXPECT_EQ(wav->samples.size(), 2u * 2u * 44100u);
}

} // namespace
