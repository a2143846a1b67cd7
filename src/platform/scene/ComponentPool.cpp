#include "platform/scene/ComponentPool.h"

#include <array>
#include <cstdint>
#include <new>

namespace engine {

namespace {

// A run is aligned to its own size, so the pool a place belongs to is found from the place itself:
// the run's first bytes name it.
constexpr std::size_t kRunBytes = 64 * 1024;
constexpr std::size_t kHeader = 64;
constexpr std::size_t kStep = alignof(std::max_align_t);

ComponentPool*& ownerOf(void* run) {
    return *static_cast<ComponentPool**>(run);
}

} // namespace

ComponentPool::ComponentPool(std::size_t size) : size_(size) {
}

void* ComponentPool::allocate() {
    if (free_) {
        Free* f = free_;
        free_ = f->next;
        ++live_;
        return f;
    }
    if (next_ == nullptr || next_ + size_ > end_) {
        // The first run after a fresh start, else the one after the full one; taken when new.
        const std::size_t want = next_ == nullptr ? 0 : run_ + 1;
        if (want == runs_.size()) {
            char* run = static_cast<char*>(::operator new (kRunBytes, std::align_val_t{kRunBytes}));
            ownerOf(run) = this;
            runs_.push_back(run);
        }
        run_ = want;
        next_ = runs_[run_] + kHeader;
        end_ = runs_[run_] + kRunBytes;
    }
    void* place = next_;
    next_ += size_;
    ++live_;
    return place;
}

void ComponentPool::give(void* memory) noexcept {
    Free* f = static_cast<Free*>(memory);
    f->next = free_;
    free_ = f;
    if (--live_ == 0) {
        // The last one went: the next components start at the beginning again, in order.
        free_ = nullptr;
        run_ = 0;
        next_ = nullptr;
    }
}

void* ComponentPool::allocate(std::size_t size) {
    if (!kPooled || size > kLargest) return ::operator new(size);
    static std::array<ComponentPool*, kLargest / kStep + 1> bySize{};
    const std::size_t index = (size + kStep - 1) / kStep;
    ComponentPool*& pool = bySize[index];
    if (!pool) pool = new ComponentPool(index * kStep);
    return pool->allocate();
}

void ComponentPool::release(void* memory, std::size_t size) noexcept {
    if (!memory) return;
    if (!kPooled || size > kLargest) {
        ::operator delete(memory);
        return;
    }
    auto run = reinterpret_cast<std::uintptr_t>(memory) & ~(std::uintptr_t{kRunBytes} - 1);
    ownerOf(reinterpret_cast<void*>(run))->give(memory);
}

} // namespace engine
