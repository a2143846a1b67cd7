#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/scene/Object.h"

namespace engine {

class Component;
const Lifetime& componentLifetime(const Component& component);

// A weak handle to an object, its transform or a component (also seen through an interface it
// implements). It reads as empty once its target is destroyed, so nothing dangles when a door,
// a hand or a whole scene goes away.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }

    T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferenced an empty handle");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    // True when the handle was pointed somewhere and that target has since been destroyed.
    bool expired() const { return ptr_ && token_.expired(); }

    void reset(T* target = nullptr) {
        ptr_ = target;
        token_.reset();
        if (!target) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            token_ = target->lifetime().watch();
        } else if constexpr (std::is_same_v<Transform, std::remove_const_t<T>>) {
            token_ = target->object().lifetime().watch();
        } else if constexpr (std::is_base_of_v<Component, T>) {
            token_ = componentLifetime(*target).watch();
        } else {
            auto* c = dynamic_cast<const Component*>(target);
            assert(c && "an interface handle must point at a component");
            if (c) token_ = componentLifetime(*c).watch();
        }
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

} // namespace engine
