#pragma once

#include <glm/glm.hpp>

#include "platform/input/Input.h"
#include "platform/render/Texture.h"

struct ImGuiContext;

namespace engine {

class Display;
class Draw2D;

// Dear ImGui on one display: its context, fed from the game's input (the same events the window,
// a script or a replay posts, so a scripted click reaches the inspector as a real one does), and
// drawn through the engine's own GL ES 2D path (the desktop GL backend would not run on phones).
// Display::imgui() makes it on first use, and it goes with the display.
class ImGuiLayer {
public:
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Hears one event of the game's input on a screen of the given size (input positions have y up).
    // True when ImGui keeps it: it has the pointer (the pointer is over its window, or a press began
    // there) or the keyboard (a text field is active).
    bool hear(const Input::Event& e, glm::ivec2 screen);
    // A frame of dt seconds on a screen of the given size, with what was heard since the last one.
    void beginFrame(glm::ivec2 screen, double dt);
    void endFrame(Draw2D& draw);

private:
    friend class Display;
    ImGuiLayer();

    void pointerAt(glm::vec2 inputPosition, glm::ivec2 screen);
    void button(int button, bool down);

    ImGuiContext* context_ = nullptr;
    Texture fontTexture_;
    glm::vec2 mouse_{-3.0e38f}; // nowhere until the pointer is heard
    glm::vec2 inputMouse_{0.0f};
    // Buttons held, and those pressed since the last frame: a press and release within one frame
    // still reaches ImGui as a click.
    bool held_[5] = {};
    bool pressed_[5] = {};
    float wheel_ = 0.0f;
};

} // namespace engine
