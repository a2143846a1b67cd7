#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/ClipMixer.h"
#include "platform/animation/ClipTransition.h"
#include "platform/scene/Component.h"

namespace engine {

// The clip player of an object: its clips (by asset id), a default clip that can start by itself,
// and cross-fades between them. Tracks pose this object and its descendants by path. Clips advance
// in the after-update step, so the frame's game code has run and the pose is what is drawn. The
// play, fade, stop and event rules are ClipMixer's.
class Animation : public Component {
    GRIP_COMPONENT(Animation)

    // Plays at once (no fade); the name is a clip's asset id. False when the player has no such clip.
    bool play(const std::string& clipName);
    // A clip asset that is not in the list yet is added first, so a component may carry its own.
    bool play(const std::shared_ptr<AnimationClip>& clip);
    void playOp(std::string clipName) { play(clipName); }
    void playDefault();
    ClipState* crossFade(const std::string& clipName, float fadeSeconds = 0.3f, float speed = 1.0f,
                         FadeMode mode = FadeMode::FixedDuration);
    // A clip that is not in the list yet is added first, so a component may carry its own clip.
    ClipState* crossFade(const ClipTransition& transition, FadeMode mode = FadeMode::FixedDuration);
    void stop();
    void stop(const std::string& clipName);

    bool isPlaying() const { return mixer_.isPlaying(); }
    bool isPlaying(const std::string& clipName) const { return mixer_.isPlaying(clipName); }
    bool isPlaying(const ClipTransition& transition) const;
    bool isPlaying(const std::shared_ptr<AnimationClip>& clip) const {
        return clip && mixer_.isPlaying(clip->id);
    }
    ClipState* state(const std::string& clipName) { return mixer_.state(clipName); }
    // The clip most recently started or faded in that still plays.
    ClipState* playingState() { return mixer_.playingState(); }
    // Adds an event to the playing state; false when nothing plays.
    bool addEvent(double normalizedTime, std::function<void()> callback);

    void addClip(std::shared_ptr<AnimationClip> clip);
    const std::vector<std::shared_ptr<AnimationClip>>& clips() const { return clips_; }
    ClipMixer& mixer() { return mixer_; }

    // Advances by dt now; the after-update step calls it with the frame's delta.
    void sample(double dt);

protected:
    void onCreate() override;
    void onEnable() override;
    void onLateUpdate() override;

private:
    std::vector<std::shared_ptr<AnimationClip>> clips_;
    std::shared_ptr<AnimationClip> clip_;
    bool playAutomatically_ = true;
    ClipMixer mixer_;
};

// Writes a blended pose into the transforms it names, relative to a root. Paths that name no
// transform are skipped: a clip made for a fuller model still plays on a simpler one.
void applyPose(Transform& root, const std::map<std::string, TrackPose>& pose);

// Calls a clip's event on every component of the object that has the operation; an event that no
// component takes is a fault of the scene and says so in the log.
void dispatchClipEvent(Object& object, const ClipEvent& event);

} // namespace engine
