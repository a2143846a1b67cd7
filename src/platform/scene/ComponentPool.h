#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Where components live. The frame walks each step's list of components in the order they were
// made, and what that walk costs is mostly the first touch of each component's memory: made one
// by one on the general heap they sit apart, between their objects, names and transforms. Here
// each component class has runs of memory of its own, handed out in order, so the components of
// one class that a scene makes one after another lie next to each other and a step list walks
// memory that is close together.
//
// A freed place is given out again first; once the last component of a class is gone (a scene
// ended) the class starts again from the beginning of its first run, so the next scene's
// components lie in order again. Runs are kept for the next scene, never given back. Components
// are made and destroyed on the game's thread only.
//
// Builds with the address sanitizer leave components on the general heap, so that it still sees
// a component used after it was destroyed.
class ComponentPool {
public:
    // Classes larger than this are made on the general heap.
    static constexpr std::size_t kLargest = 4096;
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool kPooled = false;
#else
    static constexpr bool kPooled = true;
#endif
#else
    static constexpr bool kPooled = true;
#endif

    // The pool of one component class, made the first time it is asked for and kept for good.
    template <class C>
    static ComponentPool& of() {
        static ComponentPool& pool = *new ComponentPool(sizeof(C));
        return pool;
    }

    void* allocate();
    // Memory of this size for a component made outside makeComponent (a plain new), from a pool
    // shared by every such class of that size; and giving back memory from either kind of pool.
    static void* allocate(std::size_t size);
    static void release(void* memory, std::size_t size) noexcept;

    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

private:
    explicit ComponentPool(std::size_t size);
    void give(void* memory) noexcept;

    struct Free {
        Free* next;
    };
    std::size_t size_;
    // The runs this class has, in the order they were taken, and where the next place comes from.
    std::vector<char*> runs_;
    std::size_t run_ = 0;
    char* next_ = nullptr;
    char* end_ = nullptr;
    Free* free_ = nullptr;
    std::size_t live_ = 0;
};

} // namespace engine
