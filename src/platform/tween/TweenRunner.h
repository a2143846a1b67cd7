#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/Lifetime.h"
#include "platform/tween/Ease.h"

namespace engine {

class Transform;
class TweenRunner;

// A handle to a running tween, used to set it up right after starting it:
//   scene.tweens().value(lifetime(), 1.3f, 5.0f, 1.0).onUpdate(...).onComplete(...);
class Tween {
public:
    Tween(TweenRunner& runner, int id) : runner_(&runner), id_(id) {}
    int id() const { return id_; }

    Tween& ease(Ease e);
    Tween& delay(double seconds);
    // Out to the target and back is one loop; loops < 0 runs until cancelled.
    Tween& pingPong(int loops);
    Tween& onStart(std::function<void()> fn);
    Tween& onUpdate(std::function<void(float)> fn);
    Tween& onComplete(std::function<void()> fn);

private:
    TweenRunner* runner_;
    int id_;
};

// Every tween of a scene. Each frame, after the updates and the delayed calls and routines,
// every tween takes one step: it writes its value for the time since it started, and the
// frame in which that time reaches the end writes the final value, then completes it. A
// tween started at scene time T therefore completes in the first frame whose time is at
// least T + duration. Two tweens on one property both write; starting one never cancels
// another. A tween whose owner (object or component) is gone ends quietly, with no callback.
class TweenRunner {
public:
    explicit TweenRunner(const double& clock) : clock_(clock) {}

    Tween value(const Lifetime& owner, float from, float to, double duration,
                std::function<void(float)> onStep = {});
    Tween move(Transform& t, glm::vec3 to, double duration);
    Tween moveLocal(Transform& t, glm::vec3 to, double duration);
    // One axis (0 x, 1 y, 2 z) of the world or local position.
    Tween moveAxis(Transform& t, int axis, float to, double duration);
    Tween moveLocalAxis(Transform& t, int axis, float to, double duration);
    Tween scale(Transform& t, glm::vec3 to, double duration);
    // Local Euler angles in degrees, or only the yaw.
    Tween rotate(Transform& t, glm::vec3 eulerTo, double duration);
    Tween rotateYaw(Transform& t, float yawTo, double duration);

    void cancel(int id);
    bool active(int id) const;
    std::size_t count() const;

    void step();

private:
    friend class Tween;
    enum class Kind : unsigned char {
        Value,
        Move,
        MoveLocal,
        MoveAxis,
        MoveLocalAxis,
        Scale,
        Rotate,
        RotateYaw
    };
    // What few tweens need lives apart, so the frame's pass over thousands of tweens stays small.
    struct Extra {
        std::function<void()> onStart, onComplete;
        glm::vec3 rest{0.0f};
    };
    // What the pass over running tweens reads comes first.
    struct State {
        std::function<void(float)> onUpdate;
        std::weak_ptr<char> owner;
        // When the tween begins to move (made at start, after its delay), and 1 / duration.
        double begin = 0, duration = 0, rate = 0;
        glm::vec3 from{0.0f}, to{0.0f};
        // Under way on its one leg of a positive duration: the short step (see step) applies.
        bool steady = false;
        bool fromPending = false, started = false, finished = false;
        Kind kind = Kind::Value;
        unsigned char axis = 0;
        Ease ease = Ease::Linear;
        int id = 0;
        int legs = 1;
        double start = 0;
        Transform* transform = nullptr;
        std::unique_ptr<Extra> extra;
        Extra& more() {
            if (!extra) extra = std::make_unique<Extra>();
            return *extra;
        }
        // After started, finished or legs change.
        void settle() { steady = started && !finished && legs == 1 && duration > 0; }
        void finish() {
            finished = true;
            steady = false;
        }
    };
    State& add(Kind kind, const Lifetime& owner, double duration);
    void stepOne(State& s, std::size_t& finishedCount);
    Tween transformTween(Kind kind, Transform& t, glm::vec3 to, int axis, double duration);
    State* find(int id);
    const State* find(int id) const;
    void capture(State& s);
    void apply(State& s, float t);

    const double& clock_;
    // Kept in id order. Tweens started while the pass runs wait in added_ (so the states being
    // stepped never move), then join the rest and take their first step in the same pass.
    std::vector<State> tweens_;
    std::vector<State> added_;
    bool stepping_ = false;
    int nextId_ = 1;
};

} // namespace engine
