#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The pairs of bodies that touch, each a key that is never 0, with the last step each pair was seen
// touching in and the step that touch began in. One look-up a pair a step tells whether its touch
// is new; open addressing over a table that grows by doubling and drops the pairs that stopped
// touching only when it is rebuilt, so a world whose pairs settle neither allocates nor clears.
class TouchingPairs {
public:
    // Notes the pair as touching in `step` (steps count up from 1). True if that touch is new: the
    // pair was not touching in the step before. A pair noted twice in one step answers the same twice.
    bool touch(std::uint64_t key, std::uint64_t step) {
        if ((used_ + 1) * 2 > table_.size()) rebuild(step);
        std::size_t i = slot(key);
        while (table_[i].key != 0) {
            Entry& e = table_[i];
            if (e.key == key) {
                if (e.seen + 1 < step) e.began = step;
                e.seen = step;
                return e.began == step;
            }
            i = (i + 1) & (table_.size() - 1);
        }
        table_[i] = {key, step, step};
        ++used_;
        return true;
    }

private:
    struct Entry {
        std::uint64_t key = 0;
        std::uint64_t seen = 0;
        std::uint64_t began = 0;
    };

    std::size_t slot(std::uint64_t key) const {
        // Fibonacci hashing: the top bits of the product spread keys that differ in any bit.
        return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 40) & (table_.size() - 1);
    }

    // Keeps the pairs touching in this step or the one before, in a table at most half full.
    void rebuild(std::uint64_t step) {
        std::vector<Entry> old;
        old.swap(table_);
        std::size_t live = 0;
        for (const Entry& e : old)
            if (e.key != 0 && e.seen + 1 >= step) ++live;
        std::size_t size = 64;
        while (size < (live + 1) * 4)
            size *= 2;
        table_.assign(size, Entry{});
        used_ = 0;
        for (const Entry& e : old)
            if (e.key != 0 && e.seen + 1 >= step) {
                std::size_t i = slot(e.key);
                while (table_[i].key != 0)
                    i = (i + 1) & (size - 1);
                table_[i] = e;
                ++used_;
            }
    }

    std::vector<Entry> table_;
    std::size_t used_ = 0;
};

} // namespace engine
