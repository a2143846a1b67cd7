#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/ClipState.h"

namespace engine {

// Fixed duration: every weight reaches its target in exactly the fade time. Fixed speed: weights
// move at 1/fade per second, so a clip that is already half faded in gets there in half the time.
enum class FadeMode { FixedDuration, FixedSpeed };

// Plays clips with cross-fades and blends them into one pose per animated path. The rules:
// - crossFade(clip) on a stopped clip starts it from its beginning; on a clip still playing (also
//   one fading out) it keeps its time and fades back in. Every other playing clip fades out.
// - A clip fading out is still playing until its weight reaches 0; then it stops.
// - A clip that does not loop stops after the frame in which it reaches its end; that frame poses
//   it at its last key, so the object keeps the final pose.
// - stop() ends clips at once, rewinds them and drops their events.
class ClipMixer {
public:
    ClipState& add(std::string name, std::shared_ptr<AnimationClip> clip);
    ClipState* state(const std::string& name);
    const ClipState* state(const std::string& name) const;
    const std::vector<std::unique_ptr<ClipState>>& states() const { return states_; }

    ClipState* crossFade(const std::string& name, double fadeSeconds, float speed = 1.0f,
                         FadeMode mode = FadeMode::FixedDuration);
    ClipState* play(const std::string& name, float speed = 1.0f) { return crossFade(name, 0.0, speed); }
    void stop(const std::string& name);
    void stop();

    bool isPlaying(const std::string& name) const;
    bool isPlaying() const;
    // The clip most recently started or faded in that still plays, or null.
    ClipState* playingState();

    // Advances time and fades, computes the blended pose and hands it to apply, stops clips that
    // ended or faded out, then fires the events that were passed, by time: an event's callback
    // already sees the object in this frame's pose.
    void advance(double dt, const std::function<void(const std::map<std::string, TrackPose>&)>& apply = {});

    // Receives the clip's own events (those written in the clip asset) as they are passed.
    void setClipEventHandler(std::function<void(const ClipEvent&)> handler) {
        clipEventHandler_ = std::move(handler);
    }

    // The pose after the last advance, by animated path.
    const std::map<std::string, TrackPose>& pose() const { return pose_; }

private:
    void blend();
    void halt(ClipState& state);

    std::vector<std::unique_ptr<ClipState>> states_;
    ClipState* current_ = nullptr;
    std::map<std::string, TrackPose> pose_;
    // Entries of paths no clip drives now, kept for when one does again.
    std::map<std::string, TrackPose> idlePose_;
    // The running sums of the blend, kept from frame to frame with their paths, so a clip that
    // plays on allocates nothing.
    struct Sum {
        glm::vec3 position{0.0f};
        float positionWeight = 0.0f;
        glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
        float rotationWeight = 0.0f;
        glm::vec3 scale{0.0f};
        float scaleWeight = 0.0f;
    };
    std::map<std::string, Sum, std::less<>> sums_;
    std::function<void(const ClipEvent&)> clipEventHandler_;
    // The events passed in an advance and the clips that ended in it, kept for the next advance.
    struct Due {
        double at;
        std::function<void()> callback;
    };
    std::vector<Due> due_;
    std::vector<ClipState*> ended_;
};

} // namespace engine
