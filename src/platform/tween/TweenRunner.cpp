#include "platform/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace engine {

Tween& Tween::ease(Ease e) {
    if (auto* s = runner_->find(id_)) s->ease = e;
    return *this;
}
Tween& Tween::delay(double seconds) {
    if (auto* s = runner_->find(id_)) s->begin = s->start + std::max(0.0, seconds);
    return *this;
}
Tween& Tween::pingPong(int loops) {
    if (auto* s = runner_->find(id_)) {
        s->legs = loops < 0 ? -1 : 2 * std::max(1, loops);
        s->settle();
    }
    return *this;
}
Tween& Tween::onStart(std::function<void()> fn) {
    if (auto* s = runner_->find(id_)) s->more().onStart = std::move(fn);
    return *this;
}
Tween& Tween::onUpdate(std::function<void(float)> fn) {
    if (auto* s = runner_->find(id_)) s->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::onComplete(std::function<void()> fn) {
    if (auto* s = runner_->find(id_)) s->more().onComplete = std::move(fn);
    return *this;
}

TweenRunner::State& TweenRunner::add(Kind kind, const Lifetime& owner, double duration) {
    State& s = (stepping_ ? added_ : tweens_).emplace_back();
    s.id = nextId_++;
    s.kind = kind;
    s.owner = owner.watch();
    s.start = s.begin = clock_;
    s.duration = std::max(0.0, duration);
    s.rate = s.duration > 0 ? 1.0 / s.duration : 0.0;
    return s;
}

Tween TweenRunner::value(const Lifetime& owner, float from, float to, double duration,
                         std::function<void(float)> onStep) {
    State& s = add(Kind::Value, owner, duration);
    s.from = glm::vec3(from);
    s.to = glm::vec3(to);
    s.onUpdate = std::move(onStep);
    return Tween(*this, s.id);
}

// Transform tweens read their starting value at their first step (see capture).
Tween TweenRunner::transformTween(Kind kind, Transform& t, glm::vec3 to, int axis, double duration) {
    State& s = add(kind, t.object().lifetime(), duration);
    s.transform = &t;
    s.to = to;
    s.axis = static_cast<unsigned char>(std::clamp(axis, 0, 2));
    s.fromPending = true;
    return Tween(*this, s.id);
}

Tween TweenRunner::move(Transform& t, glm::vec3 to, double duration) {
    return transformTween(Kind::Move, t, to, 0, duration);
}
Tween TweenRunner::moveLocal(Transform& t, glm::vec3 to, double duration) {
    return transformTween(Kind::MoveLocal, t, to, 0, duration);
}
Tween TweenRunner::moveAxis(Transform& t, int axis, float to, double duration) {
    return transformTween(Kind::MoveAxis, t, glm::vec3(to), axis, duration);
}
Tween TweenRunner::moveLocalAxis(Transform& t, int axis, float to, double duration) {
    return transformTween(Kind::MoveLocalAxis, t, glm::vec3(to), axis, duration);
}
Tween TweenRunner::scale(Transform& t, glm::vec3 to, double duration) {
    return transformTween(Kind::Scale, t, to, 0, duration);
}
Tween TweenRunner::rotate(Transform& t, glm::vec3 eulerTo, double duration) {
    return transformTween(Kind::Rotate, t, eulerTo, 0, duration);
}
Tween TweenRunner::rotateYaw(Transform& t, float yawTo, double duration) {
    return transformTween(Kind::RotateYaw, t, glm::vec3(yawTo), 0, duration);
}

// Ids grow along each list, so a lookup is a binary search; the usual one, right after starting a
// tween, hits the back at once.
TweenRunner::State* TweenRunner::find(int id) {
    for (auto* list : {&added_, &tweens_}) {
        if (list->empty()) continue;
        if (list->back().id == id) return list->back().finished ? nullptr : &list->back();
        auto it =
            std::lower_bound(list->begin(), list->end(), id, [](const State& s, int v) { return s.id < v; });
        if (it != list->end() && it->id == id) return it->finished ? nullptr : &*it;
    }
    return nullptr;
}

const TweenRunner::State* TweenRunner::find(int id) const {
    return const_cast<TweenRunner*>(this)->find(id);
}

void TweenRunner::cancel(int id) {
    if (State* s = find(id)) s->finish();
}

bool TweenRunner::active(int id) const {
    return find(id) != nullptr;
}

std::size_t TweenRunner::count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const State& s) { return !s.finished; }));
}

// Transform tweens read where they start from at their first step, not when they are made.
void TweenRunner::capture(State& s) {
    Transform& t = *s.transform;
    switch (s.kind) {
    case Kind::Move:
        s.from = t.position();
        break;
    case Kind::MoveLocal:
        s.from = t.localPosition();
        break;
    case Kind::MoveAxis:
        s.from = glm::vec3(t.position()[s.axis]);
        break;
    case Kind::MoveLocalAxis:
        s.from = glm::vec3(t.localPosition()[s.axis]);
        break;
    case Kind::Scale:
        s.from = t.localScale();
        break;
    case Kind::Rotate:
        s.from = t.localEulerAngles();
        break;
    case Kind::RotateYaw:
        s.more().rest = t.localEulerAngles();
        s.from = glm::vec3(s.extra->rest.y);
        break;
    case Kind::Value:
        break;
    }
    s.fromPending = false;
}

