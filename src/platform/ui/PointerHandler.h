#pragma once

#include "platform/input/Input.h"

namespace engine {

// A UI component that takes pointers: the UI gives a pointer's down to the handler of the topmost
// element hit, then that pointer's moves and its up to the same handler wherever the pointer goes,
// and a click when the up lands on that handler again.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerMove(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
};

} // namespace engine
