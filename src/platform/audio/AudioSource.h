#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/Component.h"

namespace engine {

// Plays one clip at a time on the app-wide audio device. Setting another clip stops the current
// sound; play() starts the clip from its beginning again. A disabled or destroyed source is silent.
// With spatial on, the sound comes from the object: quieter with distance from the listener (the
// main camera), full within minDistance and gone at maxDistance, and panned to its side; it
// follows the object as it moves. Off (the default), it is flat: the same in both ears anywhere.
// PlayOneShot plays a clip beside the current one, from where the object is at that moment.
class AudioSource : public Component {
    GRIP_COMPONENT(AudioSource)
public:
    void setClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void play();
    void stop();
    bool isPlaying() const;
    // Seconds into the clip while playing, else 0.
    double time() const;

    bool loop() const { return loop_; }
    void setLoop(bool loop);
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool playOnAwake() const { return playOnAwake_; }
    // The group of the mix it plays in: "effects" (the default) or "music".
    AudioDevice::Group group() const { return group_; }
    bool spatial() const { return spatial_; }
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }

    void playOneShot(std::shared_ptr<AudioClip> clip, float volume = 1.0f);
    // Moves the playing sound to where the object is now (the audio system calls it each frame).
    void follow();

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    AudioDevice* device() const;
    AudioDevice::Placement placement() const;

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool playOnAwake_ = false;
    bool spatial_ = false;
    AudioDevice::Group group_ = AudioDevice::Group::Effects;
    float minDistance_ = 1.0f;
    float maxDistance_ = 30.0f;
    AudioDevice::VoiceId voice_ = 0;
};

} // namespace engine