void TweenRunner::apply(State& s, float t) {
    glm::vec3 v = s.from + (s.to - s.from) * t;
    switch (s.kind) {
    case Kind::Value:
        // Callbacks may start tweens: the deque keeps this element where it is meanwhile.
        if (s.onUpdate) s.onUpdate(v.x);
        return;
    case Kind::Move:
        s.transform->setPosition(v);
        break;
    case Kind::MoveLocal:
        s.transform->setLocalPosition(v);
        break;
    case Kind::MoveAxis: {
        glm::vec3 p = s.transform->position();
        p[s.axis] = v.x;
        s.transform->setPosition(p);
        break;
    }
    case Kind::MoveLocalAxis: {
        glm::vec3 p = s.transform->localPosition();
        p[s.axis] = v.x;
        s.transform->setLocalPosition(p);
        break;
    }
    case Kind::Scale:
        s.transform->setLocalScale(v);
        break;
    case Kind::Rotate:
        s.transform->setLocalEulerAngles(v);
        break;
    case Kind::RotateYaw:
        s.transform->setLocalEulerAngles({s.extra->rest.x, v.x, s.extra->rest.z});
        break;
    }
    if (s.onUpdate) s.onUpdate(t);
}

void TweenRunner::stepOne(State& s, std::size_t& finishedCount) {
    constexpr double epsilon = 1e-9;
    if (s.finished) {
        ++finishedCount;
        return;
    }
    if (s.owner.expired()) {
        s.finish();
        ++finishedCount;
        return;
    }
    double elapsed = clock_ - s.begin;
    if (elapsed < -epsilon) return;
    elapsed = std::max(0.0, elapsed);
    if (!s.started) {
        s.started = true;
        s.settle();
        if (s.fromPending) capture(s);
        if (s.extra && s.extra->onStart) {
            auto fn = s.extra->onStart;
            fn();
            if (s.finished || s.owner.expired()) return;
        }
    }
    double total = s.legs < 0 ? -1.0 : s.duration * s.legs;
    bool done = total >= 0 && elapsed + epsilon >= total;
    float t;
    if (done) {
        // An even number of legs ends where it began.
        t = (s.legs % 2 == 0) ? 0.0f : 1.0f;
    } else if (s.duration <= 0) {
        t = 1.0f;
    } else if (s.legs == 1) {
        t = static_cast<float>(std::min(1.0, elapsed * s.rate));
    } else {
        double legs = elapsed / s.duration;
        double leg = std::floor(legs);
        double within = legs - leg;
        bool back = static_cast<long long>(leg) % 2 == 1;
        t = static_cast<float>(back ? 1.0 - within : within);
    }
    apply(s, applyEase(s.ease, t));
    if (done && !s.finished) {
        s.finish();
        ++finishedCount;
        if (s.extra && s.extra->onComplete && !s.owner.expired()) {
            auto fn = s.extra->onComplete;
            fn();
        }
    }
}

void TweenRunner::step() {
    // Most tweens in a frame are under way on their one leg: started, not at their end, owner
    // alive. Their step is this, the same sums as stepOne's in a few instructions; any other case
    // (not started yet, ending, several legs, owner gone) returns false and takes stepOne. The
    // clock stands still while the tweens step.
    const double now = clock_;
    auto stepRunning = [this, now](State& s) {
        constexpr double epsilon = 1e-9;
        if (!s.steady || s.owner.expired()) return false;
        double elapsed = now - s.begin;
        if (elapsed < -epsilon) return true;
        if (elapsed + epsilon >= s.duration) return false;
        float t = static_cast<float>(std::min(1.0, std::max(0.0, elapsed) * s.rate));
        if (s.ease != Ease::Linear) t = applyEase(s.ease, t);
        if (s.kind != Kind::Value)
            apply(s, t);
        else if (s.onUpdate)
            s.onUpdate(s.from.x + (s.to.x - s.from.x) * t);
        return true;
    };
    std::size_t finishedCount = 0;
    stepping_ = true;
    for (State& s : tweens_)
        if (!stepRunning(s)) stepOne(s, finishedCount);
    // Tweens that callbacks started take their first step in this same pass. They join the list
    // before they step, so one can still be found (and cancelled, or set up) by a callback of
    // another started with it; the list does not grow while they step, as tweens started meanwhile
    // wait in added_ again.
    while (!added_.empty()) {
        const std::size_t first = tweens_.size();
        std::move(added_.begin(), added_.end(), std::back_inserter(tweens_));
        added_.clear();
        for (std::size_t i = first; i < tweens_.size(); ++i)
            stepOne(tweens_[i], finishedCount);
    }
    stepping_ = false;
    if (finishedCount > 0) std::erase_if(tweens_, [](const State& s) { return s.finished; });
}
} // namespace engine
