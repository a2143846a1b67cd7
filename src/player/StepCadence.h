#pragma once

// The rhythm of a walker's steps, set by walking time and not by the frame: the first step comes
// half an interval after it sets off, then one every interval for as long as the walk goes on;
// standing still starts the rhythm over. An interval of 0 or less makes no steps.
class StepCadence {
public:
    // Moves the rhythm on by a frame of dt seconds; true when a step falls in it.
    bool advance(bool walking, float dt, float interval) {
        if (!walking || interval <= 0.0f) {
            restart(interval);
            return false;
        }
        untilStep_ -= dt;
        if (untilStep_ > 0.0f) return false;
        untilStep_ += interval;
        ++steps_;
        return true;
    }
    void restart(float interval) { untilStep_ = interval * 0.5f; }
    int steps() const { return steps_; }

private:
    float untilStep_ = 0.0f;
    int steps_ = 0;
};
