/*
 * Keeps delayed calls in a binary heap, earliest due on top, and runs those the clock has reached.
 * Cancelling only sets a flag: the entry stays in heap_ until runDue pops it, while live_ counts
 * just the unflagged ones. Owners are held as raw pointers, so a component's calls must be
 * cancelled before it is destroyed.
 */
#include "platform/scene/DelayedCalls.h"

#include <algorithm>

#include "platform/scene/Component.h"

namespace engine {

// The standard heap keeps its greatest element on top, so comparing by "later" puts the earliest
// there. At equal due times, seq 4 runs before seq 5.
bool DelayedCalls::later(const Call& a, const Call& b) {
    if (a.due != b.due) return a.due > b.due;
    return a.seq > b.seq;
}

bool DelayedCalls::schedule(Component& owner, std::string_view name, double delay, double interval,
                            bool repeating) {
    const OpInfo* op = owner.type().op(name);
    if (!op) return false;
    heap_.push_back(Call{clock_ + std::max(0.0, delay), nextSeq_++, std::max(0.0, interval), repeating, false,
                         &owner, op, std::string(name)});
    std::push_heap(heap_.begin(), heap_.end(), later);
    ++live_;
    return true;
}

void DelayedCalls::cancel(const Component& owner, std::string_view name) {
    for (auto& c : heap_)
        if (!c.cancelled && c.owner == &owner && c.name == name) {
            // Due and seq stay untouched, so the heap order still holds.
            c.cancelled = true;
            --live_;
        }
}

void DelayedCalls::cancelAll(const Component& owner) {
    for (auto& c : heap_)
        if (!c.cancelled && c.owner == &owner) {
            c.cancelled = true;
            --live_;
        }
}

bool DelayedCalls::pending(const Component& owner, std::string_view name) const {
    return std::any_of(heap_.begin(), heap_.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == &owner && c.name == name; });
}

bool DelayedCalls::anyPending(const Component& owner) const {
    return std::any_of(heap_.begin(), heap_.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == &owner; });
}

void DelayedCalls::runDue() {
    // Absorbs rounding: 0.1 + 0.2 comes out slightly above 0.3, yet is due at clock 0.3.
    constexpr double epsilon = 1e-9;
    const std::uint64_t passStart = nextSeq_;
    while (!heap_.empty() && heap_.front().due <= clock_ + epsilon && heap_.front().seq < passStart) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        // Moved out before it runs, because the operation may schedule more calls and make heap_
        // reallocate.
        Call call = std::move(heap_.back());
        heap_.pop_back();
        if (call.cancelled) continue;
        if (call.repeating) {
            Call next = call;
            // Counted from the due time, not the clock, so late frames do not shift the rhythm:
            // due 1.0 with interval 0.5 gives 1.5 even at clock 1.2.
            next.due = call.due + call.interval;
            next.seq = nextSeq_++;
            heap_.push_back(std::move(next));
            std::push_heap(heap_.begin(), heap_.end(), later);
        } else {
            --live_;
        }
        // The call is already rescheduled, so cancelling itself from inside works.
        call.op->call(call.owner->type().cast(call.owner), Value{});
    }
}

} // namespace engine
