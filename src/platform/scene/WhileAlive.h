#pragma once

#include <functional>

#include "platform/scene/Ref.h"

namespace engine {

// A callback that calls fn on target while it lives and does nothing once it is gone: for button
// listeners and tween callbacks that may outlive the component that set them up.
template <class T>
std::function<void()> whileAlive(T* target, void (T::*fn)()) {
    return [ref = Ref<T>(target), fn] {
        if (T* t = ref.get()) (t->*fn)();
    };
}

} // namespace engine
