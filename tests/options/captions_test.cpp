/*
 * Plays captioned sounds around a listener at the origin and reads the strip's text and alpha as
 * they start, end and linger. The language and the on/off setting are checked on the same strip.
 */
#include <memory>
#include <string>

#include "options/Captions.h"
#include "platform/audio/AudioDevice.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Strings.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace {

// The listener at the origin facing along -z (its right ear toward +x) and the captions strip.
const char* kLevel = R"json({"objects": [
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Captions", "components": [{"type": "RectTransform", "sizeDelta": [760, 110]}, {"type": "CanvasGroup"},
       {"type": "Captions", "label": "./Text"}],
     "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})json";

class CaptionsStrip : public testsupport::SceneFixture {
protected:
    // The setting is stored before the load, so the strip starts with it.
    void start(bool on) {
        settings.setInt("captions", on ? 1 : 0);
        load(kLevel);
        step();
    }
    engine::AudioDevice& device() { return *context.get<engine::AudioDevice>(); }
    // A sound of the given length with a caption, played where it is (or everywhere).
    void play(const std::string& caption, double seconds, const glm::vec3* at) {
        // The clip is a constant signal of seconds times sampleRate samples, so its length alone
        // decides how long it plays. A null position leaves the sound unplaced, heard everywhere
        // and captioned without an arrow.
        auto clip = std::make_shared<engine::AudioClip>();
        clip->samples.assign(static_cast<std::size_t>(seconds * engine::AudioClip::sampleRate), 0.2f);
        clip->caption = caption;
        engine::AudioDevice::Placement placement;
        if (at) {
            placement.spatial = true;
            placement.position = *at;
        }
        device().play(clip, false, 1.0f, placement);
    }
    std::string line() { return component<engine::Text>("/Canvas/Captions/Text").text(); }
    float alpha() { return component<engine::CanvasGroup>("/Canvas/Captions").alpha(); }
};

TEST_F(CaptionsStrip, SaysWhatIsHeardAndFromWhichSideWhileItPlaysAndAMomentAfter) {
    start(true);
    EXPECT_EQ(alpha(), 0.0f);
    const glm::vec3 left(-6, 0, 0), right(6, 0, 0), ahead(0, 0, -6), far(200, 0, 0);
    play("The creature growls", 3.0, &left);
    step();
    EXPECT_EQ(line(), "\u2190 The creature growls");
    EXPECT_EQ(alpha(), 1.0f);
    play("Glass breaks", 0.2, &right);
    play("The lift arrives", 0.2, &ahead);
    play("A door opens", 0.2, &far); // too far off to be heard
    step();
    // The newest first, two at most.
    EXPECT_EQ(line(), "The lift arrives\nGlass breaks \u2192");
    // The short sounds ended at 0.2 s. Their lines are still there at about 1 s and gone at about
    // 2 s.
    stepSeconds(1.0); // the short ones have ended, and their lines are still read
    EXPECT_EQ(line(), "The lift arrives\nGlass breaks \u2192");
    stepSeconds(1.0);
    // The growl lasts 3 s. The limit of two lines had only pushed it out of sight, so it returns
    // once there is room.
    EXPECT_EQ(line(), "\u2190 The creature growls");
    stepSeconds(2.6);
    EXPECT_EQ(line(), "");
    EXPECT_EQ(alpha(), 0.0f);
}

TEST_F(CaptionsStrip, IsInThePlayersLanguageAndSaysNothingWhenTheSettingIsOff) {
    engine::Strings* strings = context.set(std::make_unique<engine::Strings>());
    // use() returns an error or nothing, so nullopt means the language was loaded.
    ASSERT_EQ(strings->use("de"), std::nullopt);
    start(true);
    play("The creature growls", 1.0, nullptr);
    step();
    EXPECT_EQ(line(), "Das Wesen knurrt");
    settings.setInt("captions", 0);
    // The growl is still playing, and the line must clear at once, without a step.
    component<Captions>("/Canvas/Captions").applySettings(GameSettings::read(settings));
    EXPECT_EQ(line(), "");
    play("Glass breaks", 1.0, nullptr);
    step();
    EXPECT_EQ(line(), "");
    EXPECT_EQ(alpha(), 0.0f);
}

} // namespace
