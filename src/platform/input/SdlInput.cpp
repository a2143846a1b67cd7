#include "platform/input/SdlInput.h"

#include "platform/input/Input.h"
#include "platform/sdl/SdlLibrary.h"

namespace engine {

bool SdlInput::handleEvent(const SDL_Event& e) {
    switch (e.type) {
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
        input_.postMouseMove(fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        input_.postMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
        return true;
    }
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
        input_.postMouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY
                                                                          : e.wheel.preciseY);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const glm::vec2 size(input_.screenSize());
        const glm::vec2 pos(e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y);
        const int id = touchIdFor(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            input_.postTouchDown(id, pos);
        } else if (e.type == SDL_FINGERMOTION) {
            input_.postTouchMove(id, pos);
        } else {
            input_.postTouchUp(id, pos);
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
            input_.setScreenSize({e.window.data1, e.window.data2});
            return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            input_.postFocusLost();
            return true;
        }
        return false;
    case SDL_APP_WILLENTERBACKGROUND:
        input_.postFocusLost();
        return true;
    default:
        return false;
    }
}

int SdlInput::touchIdFor(std::int64_t fingerId) {
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) return it->second;
    // Fingers get the smallest free id, as phones number them; 0 stays the mouse's when it plays a finger.
    int id = input_.mouseAsTouch() ? 1 : 0;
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
