#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

namespace engine {

std::unique_ptr<AudioDevice> AudioDevice::createSilent() {
    return std::unique_ptr<AudioDevice>(new AudioDevice());
}

std::unique_ptr<AudioDevice> AudioDevice::openSdl(std::string* error) {
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    SDL_AudioSpec want{};
    want.freq = AudioClip::sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = channels;
    want.samples = 1024;
    want.callback = &AudioDevice::sdlCallback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        if (error) *error = std::string("cannot open the audio device: ") + SDL_GetError();
        return nullptr;
    }
    device->sdlDevice_ = id;
    SDL_PauseAudioDevice(id, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    if (sdlDevice_ != 0) SDL_CloseAudioDevice(sdlDevice_);
}

AudioDevice::VoiceId AudioDevice::play(std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
    std::lock_guard lock(mutex_);
    const VoiceId id = nextVoice_++;
    if (clip && !clip->samples.empty()) voices_[id] = Voice{std::move(clip), loop, volume};
    return id;
}

void AudioDevice::stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    voices_.erase(voice);
}

bool AudioDevice::isPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return voices_.count(voice) > 0;
}

double AudioDevice::time(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second.time;
}

void AudioDevice::setVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void AudioDevice::setLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

void AudioDevice::setMuted(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
}

bool AudioDevice::muted() const {
    std::lock_guard lock(mutex_);
    return muted_;
}

void AudioDevice::advance(double seconds) {
    std::lock_guard lock(mutex_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const double length = v.clip->length();
        v.time += seconds;
        if (v.time < length) {
            ++it;
        } else if (v.loop) {
            v.time = std::fmod(v.time, length);
            ++it;
        } else {
            it = voices_.erase(it);
        }
    }
}

void AudioDevice::mix(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
    std::lock_guard lock(mutex_);
    for (auto& [id, v] : voices_) {
        const std::vector<float>& samples = v.clip->samples;
        for (int f = 0; f < frames && !v.mixedToEnd; ++f) {
            const float s = samples[v.cursor] * v.volume;
            for (int c = 0; c < channels; ++c)
                out[f * channels + c] += s;
            if (++v.cursor == samples.size()) {
                if (v.loop)
                    v.cursor = 0;
                else
                    v.mixedToEnd = true;
            }
        }
    }
    const float gain = muted_ ? 0.0f : 1.0f;
    for (int i = 0; i < frames * channels; ++i)
        out[i] = std::clamp(out[i] * gain, -1.0f, 1.0f);
}

void AudioDevice::sdlCallback(void* self, unsigned char* stream, int bytes) {
    const int frames = bytes / static_cast<int>(sizeof(float) * channels);
    static_cast<AudioDevice*>(self)->mix(reinterpret_cast<float*>(stream), frames);
}

} // namespace engine
