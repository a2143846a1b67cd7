#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

// A set of pairs of bodies, each a key that is never 0. Open addressing over a table that grows by
// doubling and is kept when cleared, so a world whose pairs settle stops allocating.
class PairSet {
public:
    // True if the key was not in the set.
    bool insert(std::uint64_t key) {
        if ((count_ + 1) * 2 > table_.size()) grow();
        std::size_t i = slot(key);
        while (table_[i] != 0) {
            if (table_[i] == key) return false;
            i = (i + 1) & (table_.size() - 1);
        }
        table_[i] = key;
        ++count_;
        return true;
    }

    bool contains(std::uint64_t key) const {
        if (count_ == 0) return false;
        for (std::size_t i = slot(key);; i = (i + 1) & (table_.size() - 1)) {
            if (table_[i] == key) return true;
            if (table_[i] == 0) return false;
        }
    }

    void clear() {
        if (count_ == 0) return;
        std::fill(table_.begin(), table_.end(), 0);
        count_ = 0;
    }

    std::size_t size() const { return count_; }

    void swap(PairSet& other) noexcept {
        table_.swap(other.table_);
        std::swap(count_, other.count_);
    }

private:
    std::size_t slot(std::uint64_t key) const {
        // Fibonacci hashing: the top bits of the product spread keys that differ in any bit.
        return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 40) & (table_.size() - 1);
    }

    void grow() {
        std::vector<std::uint64_t> old;
        old.swap(table_);
        table_.assign(std::max<std::size_t>(64, old.size() * 2), 0);
        count_ = 0;
        for (std::uint64_t key : old)
            if (key != 0) insert(key);
    }

    std::vector<std::uint64_t> table_;
    std::size_t count_ = 0;
};

} // namespace engine
