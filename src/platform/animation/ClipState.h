#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace engine {

// One clip as the player plays it: its time, speed and blend weight, and the events added while it
// plays. Events belong to the current play: they fire once per pass (every loop of a looping clip)
// and are dropped when the state stops, so a clip started again begins with no events.
class ClipState {
public:
    ClipState(std::string name, std::shared_ptr<AnimationClip> clip)
        : name_(std::move(name)), clip_(std::move(clip)) {}

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    const std::shared_ptr<AnimationClip>& clipPtr() const { return clip_; }
    bool playing() const { return playing_; }
    double time() const { return time_; }
    void setTime(double seconds) { time_ = seconds; }
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    float weight() const { return weight_; }
    // 0 at the start, 1 at the end of the first pass; a looping clip keeps counting past 1.
    double normalizedTime() const { return clip_->length > 0.0f ? time_ / clip_->length : 0.0; }

    void addEvent(double normalizedTime, std::function<void()> callback);

    // A held clip that does not loop stays playing on its last pose after its end, and its
    // normalized time keeps counting past 1 (the states of an animation controller work so).
    bool holdsAtEnd() const { return holdAtEnd_; }
    void setHoldAtEnd(bool hold) { holdAtEnd_ = hold; }

private:
    friend class ClipMixer;
    struct Event {
        double at;
        std::function<void()> callback;
    };

    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    bool playing_ = false;
    bool fresh_ = false;
    bool holdAtEnd_ = false;
    double time_ = 0.0;
    float speed_ = 1.0f;
    float weight_ = 0.0f;
    float targetWeight_ = 0.0f;
    float fadeRate_ = 0.0f;
    std::vector<Event> events_;
};

} // namespace engine
