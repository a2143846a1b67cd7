/*
 * Keeps the playing voices in a map by id and moves them on by two separate clocks. The frame
 * clock in advance() decides when a voice has ended and removes it; the mixing cursor in
 * mixLocked() only chooses which sample is heard next, and a voice that runs out there just falls
 * silent until the frame clock or stop() takes it away. Ear gains are worked out when a voice
 * starts, moves or the listener moves, and the mixer only reads them. The game's thread and SDL's
 * audio thread meet at mutex_, so whatever touches the voices holds it. A recording is mixed from
 * advance() into memory or a file.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>

#include "platform/audio/WavFile.h"
#include "platform/sdl/SdlLibrary.h"

namespace engine {

std::unique_ptr<AudioDevice> AudioDevice::createSilent() {
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->keepSpareVoices();
    return device;
}

// The first few voices' memory is made with the device, so the first sounds played together
// allocate nothing either.
void AudioDevice::keepSpareVoices() {
    // Room for the full count up front: retire() stops adding at the same limit, so this vector
    // does not grow while sounds play.
    spareVoices_.reserve(kSpareVoices);
    for (std::size_t i = 0; i < kVoicesMadeAtStart; ++i) {
        std::map<VoiceId, Voice> made;
        made.emplace(0, Voice{});
        // The extracted node owns its memory after the small map is gone. Its key 0 is a
        // placeholder that play() overwrites.
        spareVoices_.push_back(made.extract(made.begin()));
    }
}

std::unique_ptr<AudioDevice> AudioDevice::openSdl(std::string* error) {
    const SdlLibrary* sdl = SdlLibrary::load(error);
    if (sdl == nullptr) return nullptr;
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->keepSpareVoices();
    SDL_AudioSpec want{};
    want.freq = AudioClip::sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = channels;
    want.samples = 1024;
    want.callback = &AudioDevice::sdlCallback;
    // SDL keeps this plain pointer for the callback, so the object must stay at its address until
    // the destructor has closed the SDL device.
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // With 0 as the last argument SDL allows no change of format and converts for the hardware
    // itself, so the callback can count on float stereo at the clip rate.
    const SDL_AudioDeviceID id = sdl->OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        if (error) *error = std::string("cannot open the audio device: ") + sdl->GetError();
        return nullptr;
    }
    device->sdlDevice_ = id;
    // SDL opens a device paused, so the callback first runs after this call, when the voices and
    // the device id are in place.
    sdl->PauseAudioDevice(id, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    // Closing waits for a running callback to return, so it must come before the members that the
    // callback uses are destroyed.
    if (sdlDevice_ != 0) sdl().CloseAudioDevice(sdlDevice_);
    // A run that ended early still leaves a whole file of what it played.
    if (recordFile_) recordFile_->finish();
}

// Hands out an id even when there is nothing to play; every other method treats such an id like
// that of a voice that has ended. Counting starts at 1, which lets callers keep 0 for "no voice".
AudioDevice::VoiceId AudioDevice::play(std::shared_ptr<const AudioClip> clip, bool loop, float volume,
                                       const Placement& placement, Group group) {
    if (clip) clip->decode(); // before the mixer's lock: the mixing thread need not wait for it
    std::lock_guard lock(mutex_);
    const VoiceId id = nextVoice_++;
    // The mixer reads a sample before it checks for the end, and advance() divides by the clip's
    // length, so an empty clip must not enter the map.
    if (clip && !clip->samples.empty()) {
        Voice v;
        v.clip = std::move(clip);
        v.loop = loop;
        v.volume = volume;
        v.placement = placement;
        v.group = group;
        place(v);
        if (spareVoices_.empty()) {
            voices_[id] = std::move(v);
        } else {
            std::map<VoiceId, Voice>::node_type node = std::move(spareVoices_.back());
            spareVoices_.pop_back();
            // A map's key can be changed only while its node is outside the map. Inserting the
            // node afterwards reuses its memory, where the branch above has to allocate.
            node.key() = id;
            node.mapped() = std::move(v);
            voices_.insert(std::move(node));
        }
    }
    return id;
}

// Distance falls off as a square toward maxDistance; the pan keeps the power even across the
// field, scaled so that a sound straight ahead is as loud in each ear as a flat one.
void AudioDevice::place(Voice& v) const {
    if (!v.placement.spatial) {
        v.left = v.right = 1.0f;
        return;
    }
    const glm::vec3 offset = v.placement.position - listener_;
    const float distance = glm::length(offset);
    const float near = std::max(v.placement.minDistance, 0.0f);
    // With both distances at 1, far becomes 1.001: a very steep edge instead of a division by
    // zero.
    const float far = std::max(v.placement.maxDistance, near + 0.001f);
    // With distances 1 and 30, a sound 15.5 away has a fade of 1 - 14.5 / 29 = 0.5 and so a
    // loudness of 0.25.
    const float fade = std::clamp(1.0f - (distance - near) / (far - near), 0.0f, 1.0f);
    const float loudness = fade * fade;
    // The part of the unit direction that points along the right ear: 1 fully right, -1 fully
    // left, 0 ahead or behind. A sound on top of the listener has no direction to divide out, so
    // it counts as centred.
    const float side =
        distance > 1e-4f ? std::clamp(glm::dot(offset / distance, listenerRight_), -1.0f, 1.0f) : 0.0f;
    // Maps side -1..1 to an angle of 0..90 degrees. Straight ahead is 45 degrees, where cosine and
    // sine are both 0.7071, and times 1.4142 each ear gets 1. Fully right gives 0 on the left and
    // 1.4142 on the right, which is held at 1.
    const float angle = (side + 1.0f) * 0.25f * 3.14159265f;
    v.left = loudness * std::min(1.0f, std::cos(angle) * 1.41421356f);
    v.right = loudness * std::min(1.0f, std::sin(angle) * 1.41421356f);
}

void AudioDevice::setPosition(VoiceId voice, glm::vec3 position) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.placement.position = position;
        place(it->second);
    }
}

void AudioDevice::setListener(glm::vec3 position, glm::vec3 right) {
    std::lock_guard lock(mutex_);
    listener_ = position;
    const float len = glm::length(right);
    // A direction too short to normalise falls back to the x axis, so the pan does not divide by
    // zero.
    listenerRight_ = len > 1e-6f ? right / len : glm::vec3(1, 0, 0);
    // The gains are stored in each voice, so a moved listener makes all of them out of date at
    // once.
    for (auto& [id, v] : voices_)
        place(v);
}

// Placement only: the voice's volume, its group's volume and muting are not part of these numbers.
std::pair<float, float> AudioDevice::gains(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    return it == voices_.end() ? std::pair{0.0f, 0.0f} : std::pair{it->second.left, it->second.right};
}

void AudioDevice::stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) retire(it);
}

// A voice that ends keeps its place in the map's memory for the next one: steps, hands and doors
// start and end sounds all the time, and none of it need allocate.
std::map<AudioDevice::VoiceId, AudioDevice::Voice>::iterator
AudioDevice::retire(std::map<VoiceId, Voice>::iterator it) {
    // Taken first, because extracting the node makes its iterator unusable. advance() relies on
    // the returned one to go on with its loop.
    const auto next = std::next(it);
    std::map<VoiceId, Voice>::node_type node = voices_.extract(it);
    // Lets go of the clip, which a spare node would otherwise keep in memory, and clears the
    // cursor and end mark.
    node.mapped() = Voice{};
    if (spareVoices_.size() < kSpareVoices) spareVoices_.push_back(std::move(node));
    return next;
}

std::vector<AudioDevice::Heard> AudioDevice::heard() const {
    std::lock_guard lock(mutex_);
    std::vector<Heard> out;
    // Ids grow with each play() and the map is sorted by them, so walking backwards gives the
    // newest first.
    for (auto it = voices_.rbegin(); it != voices_.rend(); ++it) {
        const Voice& v = it->second;
        // A voice beyond its maximum distance has both gains at 0 and is left out. Group volume
        // and muting are not looked at, so captions are still listed while the output is muted.
        if (!v.clip || v.clip->caption.empty() || v.left + v.right <= 0.0f || v.volume <= 0.0f) continue;
        float side = 0.0f;
        if (v.placement.spatial) {
            const glm::vec3 offset = v.placement.position - listener_;
            const float distance = glm::length(offset);
            side = distance > 1e-4f ? std::clamp(glm::dot(offset / distance, listenerRight_), -1.0f, 1.0f)
                                    : 0.0f;
        }
        out.push_back({v.clip->caption, side});
    }
    return out;
}

// A voice is playing as long as it is in the map, which advance() and stop() decide; the mixer's
// progress has no say.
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

void AudioDevice::setGroupVolume(Group group, float volume) {
    std::lock_guard lock(mutex_);
    // std::clamp passes NaN through, and it would then spread into every sample of the group, so
    // NaN becomes silence.
    groupVolumes_[static_cast<int>(group)] = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float AudioDevice::groupVolume(Group group) const {
    std::lock_guard lock(mutex_);
    return groupVolumes_[static_cast<int>(group)];
}

void AudioDevice::setMuted(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
}

bool AudioDevice::muted() const {
    std::lock_guard lock(mutex_);
    return muted_;
}

void AudioDevice::setSuspended(bool suspended) {
    {
        std::lock_guard lock(mutex_);
        if (suspended_ == suspended) return;
        suspended_ = suspended;
    }
    // Outside the lock: pausing waits for the device's thread, which takes it to mix.
    if (sdlDevice_ != 0) sdl().PauseAudioDevice(sdlDevice_, suspended ? 1 : 0);
}

bool AudioDevice::suspended() const {
    std::lock_guard lock(mutex_);
    return suspended_;
}

bool AudioDevice::outputPlaying() const {
    if (sdlDevice_ == 0) return !suspended();
    return sdl().GetAudioDeviceStatus(sdlDevice_) == SDL_AUDIO_PLAYING;
}

void AudioDevice::startRecording() {
    std::lock_guard lock(mutex_);
    recordingOn_ = true;
}

void AudioDevice::advance(double seconds) {
    std::lock_guard lock(mutex_);
    // Mixing comes before the clock moves: a voice that ends within this frame is still in the map
    // and gets its last samples recorded.
    if (recordingOn_ && seconds > 0.0) {
        recordDue_ += seconds * AudioClip::sampleRate;
        const int frames = static_cast<int>(recordDue_);
        // Carries the fraction of a sample over. A frame of 1/64 s owes 689.0625 samples: 689 are
        // mixed, and the leftover 0.0625 adds up to one extra every 16 frames, so the track does
        // not drift from the clock.
        recordDue_ -= frames;
        if (recordFile_) {
            // A failed write is kept by the writer: recordingFileFailed() says so and
            // endRecordingFile() gives the reason.
            recordScratch_.resize(static_cast<std::size_t>(frames) * channels);
            // Not mix(), which would lock the mutex this thread already holds.
            mixLocked(recordScratch_.data(), frames);
            recordFile_->append(recordScratch_.data(), recordScratch_.size());
        } else {
            const std::size_t start = recording_.size();
            recording_.resize(start + static_cast<std::size_t>(frames) * channels);
            mixLocked(recording_.data() + start, frames);
        }
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // play() has already converted the clip and refused empty ones, so this does no conversion
        // under the lock and is above zero for the fmod below.
        const double length = v.clip->length();
        v.time += seconds;
        if (v.time < length) {
            ++it;
        } else if (v.loop) {
            // Keeps the overshoot: a 2 s clip at 1.75 s, moved on by 0.5 s, continues at 0.25 s. A
            // frame longer than the whole clip wraps correctly too.
            v.time = std::fmod(v.time, length);
            ++it;
        } else {
            it = retire(it);
        }
    }
}

void AudioDevice::mix(float* out, int frames) {
    std::lock_guard lock(mutex_);
    mixLocked(out, frames);
}

// The caller must hold mutex_. Each call moves the cursors on, so two callers mixing the same
// voices would each get only part of the sound.
void AudioDevice::mixLocked(float* out, int frames) {
    // Voices are added on top of what is there, so the buffer must start from zero; with no voices
    // this is the silence that goes out.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
    for (auto& [id, v] : voices_) {
        const std::vector<float>& samples = v.clip->samples;
        const float volume = v.volume * groupVolumes_[static_cast<int>(v.group)];
        for (int f = 0; f < frames && !v.mixedToEnd; ++f) {
            const float s = samples[v.cursor] * volume;
            out[f * channels] += s * v.left;
            out[f * channels + 1] += s * v.right;
            // Wrapping or marking the end right here keeps the cursor inside the clip for the next
            // read, even when the end falls in the middle of a buffer.
            if (++v.cursor == samples.size()) {
                if (v.loop)
                    v.cursor = 0;
                else
                    v.mixedToEnd = true;
            }
        }
    }
    // Applied after the voices are mixed, so their cursors go on while muted and sound returns at
    // the right place.
    const float gain = muted_ ? 0.0f : 1.0f;
    // Sums can pass full scale: two voices at 0.8 make 1.6, which goes out as 1.
    for (int i = 0; i < frames * channels; ++i)
        out[i] = std::clamp(out[i] * gain, -1.0f, 1.0f);
}

bool AudioDevice::writeRecording(const std::string& path, std::string* error) const {
    WavFile wav;
    wav.channels = channels;
    wav.rate = AudioClip::sampleRate;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock and written after it is released, so the mixing thread does not
        // wait for the disk.
        wav.samples = recording_;
    }
    return wav.write(path, error);
}

// The writer replaces recordFile_ only once its file is open, so a failure leaves the recording
// state as it was. While a writer is set, advance() sends the sound there and adds nothing to the
// kept track.
bool AudioDevice::recordToFile(const std::string& path, std::string* error) {
    std::lock_guard lock(mutex_);
    auto file = std::make_unique<WavWriter>(channels, AudioClip::sampleRate);
    if (!file->open(path)) {
        if (error) *error = file->error();
        return false;
    }
    recordFile_ = std::move(file);
    recordingOn_ = true;
    return true;
}

bool AudioDevice::recordingFileFailed() const {
    std::lock_guard lock(mutex_);
    return recordFile_ && recordFile_->failed();
}

void AudioDevice::setPlainWavLimitForTesting(std::uint64_t bytes) {
    std::lock_guard lock(mutex_);
    if (recordFile_) recordFile_->setPlainLimitForTesting(bytes);
}

bool AudioDevice::endRecordingFile(std::string* error, std::string* note) {
    std::lock_guard lock(mutex_);
    if (!recordFile_) return true;
    // Taken out of the member first, so that even when finishing fails no writer is left and the
    // destructor does not finish the file again.
    std::unique_ptr<WavWriter> file = std::move(recordFile_);
    recordingOn_ = false;
    if (!file->finish()) {
        if (error) *error = file->error();
        return false;
    }
    if (file->rf64() && note)
        *note = "the sound (" + std::to_string(static_cast<long long>(file->seconds())) +
                " s) is longer than a WAV file can count, so it was written as RF64";
    return true;
}

void AudioDevice::sdlCallback(void* self, unsigned char* stream, int bytes) {
    // A frame is two 4-byte floats, so a buffer of 8192 bytes holds 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * channels);
    static_cast<AudioDevice*>(self)->mix(reinterpret_cast<float*>(stream), frames);
}

} // namespace engine
