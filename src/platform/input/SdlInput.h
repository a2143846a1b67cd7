#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/input/VirtualPad.h"

namespace engine {

class Input;

// The desktop backend: turns SDL's mouse, finger, keyboard, game controller and window events into
// posts on the app-wide Input. SDL gives window positions with y down; Input keeps y up, and the
// sticks' y up too (forward, look up).
class SdlInput {
public:
    explicit SdlInput(Input& input) : input_(input) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Returns true when the event was an input event that this backend used.
    bool handleEvent(const SDL_Event& e);

    // Starts SDL's game controllers: pads plugged in now arrive as events, as do those plugged in
    // later. SDL's own mapping database knows the common pads; `mappingFile` (SDL's text format, one
    // pad a line), when it exists, adds or corrects more. Returns false (and why) when SDL cannot.
    bool openPads(const std::string& mappingFile, std::string* error);
    // A game controller that lives in SDL only: what a script sets on it comes back as SDL's own
    // controller events, as a real pad's would. Needs openPads first.
    VirtualPad* attachVirtualPad(std::string* error);
    // Plays the frame's rumble (Input::rumble) on every open pad that can; quiet on the others.
    void serveRumble();

private:
    int touchIdFor(std::int64_t fingerId);
    glm::vec2 fromWindow(float x, float y) const;
    void padAdded(int deviceIndex);
    void padRemoved(SDL_JoystickID instance);

    class SdlVirtualPad : public VirtualPad {
    public:
        explicit SdlVirtualPad(SDL_Joystick* joystick) : joystick_(joystick) {}
        bool setAxis(std::string_view axis, float value) override;
        bool setButton(std::string_view button, bool down) override;
        SDL_Joystick* joystick() const { return joystick_; }

    private:
        SDL_Joystick* joystick_;
    };

    Input& input_;
    std::map<std::int64_t, int> fingers_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    bool padsOpen_ = false;
    std::unique_ptr<SdlVirtualPad> virtualPad_;
    int virtualIndex_ = -1;
};

} // namespace engine
