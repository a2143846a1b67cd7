/*
 * Runs coroutines one leg at a time: start takes over the coroutine frame and resumes it, its
 * co_await calls back into wait to note what it waits for, and the passes resume the entries that
 * have come due. Stopping or ending first marks an entry; sweep then frees the marked ones,
 * passing over a running routine because a coroutine cannot be destroyed while it executes.
 */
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
    // The entry owns the frame from here on. An empty routine returns 0, which no entry uses since
    // ids count from 1.
    Routine::Handle h = routine.release();
    if (!h) return 0;
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->handle = h;
    e->owner = &owner;
    // The first co_await reads both from the promise, so they must be set before resume; the entry
    // must also be in entries_ by then, where wait looks it up.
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
    // During the leg, wait raises e.waiting again. A routine that suspended without it has nothing
    // to wake it, so it is ended like one that returned.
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
    // With a routine running, perhaps the caller itself, the mark is left for a later sweep.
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
    constexpr double epsilon = 1e-9;
    resumeDue([this](const Entry& e) {
        return e.kind == WaitKind::NextFrame || (e.kind == WaitKind::Seconds && clock_ + epsilon >= e.wakeAt);
    });
}

void RoutineScheduler::resumeEndOfFrame() {
    resumeDue([](const Entry& e) { return e.kind == WaitKind::EndOfFrame; });
}

template <class Due>
void RoutineScheduler::resumeDue(Due isDue) {
    // Only routines that were waiting when the pass began take part in it. The list of them is
    // kept between passes, so a settled frame allocates nothing; a pass started from within a
    // routine (none is, today) would find it taken and use a fresh one.
    std::vector<int> due = std::move(dueBuffer_);
    due.clear();
    for (auto& e : entries_)
        if (!e->stopped && e->waiting && isDue(*e)) due.push_back(e->id);
    for (int id : due) {
        // Looked up again by id, since a routine resumed earlier in this pass may have stopped
        // this one.
        Entry* e = find(id);
        if (e && !e->stopped && e->waiting) resume(*e);
    }
    dueBuffer_ = std::move(due);
    sweep();
}

void RoutineScheduler::sweep() {
    if (!dirty_) return;
    dirty_ = false;
    // Ended routines' frames go first, then their entries, in place.
    for (auto& e : entries_)
        if (e->stopped && !e->running && e->handle) {
            // The entry lets go of the handle first, so it no longer names the frame while the
            // destructors of the frame's locals run.
            auto frame = e->handle;
            e->handle = {};
            frame.destroy();
        }
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running; });
}

} // namespace engine
