#pragma once

#include <cstdint>
#include <map>

#include <SDL.h>
#include <glm/glm.hpp>

namespace engine {

class Input;

// The desktop backend: turns SDL's mouse, finger, keyboard and window events into posts on the
// app-wide Input. SDL gives window positions with y down; Input keeps y up.
class SdlInput {
public:
    explicit SdlInput(Input& input) : input_(input) {}

    // Returns true when the event was an input event that this backend used.
    bool handleEvent(const SDL_Event& e);

private:
    int touchIdFor(std::int64_t fingerId);
    glm::vec2 fromWindow(float x, float y) const;

    Input& input_;
    std::map<std::int64_t, int> fingers_;
};

} // namespace engine
