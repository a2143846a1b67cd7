#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace engine {

GRIP_REGISTER(AudioSource) {
    b.field("clip", &AudioSource::clip_);
    b.field("loop", &AudioSource::loop_);
    b.property("volume", &AudioSource::volume, &AudioSource::setVolume);
    b.field("playOnAwake", &AudioSource::playOnAwake_);
    b.op("Play", &AudioSource::play);
    b.op("Stop", &AudioSource::stop);
}

AudioDevice* AudioSource::device() const {
    return scene().context().get<AudioDevice>();
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

void AudioSource::play() {
    stop();
    if (!isActiveAndEnabled()) return;
    if (AudioDevice* d = device()) voice_ = d->play(clip_, loop_, volume_);
}

void AudioSource::stop() {
    if (voice_ == 0) return;
    if (AudioDevice* d = device()) d->stop(voice_);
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
    if (playOnAwake_) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

} // namespace engine
