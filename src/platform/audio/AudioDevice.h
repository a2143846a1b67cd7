#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavWriter.h"

namespace engine {

// The app-wide sound output (kept in the Context). It holds the playing voices and their play time,
// advanced by the game's frame clock, so whether a sound is still playing reads the same with a real
// SDL device and with the silent one used headless and in tests. The SDL device mixes the same voices
// on its own thread: the sum of every playing voice times its volume, clamped to -1..1.
class AudioDevice {
public:
    using VoiceId = std::uint32_t;
    static constexpr int channels = 2;

    // Each voice plays in one group of the mix, whose volume the player sets: the game's sounds
    // (steps, hands, doors, buttons) or its music (the ambient loops).
    enum class Group { Effects, Music };
    static constexpr int groupCount = 2;

    static std::unique_ptr<AudioDevice> createSilent();
    // Opens the default SDL output; needs SDL's audio subsystem. Returns null and fills error on failure.
    static std::unique_ptr<AudioDevice> openSdl(std::string* error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool silent() const { return sdlDevice_ == 0; }

    // Where a voice sounds from. A flat voice (the drone, the buttons) plays the same in both ears
    // wherever the listener is; a placed one is quieter with distance, falling to nothing at
    // maxDistance (full volume within minDistance), and pans toward the side it is on.
    struct Placement {
        bool spatial = false;
        glm::vec3 position{0.0f};
        float minDistance = 1.0f;
        float maxDistance = 30.0f;
    };

    // Starts a voice at the beginning of the clip. A null or empty clip gives a voice that is not playing.
    VoiceId play(std::shared_ptr<const AudioClip> clip, bool loop, float volume, const Placement& placement,
                 Group group = Group::Effects);
    VoiceId play(std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
        return play(std::move(clip), loop, volume, Placement());
    }
    void setPosition(VoiceId voice, glm::vec3 position);
    // The listener (the main camera): its position and the direction of its right ear.
    void setListener(glm::vec3 position, glm::vec3 right);
    // The left and right gains a voice has now from its placement (1, 1 for a flat voice).
    std::pair<float, float> gains(VoiceId voice) const;
    // A sound with a caption that the listener hears now: its caption and the side it comes
    // from (-1 the left, 1 the right, 0 ahead, behind or everywhere), the newest first.
    struct Heard {
        std::string caption;
        float side = 0.0f;
    };
    std::vector<Heard> heard() const;
    void stop(VoiceId voice);
    bool isPlaying(VoiceId voice) const;
    // Seconds into the clip (wrapped for looping voices); 0 for a voice that is not playing.
    double time(VoiceId voice) const;
    void setVolume(VoiceId voice, float volume);
    void setLoop(VoiceId voice, bool loop);

    // A group's volume, 0..1 (1 at start), scales every voice of the group as it is mixed, at once
    // for the voices already playing.
    void setGroupVolume(Group group, float volume);
    float groupVolume(Group group) const;

    // Muting silences the output (the ad service mutes the game while an ad plays); voices go on.
    void setMuted(bool muted);
    bool muted() const;

    // The app is in the background: the SDL device stops playing (a phone gives the output to
    // others) until the app comes back; the voices keep their places, as the game's clock stands
    // still meanwhile. Apart from the ad service's muting.
    void setSuspended(bool suspended);
    bool suspended() const;
    // Whether sound goes out now: the SDL device is playing (not paused); the silent one, unless
    // suspended.
    bool outputPlaying() const;

    // Moves every voice on by the frame's time; non-looping voices that reach their clip's end stop.
    void advance(double seconds);

    // Writes frames of interleaved stereo samples. The SDL thread calls this; tests may too.
    void mix(float* out, int frames);

    // While recording, advance() also mixes the frame's share of samples into a kept stereo
    // track, so a test hears exactly what the game played and when.
    // Meant for the silent device: the SDL thread mixes a real device on its own.
    void startRecording();
    const std::vector<float>& recording() const { return recording_; }
    // The recording as a 16-bit stereo WAV file.
    bool writeRecording(const std::string& path, std::string* error) const;

    // The same, streamed into a 16-bit stereo WAV file frame by frame instead of kept (--audio-out:
    // an hour of play would otherwise hold 1.3 GB). False with the reason when the file cannot be
    // made. endRecordingFile() finishes it; `note` then says when the sound outgrew a plain WAV and
    // the file was finished as RF64.
    bool recordToFile(const std::string& path, std::string* error);
    bool endRecordingFile(std::string* error, std::string* note);
    // True once a write into that file has failed (a full disk, a size limit): the run that asked for
    // the file stops then instead of mixing on into nothing. endRecordingFile() gives the reason.
    bool recordingFileFailed() const;
    // A test's stand-in for four gigabytes, passed on to the file's writer.
    void setPlainWavLimitForTesting(std::uint64_t bytes);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        float volume = 1.0f;
        double time = 0.0;      // frame clock: decides isPlaying
        std::size_t cursor = 0; // mixing position in samples
        bool mixedToEnd = false;
        Placement placement;
        Group group = Group::Effects;
        float left = 1.0f, right = 1.0f;
    };

    void place(Voice& v) const;
    void keepSpareVoices();
    std::map<VoiceId, Voice>::iterator retire(std::map<VoiceId, Voice>::iterator it);
    void mixLocked(float* out, int frames);

    AudioDevice() = default;
    static void sdlCallback(void* self, unsigned char* stream, int bytes);

    mutable std::mutex mutex_;
    std::map<VoiceId, Voice> voices_;
    // Ended voices' memory, kept for the next ones (at most kSpareVoices; kVoicesMadeAtStart made
    // with the device).
    static constexpr std::size_t kSpareVoices = 64, kVoicesMadeAtStart = 8;
    std::vector<std::map<VoiceId, Voice>::node_type> spareVoices_;
    VoiceId nextVoice_ = 1;
    bool muted_ = false;
    bool suspended_ = false;
    float groupVolumes_[groupCount] = {1.0f, 1.0f};
    std::uint32_t sdlDevice_ = 0;
    glm::vec3 listener_{0.0f}, listenerRight_{1.0f, 0.0f, 0.0f};
    bool recordingOn_ = false;
    double recordDue_ = 0.0; // samples owed to the recording, fractions carried between frames
    std::vector<float> recording_;
    std::unique_ptr<WavWriter> recordFile_;
    std::vector<float> recordScratch_;
};

} // namespace engine
