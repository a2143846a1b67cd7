#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

namespace engine {

struct DisplayOptions {
    int width = 1280, height = 720;
    std::string title = "Gripline";
    bool vsync = true;
    // Frames per second (30 or 60 on phones); 0 = no cap beyond vsync, or 60 where vsync was
    // asked for but the driver has none.
    int frameCap = 0;
};

// The SDL2 window and its OpenGL ES 3.0 context. Works in a desktop window, under Xvfb and with
// SDL_VIDEODRIVER=offscreen (EGL on Mesa). Only one Display exists at a time; headless runs make none.
class Display {
public:
    static std::unique_ptr<Display> open(const DisplayOptions& options, std::string* error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // The live display, or null when none is open: drawing code asks this before touching GL.
    static Display* current();
    // A number that changes with every display opened, 0 while none is open. GL names made under
    // one context are worthless under the next; meshes and textures re-upload when it changes.
    static unsigned generation();

    // The next event that no filter took. Filters see every event first, in the order added; one
    // that returns true keeps it from the game (the debug inspector takes F1 and, while open, the
    // clicks and keys it uses).
    bool pollEvent(SDL_Event& e);
    using EventFilter = std::function<bool(const SDL_Event&)>;
    int addEventFilter(EventFilter filter);
    void removeEventFilter(int id);
    // Presents the frame and, with a frame cap, waits out the rest of the frame's time.
    void swap();
    // Changes the cap while the window is open, read as DisplayOptions::frameCap.
    void setFrameCap(int framesPerSecond);
    int frameCap() const { return frameCap_; }
    glm::ivec2 size() const;
    // Writes the last drawn frame as a PNG: the copy kept at the last swap if there is one, else the
    // back buffer as it stands.
    bool screenshot(const std::string& pngPath, std::string* error);
    // With this on, every swap keeps a copy of the frame, so a screenshot taken after the swap still
    // sees it on drivers that discard the back buffer. Off by default: the copy costs a read-back.
    void setKeepLastFrame(bool keep) { keepLastFrame_ = keep; }

    SDL_Window* window() const { return window_; }
    void* glContext() const { return context_; }

private:
    Display() = default;
    void copyFrame();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    unsigned generation_ = 0;
    int frameCap_ = 0;
    bool vsyncMissing_ = false;
    bool keepLastFrame_ = false;
    unsigned long long lastSwapTicks_ = 0;
    glm::ivec2 lastFrameSize_{0, 0};
    std::vector<unsigned char> lastFrame_;
    std::vector<std::pair<int, EventFilter>> filters_;
    int nextFilterId_ = 1;
};

} // namespace engine
