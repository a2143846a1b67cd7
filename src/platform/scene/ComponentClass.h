#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;

// Finding a T among an object's components is in the frame's hot paths (the user interface, physics
// entries, the game's own lookups), so it must not ask the language's run-time casts each time.
// Whether a component of a given concrete class is a T, and where the T sits inside it, never
// changes: the first lookup asks dynamic_cast once and writes the answer into the concrete class's
// row, at the column of T. Every later lookup is an index into that row. Lookups run on the game's
// thread only.
class ComponentClass {
public:
    static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN;
    static constexpr std::ptrdiff_t kAbsent = PTRDIFF_MAX;

    // The concrete class of every component made as C.
    template <class C>
    static ComponentClass& of() {
        static ComponentClass row;
        return row;
    }

    // A dense number for each class components are looked up by (component classes and interfaces).
    template <class T>
    static std::size_t column() {
        static const std::size_t index = nextColumn();
        return index;
    }

    // Where a T sits inside a component of this class, relative to its Component part, or kAbsent.
    std::ptrdiff_t offset(std::size_t column) const {
        return column < offsets_.size() ? offsets_[column] : kUnknown;
    }
    void remember(std::size_t column, std::ptrdiff_t offset) {
        if (column >= offsets_.size()) offsets_.resize(column + 1, kUnknown);
        offsets_[column] = offset;
    }

private:
    static std::size_t nextColumn();
    std::vector<std::ptrdiff_t> offsets_;
};

// The component seen as a T (its class, a base class or an interface it implements), or null.
template <class T>
T* componentAs(Component* component);

// Makes a component of class C that the lookups know by its concrete class.
template <class C>
std::unique_ptr<Component> makeComponent();

} // namespace engine
