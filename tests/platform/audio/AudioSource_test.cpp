/*
 * Plays clips through a scene's audio source and checks when they start, end, loop and stay
 * silent, then how clip paths are vetted and what is logged when no sound card is found. The tests
 * build a small scene from JSON, call the source directly and move time on by stepping the
 * fixture, so nobody has to hear a sound. Loading comes before any use of the source, since the
 * source is a component of the loaded scene.
 */
#include "platform/audio/AudioSource.h"

#include "support/SceneFixture.h"

namespace {

using engine::AudioDevice;
using engine::AudioSource;

class AudioSourceTest : public testsupport::SceneFixture {
protected:
    AudioDevice& device() { return *context.get<AudioDevice>(); }
    // The fields are pasted straight after the type, so a string that is not empty must begin with
    // a comma.
    AudioSource& loadSource(const std::string& sourceFields) {
        load(R"({"assets": {"jump": {"type": "AudioClip", "file": "audio/jump.wav"},
                            "drone": {"type": "AudioClip", "file": "audio/drone.wav"}},
                 "objects": [{"name": "Player", "components": [{"type": "AudioSource")" +
             sourceFields + "}]}]}");
        return component<AudioSource>("/Player");
    }
};

TEST_F(AudioSourceTest, APlayedClipEndsOnTheGameClockHeadless) {
    AudioSource& source = loadSource(R"(, "clip": "jump")");
    EXPECT_TRUE(device().silent());
    EXPECT_FALSE(source.isPlaying());
    source.play();
    EXPECT_TRUE(source.isPlaying());
    stepSeconds(source.clip()->length() * 0.5);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_GT(source.time(), 0.0);
    // With the half length already played this makes one and a half lengths, well past the end of
    // a clip that does not loop.
    stepSeconds(source.clip()->length());
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeLoopsUntilStoppedOrDisabled) {
    AudioSource& source =
        loadSource(R"(, "clip": "drone", "loop": true, "playOnAwake": true, "volume": 0.5)");
    EXPECT_TRUE(source.isPlaying());
    // An unlooped clip would have ended by now, and two and a half lengths stops in mid-pass
    // rather than on the seam.
    stepSeconds(source.clip()->length() * 2.5);
    EXPECT_TRUE(source.isPlaying());
    source.stop();
    EXPECT_FALSE(source.isPlaying());

    source.play();
    source.object().setActive(false);
    EXPECT_FALSE(source.isPlaying());
    source.play();
    EXPECT_FALSE(source.isPlaying()) << "an inactive source stays silent";
}

TEST_F(AudioSourceTest, SettingAnotherClipStopsTheSoundAndPlayRestartsIt) {
    AudioSource& source = loadSource(R"(, "clip": "drone")");
    source.play();
    stepSeconds(0.5);
    source.play();
    // Half a second has been stepped, so a time under 0.1 shows that the second play went back to
    // the beginning.
    EXPECT_LT(source.time(), 0.1);
    source.setClip(std::dynamic_pointer_cast<engine::AudioClip>(scene->assets().at("jump")));
    EXPECT_FALSE(source.isPlaying());
    source.play();
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, ClipFilesMustStayInsideTheAssetsFolder) {
    // The first two paths break a folder rule; the third obeys both and is refused because the
    // file cannot be loaded.
    const std::pair<const char*, const char*> cases[] = {
        {"/etc/passwd", "inside the assets folder"},
        {"../secret.wav", "must not leave the assets folder"},
        {"audio/missing.wav", "missing.wav"},
    };
    for (auto [file, reason] : cases) {
        const std::string errors =
            loadErrors(std::string(R"({"assets": {"c": {"type": "AudioClip", "file": ")") + file +
                       R"("}}, "objects": []})");
        EXPECT_NE(errors.find("assets/c: "), std::string::npos) << errors;
        EXPECT_NE(errors.find(reason), std::string::npos) << errors;
    }
}

} // namespace

namespace {

// With a window the game looks for a sound card. Where there is none the sound library's own
// error lines stay quiet, and the game's one line says that it plays silently.
class AudioWithADisplay : public testsupport::SceneFixture {};

TEST_F(AudioWithADisplay, LookingForASoundCardPrintsOnlyTheGamesOwnLine) {
    context.setHasDisplay(true);
    context.setPlaysSound(true);
    testing::internal::CaptureStderr();
    load(R"({"objects": [{"name": "A", "components": [{"type": "AudioSource"}]}]})");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    ASSERT_NE(context.get<AudioDevice>(), nullptr);
    if (context.get<AudioDevice>()->silent()) {
        bool said = false;
        // Searching backwards from position 0 can match only at the start of the line.
        for (auto& line : log.lines())
            said = said || line.text.rfind("no sound (", 0) == 0;
        EXPECT_TRUE(said);
    }
}

} // namespace
