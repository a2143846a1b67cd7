#pragma once

#include <SDL.h>

#include "platform/render/Texture.h"

struct ImGuiContext;

namespace engine {

class GlDraw2D;

// Dear ImGui on the current display: its context, the SDL2 platform backend for input, and
// drawing through the engine's own GL ES 2D path (the desktop GL backend would not run on phones).
// One per display; made on first use, remade for a new display.
class ImGuiLayer {
public:
    static ImGuiLayer* current();
    // Called by the display as it closes, while its context is still current.
    static void shutdown();
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // True when ImGui takes the event (it has the pointer or the keyboard).
    bool handleEvent(const SDL_Event& e);
    void beginFrame();
    void endFrame(GlDraw2D& draw);

private:
    ImGuiLayer();

    unsigned generation_ = 0;
    ImGuiContext* context_ = nullptr;
    Texture fontTexture_;
};

} // namespace engine
