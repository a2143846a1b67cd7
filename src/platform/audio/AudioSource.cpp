/*
 * Ties a scene component to at most one voice on the shared device, remembered by its id in
 * voice_. Settings are kept here and handed over when play() starts a voice; the volume and loop
 * setters also pass changes to the voice already playing. The id stays after a clip ends by
 * itself, which does no harm because the device ignores ids it no longer holds. Enabling enters
 * the source in the audio system's list, and disabling or destroying takes it out and stops its
 * voice.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Scene.h"

namespace engine {

template <>
struct Codec<AudioDevice::Group> {
    static constexpr const char* name = "mix group";
    static void read(AudioDevice::Group& out, const nlohmann::json& j, LoadContext&) {
        const std::string s = j.is_string() ? j.get<std::string>() : std::string();
        // A value that is not a string was read as an empty one, so it ends in the same error,
        // which shows the JSON as found.
        if (s == "effects")
            out = AudioDevice::Group::Effects;
        else if (s == "music")
            out = AudioDevice::Group::Music;
        else
            throw LoadError("expected \"effects\" or \"music\", got " + j.dump());
    }
    static nlohmann::json write(const AudioDevice::Group& v) {
        return v == AudioDevice::Group::Music ? "music" : "effects";
    }
};

GRIP_REGISTER(AudioSource) {
    b.field("clip", &AudioSource::clip_);
    b.field("loop", &AudioSource::loop_);
    // Goes through the setter, so a value from outside is clamped and reaches a playing voice. The
    // plain fields around it are members that the next play() reads.
    b.property("volume", &AudioSource::volume, &AudioSource::setVolume);
    b.field("playOnAwake", &AudioSource::playOnAwake_);
    b.field("spatial", &AudioSource::spatial_);
    b.field("group", &AudioSource::group_);
    b.field("minDistance", &AudioSource::minDistance_);
    b.field("maxDistance", &AudioSource::maxDistance_);
    b.readOnly("isPlaying", &AudioSource::isPlaying);
    b.op("Play", &AudioSource::play);
    b.op("Stop", &AudioSource::stop);
}

AudioDevice* AudioSource::device() const {
    return scene().context().get<AudioDevice>();
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // Setting the clip it already has leaves the sound playing.
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

AudioDevice::Placement AudioSource::placement() const {
    return {spatial_, transform().position(), minDistance_, maxDistance_};
}

void AudioSource::play() {
    // Comes before the check, so a call on an inactive source still ends the old sound.
    stop();
    if (!isActiveAndEnabled()) return;
    if (AudioDevice* d = device()) voice_ = d->play(clip_, loop_, volume_, placement(), group_);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volume) {
    if (!isActiveAndEnabled()) return;
    // The id is dropped on purpose: stop(), setVolume() and follow() do not reach this sound, and
    // it plays to its end where it started, even if the source is disabled meanwhile.
    if (AudioDevice* d = device())
        d->play(std::move(clip), false, std::clamp(volume, 0.0f, 1.0f), placement(), group_);
}

void AudioSource::follow() {
    if (!spatial_ || voice_ == 0) return;
    if (AudioDevice* d = device()) d->setPosition(voice_, transform().position());
}

void AudioSource::stop() {
    if (voice_ == 0) return;
    if (AudioDevice* d = device()) d->stop(voice_);
    // Makes a second stop() do nothing, as when disabling is followed by destruction.
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    AudioDevice* d = voice_ ? device() : nullptr;
    return d && d->isPlaying(voice_);
}

double AudioSource::time() const {
    AudioDevice* d = voice_ ? device() : nullptr;
    return d ? d->time(voice_) : 0.0;
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (AudioDevice* d = voice_ ? device() : nullptr) d->setLoop(voice_, loop);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioDevice* d = voice_ ? device() : nullptr) d->setVolume(voice_, volume_);
}

void AudioSource::onEnable() {
    if (AudioSystem* audio = scene().system<AudioSystem>()) audio->addSource(this);
    // Runs at each enabling, so a source switched off and on again starts its clip from the
    // beginning.
    if (playOnAwake_) play();
}

void AudioSource::onDisable() {
    if (AudioSystem* audio = scene().system<AudioSystem>()) audio->removeSource(this);
    stop();
}

void AudioSource::onDestroy() {
    // The system holds plain pointers, so the source must leave the list before it is gone.
    // Removing one that has already left changes nothing.
    if (AudioSystem* audio = scene().system<AudioSystem>()) audio->removeSource(this);
    stop();
}

} // namespace engine
