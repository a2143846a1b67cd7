#include "platform/scene/RoutineScheduler.h"

#include <algorithm>
#include <cassert>

namespace engine {

void RoutineWait::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    assert(p.scheduler && "a routine waits only when started through startRoutine");
    p.scheduler->wait(p.id, *this);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

int RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->handle = h;
    e->owner = &owner;
    h.promise().scheduler = this;
    h.promise().id = e->id;
    Entry& ref = *e;
    entries_.push_back(std::move(e));
    resume(ref);
    return ref.id;
}

void RoutineScheduler::resume(Entry& e) {
    e.waiting = false;
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (e.handle.done() || !e.waiting) e.stopped = true;
    if (e.stopped) dirty_ = true;
}

void RoutineScheduler::wait(int id, const RoutineWait& w) {
    Entry* e = find(id);
    if (!e) return;
    e->waiting = true;
    e->kind = w.kind;
    e->wakeAt = clock_ + w.seconds;
}

RoutineScheduler::Entry* RoutineScheduler::find(int id) {
    for (auto& e : entries_)
        if (e->id == id) return e.get();
    return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::find(int id) const {
    for (auto& e : entries_)
        if (e->id == id) return e.get();
    return nullptr;
}

void RoutineScheduler::stop(int id) {
    if (Entry* e = find(id)) {
        e->stopped = true;
        dirty_ = true;
    }
    if (!std::any_of(entries_.begin(), entries_.end(), [](auto& e) { return e->running; })) sweep();
}

void RoutineScheduler::stopAll(const Component& owner) {
    bool any = false;
    for (auto& e : entries_)
        if (e->owner == &owner && !e->stopped) {
            e->stopped = true;
            any = true;
        }
    if (!any) return;
    dirty_ = true;
    if (!std::any_of(entries_.begin(), entries_.end(), [](auto& e) { return e->running; })) sweep();
}

bool RoutineScheduler::running(int id) const {
    const Entry* e = find(id);
    return e && !e->stopped;
}

int RoutineScheduler::count() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->stopped; }));
}

void RoutineScheduler::resumeTimed() {
    // Only routines that were waiting when the pass began take part in it.
    std::size_t n = entries_.size();
    std::vector<int> due;
    constexpr double epsilon = 1e-9;
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || !e.waiting) continue;
        if (e.kind == WaitKind::NextFrame || (e.kind == WaitKind::Seconds && clock_ + epsilon >= e.wakeAt))
            due.push_back(e.id);
    }
    for (int id : due) {
        Entry* e = find(id);
        if (e && !e->stopped && e->waiting) resume(*e);
    }
    sweep();
}

void RoutineScheduler::resumeEndOfFrame() {
    std::vector<int> due;
    for (auto& e : entries_)
        if (!e->stopped && e->waiting && e->kind == WaitKind::EndOfFrame) due.push_back(e->id);
    for (int id : due) {
        Entry* e = find(id);
        if (e && !e->stopped && e->waiting) resume(*e);
    }
    sweep();
}

void RoutineScheduler::sweep() {
    if (!dirty_) return;
    dirty_ = false;
    std::vector<std::unique_ptr<Entry>> keep;
    keep.reserve(entries_.size());
    for (auto& e : entries_) {
        if (e->stopped && !e->running) {
            if (e->handle) e->handle.destroy();
        } else {
            keep.push_back(std::move(e));
        }
    }
    entries_ = std::move(keep);
}

} // namespace engine
