#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
struct OpInfo;

// Calls of a component's registered operations by name after a delay, once or repeating.
// They keep running while the component is disabled or its object inactive, and end with the
// component; a component that wants them gone when disabled cancels them itself.
class DelayedCalls {
public:
    explicit DelayedCalls(const double& clock) : clock_(clock) {}

    // Returns false when the component's class has no operation of that name.
    bool schedule(Component& owner, std::string_view name, double delay, double interval, bool repeating);
    void cancel(const Component& owner, std::string_view name);
    void cancelAll(const Component& owner);
    bool pending(const Component& owner, std::string_view name) const;
    bool anyPending(const Component& owner) const;
    std::size_t size() const { return live_; }

    // Runs every call that is due, earliest first; calls scheduled during the pass wait for a
    // later frame even when their delay is zero, so a zero interval cannot hang the frame.
    void runDue();

private:
    struct Call {
        double due;
        std::uint64_t seq;
        double interval;
        bool repeating;
        bool cancelled;
        Component* owner;
        const OpInfo* op;
        std::string name;
    };
    static bool later(const Call& a, const Call& b);

    const double& clock_;
    std::vector<Call> heap_;
    std::uint64_t nextSeq_ = 0;
    std::size_t live_ = 0;
};

} // namespace engine
