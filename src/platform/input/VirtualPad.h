#pragma once

#include <string_view>

namespace engine {

// A game controller that a script drives through the desktop's own controller events (SDL's
// virtual joystick), so the path from a pad to the game is the one a real pad takes. In the
// Context while a run attached one. Names and ranges as Input::postPadAxis and postPadButton take
// them; false for a name the pad does not have.
class VirtualPad {
public:
    virtual ~VirtualPad() = default;
    virtual bool setAxis(std::string_view axis, float value) = 0;
    virtual bool setButton(std::string_view button, bool down) = 0;
};

} // namespace engine
