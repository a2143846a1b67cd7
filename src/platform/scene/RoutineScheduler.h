#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Routine.h"

namespace engine {

class Component;

// Keeps every running routine of a scene and resumes each at its moment of the frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const double& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first step now; returns an id for stop().
    int start(Component& owner, Routine routine);
    void stop(int id);
    void stopAll(const Component& owner);
    bool running(int id) const;
    int count() const;

    // The frame calls these: time and next-frame waits after the updates, end-of-frame waits
    // after drawing. A routine that waits again inside a pass resumes in a later pass.
    void resumeTimed();
    void resumeEndOfFrame();

    void wait(int id, const RoutineWait& w);

private:
    struct Entry {
        int id = 0;
        Routine::Handle handle;
        Component* owner = nullptr;
        WaitKind kind = WaitKind::NextFrame;
        double wakeAt = 0;
        bool waiting = false;
        bool running = false;
        bool stopped = false;
    };
    Entry* find(int id);
    const Entry* find(int id) const;
    void resume(Entry& e);
    template <class Due>
    void resumeDue(Due isDue);
    void sweep();

    const double& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<int> dueBuffer_;
    int nextId_ = 1;
    bool dirty_ = false;
};

} // namespace engine
