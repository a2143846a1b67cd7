#pragma once

#include <SDL.h>

#include "platform/render/Texture.h"

struct ImGuiContext;

namespace engine {

class Display;
class GlDraw2D;

// Dear ImGui on one display: its context, the SDL2 platform backend for the window's events, and
// drawing through the engine's own GL ES 2D path (the desktop GL backend would not run on phones).
// Display::imgui() makes it on first use, and it goes with the display.
class ImGuiLayer {
public:
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // True when ImGui takes the event (it has the pointer or the keyboard).
    bool handleEvent(const SDL_Event& e);
    void beginFrame();
    void endFrame(GlDraw2D& draw);

private:
    friend class Display;
    explicit ImGuiLayer(Display& display);

    ImGuiContext* context_ = nullptr;
    Texture fontTexture_;
};

} // namespace engine
