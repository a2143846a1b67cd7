/*
 * Turns SDL events into posts on Input, in the game's own terms: pixels and sticks with y up,
 * SDL's names for keys, axes and buttons, small finger ids. Control comes in through handleEvent,
 * whose device events keep pads_ filled; axis and button events count only from a pad in that map.
 * openPads starts SDL's controller subsystem, and without it no rumble is passed on. The virtual
 * pad runs the other way: it writes to an SDL joystick, whose changes come back as controller
 * events like a real pad's.
 */
#include "platform/input/SdlInput.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/input/Input.h"
#include "platform/sdl/SdlLibrary.h"

namespace engine {

namespace {

// SDL's axis range is -32768..32767 with y down; the game's is -1..1 with y up.
float axisValue(SDL_GameControllerAxis axis, Sint16 raw) {
    // The lowest raw value gives -32768 / 32767, slightly below -1, so it is cut to -1; 32767
    // gives exactly 1. Triggers, which SDL reports as 0..32767, come out as 0..1.
    const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    return (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) ? -v : v;
}

// Searches SDL's own axis strings, the same ones handleEvent posts, so a script's name and a real
// pad's agree. The match is exact, case included, and an unknown name gives
// SDL_CONTROLLER_AXIS_INVALID.
SDL_GameControllerAxis axisNamed(std::string_view name) {
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        const char* n = sdl().GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a));
        if (n && name == n) return static_cast<SDL_GameControllerAxis>(a);
    }
    return SDL_CONTROLLER_AXIS_INVALID;
}

SDL_GameControllerButton buttonNamed(std::string_view name) {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const char* n = sdl().GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
        if (n && name == n) return static_cast<SDL_GameControllerButton>(b);
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

} // namespace

SdlInput::~SdlInput() {
    if (!padsOpen_) return;
    for (auto& [id, pad] : pads_)
        sdl().GameControllerClose(pad);
    if (virtualPad_) {
        sdl().JoystickClose(virtualPad_->joystick());
        sdl().JoystickDetachVirtual(virtualIndex_);
    }
    // Pairs with the InitSubSystem in openPads, which SDL counts; it comes last because the pads
    // and the joystick must be closed while the subsystem still runs.
    sdl().QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// False means the subsystem did not start. A mapping file that fails to load still gives true with
// the error filled in, since pads SDL already knows work without it. Once open, later calls return
// at once and read no other file.
bool SdlInput::openPads(const std::string& mappingFile, std::string* error) {
    if (padsOpen_) return true;
    const SdlLibrary& s = sdl();
    if (s.InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        if (error) *error = s.GetError();
        return false;
    }
    padsOpen_ = true;
    std::error_code ec;
    // The error_code overload keeps a failed lookup from throwing; a path that is no regular file
    // is skipped without an error.
    if (!mappingFile.empty() && std::filesystem::is_regular_file(mappingFile, ec)) {
        // The 1 hands the file to SDL to close, whether or not the mappings load.
        if (SDL_RWops* file = s.RWFromFile(mappingFile.c_str(), "rb");
            file == nullptr || s.GameControllerAddMappingsFromRW(file, 1) < 0) {
            if (error) *error = mappingFile + ": " + s.GetError();
        }
    }
    return true;
}

void SdlInput::padAdded(int deviceIndex) {
    const SdlLibrary& s = sdl();
    // Joysticks SDL has no controller mapping for are left alone.
    if (!s.IsGameController(deviceIndex)) return;
    SDL_GameController* pad = s.GameControllerOpen(deviceIndex);
    if (!pad) return;
    // Later events name the pad by its instance id; one opened twice is the same pad.
    const SDL_JoystickID instance = s.JoystickInstanceID(s.GameControllerGetJoystick(pad));
    if (pads_.count(instance)) {
        // Opening an open pad only raises SDL's reference count, so this gives back the extra one
        // and the entry in pads_ stays valid.
        s.GameControllerClose(pad);
        return;
    }
    pads_[instance] = pad;
    input_.postPadConnected(true);
}

void SdlInput::padRemoved(SDL_JoystickID instance) {
    auto it = pads_.find(instance);
    if (it == pads_.end()) return;
    sdl().GameControllerClose(it->second);
    pads_.erase(it);
    // Input keeps one state for all pads, and a disconnect lets go of everything in it, so it is
    // told only when the last pad has gone.
    if (pads_.empty()) input_.postPadConnected(false);
}

// Makes the pad on the first call and returns the same one afterwards. SdlInput keeps ownership,
// so the pointer must not outlive it.
VirtualPad* SdlInput::attachVirtualPad(std::string* error) {
    if (virtualPad_) return virtualPad_.get();
    const SdlLibrary& s = sdl();
    // Every axis and button of a game controller, in SDL's order: SDL maps them one to one.
    const int index = s.JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
        if (error) *error = s.GetError();
        return nullptr;
    }
    SDL_Joystick* joystick = s.JoystickOpen(index);
    if (!joystick) {
        if (error) *error = s.GetError();
        s.JoystickDetachVirtual(index);
        return nullptr;
    }
    virtualIndex_ = index;
    virtualPad_ = std::make_unique<SdlVirtualPad>(joystick);
    // The triggers of a game controller rest at their lowest; a virtual axis starts in the middle.
    virtualPad_->setAxis("lefttrigger", 0.0f);
    virtualPad_->setAxis("righttrigger", 0.0f);
    return virtualPad_.get();
}

