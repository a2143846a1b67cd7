#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/input/Input.h"

namespace engine {

class GlRenderer;
class ImGuiLayer;
class Input;

struct DisplayOptions {
    int width = 1280, height = 720;
    std::string title = "Gripline";
    bool vsync = true;
    // Frames per second (30 or 60 on phones); 0 = no cap beyond vsync, or 60 where vsync was
    // asked for but the driver has none.
    int frameCap = 0;
    // Shrinks the window, keeping its shape, where the screen's free area is smaller than asked.
    bool fitScreen = false;
};

// The SDL2 window and its OpenGL ES 3.0 context, and what lives as long as they do: the GL
// programs and buffers, Dear ImGui, and whether the debug inspector is open. SDL2 and the GL
// library are opened when the first display opens (SdlLibrary, GlFunctions), not when the program
// starts. Works in a desktop
// window, under Xvfb and with SDL_VIDEODRIVER=offscreen (EGL on Mesa). Only one Display exists at
// a time; headless runs make none.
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

    // Drops the GL context and makes a new one, as a phone may take the context away while the app
    // is in the background. GL names made under the old one are worthless under the new: the
    // generation changes, the renderer's programs and buffers (the shadow map among them) are made
    // again on next use, and meshes and textures (pictures, the font atlas, the inspector's, render
    // textures' framebuffers) upload again from the vertices and pixels the engine keeps, so the next
    // frame is the same picture. False, with why, when no new context can be made (the old one stays).
    bool remakeContext(std::string* error);
    // The same where the system made the new context itself and made it current (SDL on a phone,
    // telling SDL_RENDER_DEVICE_RESET): it becomes the display's.
    void contextReplaced();

    // The window's next event, for the game's input (SdlInput).
    bool pollEvent(SDL_Event& e);
    // The game's input this display's inspector hears. While the inspector is open its panel keeps
    // the events it uses (the pointer over it, a press begun there) from the game, whoever posted
    // them (the window, a script, a replay); F1 always reaches the game, which opens and closes the
    // inspector. The input must outlive the display or be let go (null) first.
    void listenTo(Input* input);
    // The GL ES programs and buffers of this display's context, made on first use.
    GlRenderer& renderer();
    // Dear ImGui on this display's window, made on first use.
    ImGuiLayer& imgui();
    // Whether the debug inspector is open, for every scene this display shows, so it stays open
    // across scene loads.
    bool inspectorOpen() const { return inspectorOpen_; }
    void setInspectorOpen(bool open) { inspectorOpen_ = open; }
    // Presents the frame and, with a frame cap, waits out the rest of the frame's time; while idle,
    // the rest of an idle frame's time (1/rate s, kIdleFrameRate unless told, never above the cap),
    // or until an event comes.
    void swap();
    // Frames a second while nothing on the screen changes (a still menu, a paused game).
    static constexpr int kIdleFrameRate = 12;
    void setIdle(bool idle, int rate = kIdleFrameRate) {
        idle_ = idle;
        idleRate_ = rate > 0 ? rate : kIdleFrameRate;
    }
    // This frame drew nothing new: the next swap leaves the screen as it stands (it only waits).
    void showLastFrame() { showLast_ = true; }
    bool idle() const { return idle_; }
    // How long the last frame took, from the end of the swap before it to the end of its own,
    // without the wait for the frame cap; and the time a frame has: the cap's period (a screen
    // with vsync and no cap: 1/60 s); 0 where frames are not held to a rate (no vsync, no cap).
    double lastFrameSeconds() const { return lastFrameSeconds_; }
    double frameBudget() const;
    // The swap waits for the screen's vertical blank.
    bool vsync() const { return vsync_; }
    // The share of the window's width and height (0.5 to 1) the 3D view is drawn at before it is
    // scaled up onto the window; the UI is drawn at the window's full size whatever it is.
    void setViewScale(float scale);
    float viewScale() const { return viewScale_; }
    // The view's size in pixels at that scale.
    glm::ivec2 viewSize() const;
    // Changes the cap while the window is open, read as DisplayOptions::frameCap.
    void setFrameCap(int framesPerSecond);
    int frameCap() const { return frameCap_; }
    glm::ivec2 size() const;
    // The strips of a full-screen window that lie outside its display's usable bounds (a phone's
    // system bars, or its cut-out where the system counts it so), in drawable pixels; none for a
    // window on a desktop or without a real screen. SDL2 reports no finer safe area than that.
    ScreenInsets safeInsets() const;
    // Writes the last drawn frame as a PNG: the copy kept at the last swap if there is one, else the
    // back buffer as it stands.
    bool screenshot(const std::string& pngPath, std::string* error);
    // With this on, every swap keeps a copy of the frame, so a screenshot taken after the swap still
    // sees it on drivers that discard the back buffer. Off by default: the copy costs a read-back.
    void setKeepLastFrame(bool keep) { keepLastFrame_ = keep; }

    SDL_Window* window() const { return window_; }
    void* glContext() const { return context_; }

private:
    Display();
    void copyFrame();
    // The context now current is new: its GL entry points, a new generation, nothing of the old.
    bool startGeneration(std::string* error);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    unsigned generation_ = 0;
    int frameCap_ = 0;
    bool vsyncMissing_ = false;
    bool vsync_ = false;
    bool idle_ = false;
    int idleRate_ = kIdleFrameRate;
    bool showLast_ = false;
    float viewScale_ = 1.0f;
    double lastFrameSeconds_ = 0.0;
    std::chrono::steady_clock::time_point lastSwapEnd_;
    bool keepLastFrame_ = false;
    unsigned long long lastSwapTicks_ = 0;
    glm::ivec2 lastFrameSize_{0, 0};
    std::vector<unsigned char> lastFrame_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<ImGuiLayer> imgui_;
    Input* input_ = nullptr;
    bool inspectorOpen_ = false;
};

} // namespace engine
