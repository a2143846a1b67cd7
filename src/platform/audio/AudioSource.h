#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/Component.h"

namespace engine {

// Plays one clip at a time on the app-wide audio device. Setting another clip stops the current
// sound; play() starts the clip from its beginning again. A disabled or destroyed source is silent.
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

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    AudioDevice* device() const;

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool playOnAwake_ = false;
    AudioDevice::VoiceId voice_ = 0;
};

} // namespace engine