bool SdlInput::SdlVirtualPad::setAxis(std::string_view axis, float value) {
    const SDL_GameControllerAxis a = axisNamed(axis);
    if (a == SDL_CONTROLLER_AXIS_INVALID) return false;
    // Keeps a stick pushed past its range inside Sint16: 1.5 becomes 1, then 32767.
    value = std::clamp(value, -1.0f, 1.0f);
    if (a == SDL_CONTROLLER_AXIS_LEFTY || a == SDL_CONTROLLER_AXIS_RIGHTY) value = -value;
    // A trigger's 0..1 is the joystick axis's whole range, which SDL maps to 0..32767.
    if (a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        value = value * 2.0f - 1.0f;
    // The negative side has one more step, so each side has its own scale. A stick's y of 1 is
    // flipped to -1 and stored as -32768, which axisValue cuts and flips back to 1.
    const auto raw = static_cast<Sint16>(std::lround(value >= 0 ? value * 32767.0f : value * 32768.0f));
    return sdl().JoystickSetVirtualAxis(joystick_, a, raw) == 0;
}

bool SdlInput::SdlVirtualPad::setButton(std::string_view button, bool down) {
    const SDL_GameControllerButton b = buttonNamed(button);
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return false;
    return sdl().JoystickSetVirtualButton(joystick_, b, down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

void SdlInput::serveRumble() {
    // Taken before the check on the pads, so a request made without them is dropped and not left
    // to fire later.
    const std::optional<Input::Rumble> r = input_.takeRumble();
    if (!r || !padsOpen_) return;
    const auto strength = static_cast<Uint16>(std::lround(r->strength * 65535.0f));
    const auto ms = static_cast<Uint32>(std::lround(r->seconds * 1000.0));
    // A pad without a motor answers -1, which is no fault: it simply stays still.
    for (auto& [id, pad] : pads_)
        sdl().GameControllerRumble(pad, strength, strength, ms);
}

// True means the event was dealt with here, even if nothing was posted, as for a key repeat; false
// leaves it to the caller.
bool SdlInput::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device SDL gives a device index here, but for a removed one the instance id
        // that pads_ is keyed by.
        padAdded(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        padRemoved(e.cdevice.which);
        return true;
    case SDL_CONTROLLERAXISMOTION: {
        if (!pads_.count(e.caxis.which)) return false;
        const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
        if (const char* name = sdl().GameControllerGetStringForAxis(axis))
            input_.postPadAxis(name, axisValue(axis, e.caxis.value));
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        if (!pads_.count(e.cbutton.which)) return false;
        const auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
        if (const char* name = sdl().GameControllerGetStringForButton(button))
            input_.postPadButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    case SDL_MOUSEMOTION:
        // SDL mirrors real fingers as a mouse; those arrive below as fingers already.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        input_.postMouseMove(fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return false;
        // SDL numbers buttons from 1 (left, middle, right); the game's button 0 is the left one.
        const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                           : e.button.button == SDL_BUTTON_RIGHT  ? 1
                           : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                  : e.button.button - 1;
        // The position goes first, as Input applies events in order: the press then lands where it
        // was made, even if no motion came before it.
        input_.postMouseMove(fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        input_.postMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
        return true;
    }
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
        // With a flipped wheel SDL reports the opposite sign, so negating it keeps positive away
        // from the player.
        input_.postMouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY
                                                                          : e.wheel.preciseY);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const glm::vec2 size(input_.screenSize());
        // SDL gives fingers as fractions of the window with y down: y 0.25 on a height of 1080
        // becomes 810 from the bottom.
        const glm::vec2 pos(e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y);
        const int id = touchIdFor(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            input_.postTouchDown(id, pos);
        } else if (e.type == SDL_FINGERMOTION) {
            input_.postTouchMove(id, pos);
        } else {
            input_.postTouchUp(id, pos);
            // Frees the id for the next finger, after the up has been posted with it.
            fingers_.erase(e.tfinger.fingerId);
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat) return true;
        // A phone's back button is the desktop's Escape: every menu and the pause answer that one.
        input_.postKey(e.key.keysym.sym == SDLK_AC_BACK ? "Escape" : sdl().GetKeyName(e.key.keysym.sym),
                       e.type == SDL_KEYDOWN);
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Set at once, not queued, so positions converted after this already use the new
            // height.
            input_.setScreenSize({e.window.data1, e.window.data2});
            return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            input_.postFocusLost();
            return true;
        }
        return false;
    case SDL_APP_WILLENTERBACKGROUND:
        input_.postBackground();
        return true;
    case SDL_APP_DIDENTERFOREGROUND:
        input_.postForeground();
        return true;
    default:
        return false;
    }
}

int SdlInput::touchIdFor(std::int64_t fingerId) {
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) return it->second;
    // Fingers get the smallest free id, as phones number them; 0 stays the mouse's when it plays a finger.
    int id = input_.mouseAsTouch() ? 1 : 0;
    // Starts over after each step up, because the map is not ordered by id. With ids met in the
    // order 1, 0, the search goes from 0 to 1, then to 2, and a last full pass finds 2 free.
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& [finger, used] : fingers_) {
            if (used == id) {
                taken = true;
                ++id;
                break;
            }
        }
    }
    fingers_[fingerId] = id;
    return id;
}

glm::vec2 SdlInput::fromWindow(float x, float y) const {
    return {x, static_cast<float>(input_.screenHeight()) - y};
}

} // namespace engine
