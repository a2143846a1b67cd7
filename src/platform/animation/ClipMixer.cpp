/*
 * Plays several clips at once and blends them into one pose per path. crossFade() only sets target
 * weights and rates, which advance() then works off frame by frame; halt() is where a clip stops.
 * Within advance() the order matters: times and weights move first, then the pose is blended and
 * applied, finished clips are halted, and event callbacks run last, when they may start or stop
 * clips themselves.
 */
#include "platform/animation/ClipMixer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

ClipState& ClipMixer::add(std::string name, std::shared_ptr<AnimationClip> clip) {
    if (ClipState* existing = state(name)) {
        // Halting first drops the time, weight and events of the old clip. The ClipState object
        // itself stays, so pointers to it remain valid and its hold setting is kept.
        halt(*existing);
        existing->clip_ = std::move(clip);
        return *existing;
    }
    // Held by pointer, so a state's address survives growth of the vector; current_ and ended_
    // rely on that.
    states_.push_back(std::make_unique<ClipState>(std::move(name), std::move(clip)));
    // Room for the events an advance passes and the clips that end in it, made as the clips come.
    due_.reserve(states_.size() * 2);
    ended_.reserve(states_.size());
    return *states_.back();
}

ClipState* ClipMixer::state(const std::string& name) {
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

const ClipState* ClipMixer::state(const std::string& name) const {
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

ClipState* ClipMixer::crossFade(const std::string& name, double fadeSeconds, float speed, FadeMode mode) {
    ClipState* target = state(name);
    if (!target) return nullptr;
    // A stopped clip rises from weight 0, and fresh_ lets an event at exactly 0 fire in its first
    // advance.
    if (!target->playing_) {
        target->playing_ = true;
        target->fresh_ = true;
        target->time_ = 0.0;
        target->weight_ = 0.0f;
    }
    target->speed_ = speed;
    for (auto& s : states_) {
        if (!s->playing_) continue;
        s->targetWeight_ = s.get() == target ? 1.0f : 0.0f;
        if (fadeSeconds <= 0.0) {
            s->weight_ = s->targetWeight_;
            s->fadeRate_ = 0.0f;
        } else if (mode == FadeMode::FixedSpeed) {
            s->fadeRate_ = static_cast<float>(1.0 / fadeSeconds);
        } else {
            // From weight 0.5 to 1 with a 0.4 second fade the rate is 1.25 per second and takes
            // the full 0.4; FixedSpeed would use 2.5 and take 0.2.
            s->fadeRate_ = static_cast<float>(std::abs(s->targetWeight_ - s->weight_) / fadeSeconds);
        }
    }
    // Without a fade the others are already at weight 0. Halting them now keeps them out of the
    // next blend, which gives every playing clip at least a tiny weight.
    if (fadeSeconds <= 0.0)
        for (auto& s : states_)
            if (s.get() != target && s->playing_) halt(*s);
    current_ = target;
    return target;
}

void ClipMixer::halt(ClipState& s) {
    s.playing_ = false;
    s.fresh_ = false;
    s.time_ = 0.0;
    s.weight_ = 0.0f;
    s.targetWeight_ = 0.0f;
    s.events_.clear();
    if (current_ == &s) current_ = nullptr;
}

void ClipMixer::stop(const std::string& name) {
    if (ClipState* s = state(name)) halt(*s);
}

void ClipMixer::stop() {
    for (auto& s : states_)
        halt(*s);
}

bool ClipMixer::isPlaying(const std::string& name) const {
    const ClipState* s = state(name);
    return s && s->playing_;
}

bool ClipMixer::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->playing_; });
}

ClipState* ClipMixer::playingState() {
    return current_ && current_->playing_ ? current_ : nullptr;
}

void ClipMixer::advance(double dt,
                        const std::function<void(const std::map<std::string, TrackPose>&)>& apply) {
    // The lists are kept from the last advance (an event's callback that advances the mixer again
    // gets fresh ones).
    std::vector<Due> due;
    std::vector<ClipState*> ended;
    due.swap(due_);
    ended.swap(ended_);
    for (auto& s : states_) {
        if (!s->playing_) continue;
        double before = s->normalizedTime();
        bool fresh = s->fresh_;
        s->fresh_ = false;
        // Speed scales the clip's time only; the fade below runs on plain dt.
        s->time_ += dt * s->speed_;
        const AnimationClip& clip = s->clip();
        // Frame steps summed in floating point can stop a hair short of the end.
        bool reachedEnd = !clip.loop && !s->holdAtEnd_ && s->time_ >= clip.length - 1e-6;
        // Clamping makes the normalized time exactly 1 for a clip with a length, so the last pose
        // is sampled and an event at 1 still fires.
        if (reachedEnd) s->time_ = clip.length;
        double after = s->normalizedTime();
        // Each pass of a looping clip crosses an event once; a clip that does not loop has one pass.
        auto passed = [&](double eventAt, const std::function<void()>& callback) {
            // A looping 2 second clip going from 1.8 to 2.3 seconds moves from 0.9 to 1.15, so
            // passes 0 and 1 are tried: an event at 0.1 fires as 1.1, one at 0.5 not at all.
            long firstPass = clip.loop ? static_cast<long>(std::floor(before)) : 0;
            long lastPass = clip.loop ? static_cast<long>(std::floor(after)) : 0;
            for (long pass = firstPass; pass <= lastPass; ++pass) {
                double at = pass + eventAt;
                // The start is excluded and the end included, so an event on a frame boundary
                // fires in one of the two frames, not both. Time running backwards passes no
                // events.
                if ((at > before || (fresh && at >= before)) && at <= after) due.push_back(Due{at, callback});
            }
        };
        for (const auto& e : s->events_)
            passed(e.at, e.callback);
        // Asset events are in seconds and become normalized here, hence the length check. Handler
        // and event are copied into the callback, which runs after the loop.
        if (clipEventHandler_ && clip.length > 0.0f)
            for (const ClipEvent& e : clip.events)
                passed(e.time / clip.length, [handler = clipEventHandler_, e] { handler(e); });
        if (s->weight_ != s->targetWeight_) {
            float step = s->fadeRate_ * static_cast<float>(dt);
            s->weight_ = s->weight_ < s->targetWeight_ ? std::min(s->targetWeight_, s->weight_ + step)
                                                       : std::max(s->targetWeight_, s->weight_ - step);
            // Snapping to the target lets the exact comparison with 0 below recognise a finished
            // fade.
            if (std::abs(s->weight_ - s->targetWeight_) < 1e-5f) s->weight_ = s->targetWeight_;
        }
        // Only noted here: halting now would rewind the clip and leave it out of this frame's
        // blend.
        if (reachedEnd || (s->targetWeight_ == 0.0f && s->weight_ == 0.0f)) ended.push_back(s.get());
    }
    blend();
    if (apply) apply(pose_);
    for (ClipState* s : ended)
        halt(*s);
    // Events at equal positions keep their collected order: by state, and within one state the
    // added events before those of the asset.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    for (auto& d : due)
        d.callback();
    due.clear();
    ended.clear();
    due_.swap(due);
    ended_.swap(ended);
}

void ClipMixer::blend() {
    for (auto& [path, sum] : sums_)
        sum = Sum{};
    for (auto& s : states_) {
        if (!s->playing_) continue;
        // A clip alone on its channels drives them fully even while its weight is still rising.
        float w = std::max(s->weight_, 1e-6f);
        for (const auto& track : s->clip().tracks) {
            TrackPose p = s->clip().sample(track, s->time_);
            auto at = sums_.find(track.path);
            if (at == sums_.end()) at = sums_.emplace(track.path, Sum{}).first;
            Sum& sum = at->second;
            if (p.position) {
                sum.position += *p.position * w;
                sum.positionWeight += w;
            }
            if (p.rotation) {
                glm::quat q = *p.rotation;
                // q and -q are the same rotation, but summed with opposite signs they would cancel
                // out, so q is flipped to the side of the sum so far.
                if (sum.rotationWeight > 0.0f && glm::dot(sum.rotation, q) < 0.0f) q = -q;
                sum.rotation += q * w;
                sum.rotationWeight += w;
            }
            if (p.scale) {
                sum.scale += *p.scale * w;
                sum.scaleWeight += w;
            }
        }
    }
    // The pose names the paths some playing clip drives; a path no clip drives any more leaves it.
    for (auto& [path, sum] : sums_) {
        bool driven = sum.positionWeight > 0.0f || sum.rotationWeight > 0.0f || sum.scaleWeight > 0.0f;
        auto at = pose_.find(path);
        if (!driven) {
            // Its entry waits for the path to be driven again (a clip cross-fading back).
            if (at != pose_.end()) idlePose_.insert(pose_.extract(at));
            continue;
        }
        if (at == pose_.end()) {
            auto idle = idlePose_.extract(path);
            at = idle ? pose_.insert(std::move(idle)).position : pose_.emplace(path, TrackPose{}).first;
        }
        TrackPose& out = at->second;
        // Cleared first, so a channel that was driven last frame but not now says nothing.
        out = TrackPose{};
        // Each channel is divided by its own weight, so weights need not add up to 1: x values 0
        // and 4 at weights 0.2 and 0.6 give 2.4 / 0.8 = 3.
        if (sum.positionWeight > 0.0f) out.position = sum.position / sum.positionWeight;
        if (sum.rotationWeight > 0.0f) out.rotation = glm::normalize(sum.rotation);
        if (sum.scaleWeight > 0.0f) out.scale = sum.scale / sum.scaleWeight;
    }
}

} // namespace engine
