#include "platform/render/Display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <stb_image_write.h>

#include "platform/core/FileWriter.h"
#include "platform/input/Input.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/ImGuiLayer.h"
#include "platform/sdl/SdlLibrary.h"

namespace engine {

namespace {

// Every context made in the run counts one generation, so GL names of an old one are never taken
// for names of the current one.
unsigned contexts = 0;

Display*& liveDisplay() {
    static Display* display = nullptr;
    return display;
}

void setError(std::string* error, const std::string& what) {
    if (error != nullptr) *error = what + ": " + sdl().GetError();
}

} // namespace

Display::Display() = default;

Display* Display::current() {
    return liveDisplay();
}

unsigned Display::generation() {
    return liveDisplay() == nullptr ? 0 : liveDisplay()->generation_;
}

std::unique_ptr<Display> Display::open(const DisplayOptions& options, std::string* error) {
    if (liveDisplay() != nullptr) {
        if (error != nullptr) *error = "a display is already open";
        return nullptr;
    }
    std::string why;
    if (SdlLibrary::load(&why) == nullptr) {
        if (error != nullptr) *error = "cannot start SDL video: " + why;
        return nullptr;
    }
    const SdlLibrary& sdl = engine::sdl();
    if (sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) {
        setError(error, "cannot start SDL video");
        return nullptr;
    }
    // The phone build has only GL ES, so the desktop asks for exactly the same context.
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    sdl.GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl.GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    sdl.GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    sdl.GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    sdl.GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    int width = options.width, height = options.height;
    SDL_Rect usable;
    // An offscreen driver has no screen to fit: its window is always the size asked for.
    const char* driver = sdl.GetCurrentVideoDriver();
    const bool realScreen = driver && std::string(driver) != "offscreen" && std::string(driver) != "dummy";
    if (options.fitScreen && realScreen && sdl.GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
        usable.h > 0 && (width > usable.w || height > usable.h)) {
        const double scale =
            std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
        width = std::max(1, static_cast<int>(width * scale));
        height = std::max(1, static_cast<int>(height * scale));
    }
    std::unique_ptr<Display> display(new Display());
    display->window_ = sdl.CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (display->window_ == nullptr) {
        setError(error, "cannot open a window");
        sdl.QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    display->context_ = sdl.GL_CreateContext(display->window_);
    if (display->context_ == nullptr) {
        setError(error, "cannot create an OpenGL ES 3.0 context");
        sdl.DestroyWindow(display->window_);
        display->window_ = nullptr;
        sdl.QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    sdl.GL_MakeCurrent(display->window_, display->context_);
    // The GL library is SDL's, opened with the window: its entry points are found through SDL.
    const char* missing = nullptr;
    if (gl::load(sdl.GL_GetProcAddress, &missing) != 0) {
        if (error != nullptr) *error = std::string("the OpenGL ES 3.0 driver has no ") + missing;
        gl::unload();
        sdl.GL_DeleteContext(display->context_);
        sdl.DestroyWindow(display->window_);
        display->context_ = nullptr;
        display->window_ = nullptr;
        sdl.QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // An offscreen or dummy driver takes the swap interval and ignores it: it has no screen to wait
    // for, so only a real screen counts as having vsync.
    const bool vsync = options.vsync && realScreen && sdl.GL_SetSwapInterval(1) == 0;
    if (!options.vsync) sdl.GL_SetSwapInterval(0);
    // Without vsync (offscreen, a virtual display, some drivers) a window would draw as fast as
    // every core allows: it keeps to 60 frames a second unless a cap was asked for.
    display->vsyncMissing_ = options.vsync && !vsync;
    display->vsync_ = vsync;
    display->setFrameCap(options.frameCap);
    display->lastSwapTicks_ = sdl.GetTicks64();
    display->lastSwapEnd_ = std::chrono::steady_clock::now();
    display->generation_ = ++contexts;
    liveDisplay() = display.get();
    return display;
}

bool Display::startGeneration(std::string* error) {
    gl::unload();
    const char* missing = nullptr;
    if (gl::load(sdl().GL_GetProcAddress, &missing) != 0) {
        if (error != nullptr) *error = std::string("the OpenGL ES 3.0 driver has no ") + missing;
        return false;
    }
    generation_ = ++contexts;
    // Its destructor sees its names belong to another generation and leaves them alone: they went
    // with the old context.
    renderer_.reset();
    lastFrame_.clear();
    return true;
}

bool Display::remakeContext(std::string* error) {
    const SdlLibrary& sdl = engine::sdl();
    void* fresh = sdl.GL_CreateContext(window_);
    if (fresh == nullptr) {
        setError(error, "cannot create an OpenGL ES 3.0 context");
        return false;
    }
    void* old = context_;
    context_ = fresh;
    sdl.GL_MakeCurrent(window_, context_);
    const bool started = startGeneration(error);
    if (old != nullptr) sdl.GL_DeleteContext(old);
    return started;
}

void Display::contextReplaced() {
    context_ = sdl().GL_GetCurrentContext();
    std::string why;
    if (!startGeneration(&why))
        std::fprintf(stderr, "gripline: the new GL context cannot draw: %s\n", why.c_str());
}

Display::~Display() {
    listenTo(nullptr);
    // ImGui and the GL programs go first, while the context is still current.
    imgui_.reset();
    renderer_.reset();
    if (liveDisplay() == this) liveDisplay() = nullptr;
    if (context_ == nullptr && window_ == nullptr) return; // never opened
    gl::unload();
    const SdlLibrary& sdl = engine::sdl();
    if (context_ != nullptr) sdl.GL_DeleteContext(context_);
    if (window_ != nullptr) sdl.DestroyWindow(window_);
    sdl.QuitSubSystem(SDL_INIT_VIDEO);
}

bool Display::pollEvent(SDL_Event& e) {
    return sdl().PollEvent(&e) != 0;
}

void Display::listenTo(Input* input) {
    if (input == input_) return;
    if (input_ != nullptr) input_->setFilter(nullptr);
    input_ = input;
    if (input_ == nullptr) return;
    input_->setFilter([this](const Input::Event& e) {
        // Once the panel has been open it hears everything, so it knows where the pointer is and
        // which buttons are held when it opens again; it keeps events only while open.
        if (!inspectorOpen_ && !imgui_) return false;
        const bool kept = imgui().hear(e, size());
        return inspectorOpen_ && kept && !(e.kind == Input::EventKind::Key && e.name == "F1");
    });
}

GlRenderer& Display::renderer() {
    if (!renderer_) renderer_.reset(new GlRenderer());
    return *renderer_;
}

ImGuiLayer& Display::imgui() {
    if (!imgui_) imgui_.reset(new ImGuiLayer());
    return *imgui_;
}

void Display::swap() {
    if (!showLast_) {
        if (keepLastFrame_) copyFrame();
        sdl().GL_SwapWindow(window_);
    }
    showLast_ = false;
    const auto swapped = std::chrono::steady_clock::now();
    lastFrameSeconds_ = std::chrono::duration<double>(swapped - lastSwapEnd_).count();
    const int rate = !idle_ ? frameCap_ : frameCap_ > 0 ? std::min(idleRate_, frameCap_) : idleRate_;
    if (rate > 0) {
        const unsigned long long frameMs = 1000ull / static_cast<unsigned long long>(rate);
        const unsigned long long spent = sdl().GetTicks64() - lastSwapTicks_;
        // An idle frame waits for the player: an event ends the wait at once (and stays queued).
        if (spent < frameMs && idle_)
            sdl().WaitEventTimeout(nullptr, static_cast<int>(frameMs - spent));
        else if (spent < frameMs)
            sdl().Delay(static_cast<Uint32>(frameMs - spent));
    }
    lastSwapTicks_ = sdl().GetTicks64();
    lastSwapEnd_ = std::chrono::steady_clock::now();
}

void Display::setFrameCap(int framesPerSecond) {
    frameCap_ = framesPerSecond > 0 ? framesPerSecond : (vsyncMissing_ ? 60 : 0);
}

double Display::frameBudget() const {
    if (frameCap_ > 0) return 1.0 / frameCap_;
    return vsync_ ? 1.0 / 60.0 : 0.0;
}

void Display::setViewScale(float scale) {
    viewScale_ = std::isfinite(scale) ? std::clamp(scale, 0.5f, 1.0f) : 1.0f;
}

glm::ivec2 Display::viewSize() const {
    const glm::ivec2 full = size();
    if (viewScale_ >= 1.0f) return full;
    return glm::max(glm::ivec2(glm::round(glm::vec2(full) * viewScale_)), glm::ivec2(1));
}

ScreenInsets Display::safeInsets() const {
    const SdlLibrary& s = sdl();
    const char* driver = s.GetCurrentVideoDriver();
    if (!driver || std::string(driver) == "offscreen" || std::string(driver) == "dummy") return {};
    if ((s.GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) return {};
    SDL_Rect usable;
    const int index = s.GetWindowDisplayIndex(window_);
    if (index < 0 || s.GetDisplayUsableBounds(index, &usable) != 0) return {};
    int x = 0, y = 0, w = 0, h = 0;
    s.GetWindowPosition(window_, &x, &y);
    s.GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return {};
    // Window coordinates to drawable pixels (a high-density screen has more of the latter).
    const glm::vec2 perPoint = glm::vec2(size()) / glm::vec2(w, h);
    const auto px = [](int points, float scale) {
        return std::max(0, static_cast<int>(points * scale + 0.5f));
    };
    return {px(usable.x - x, perPoint.x), px(usable.y - y, perPoint.y),
            px(x + w - (usable.x + usable.w), perPoint.x), px(y + h - (usable.y + usable.h), perPoint.y)};
}

glm::ivec2 Display::size() const {
    int w = 0, h = 0;
    sdl().GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Display::copyFrame() {
    lastFrameSize_ = size();
    lastFrame_.resize(static_cast<std::size_t>(lastFrameSize_.x) * lastFrameSize_.y * 4);
    GlRenderer::readScreen(lastFrameSize_, lastFrame_.data());
}

bool Display::screenshot(const std::string& pngPath, std::string* error) {
    if (!keepLastFrame_ || lastFrame_.empty()) copyFrame();
    const int w = lastFrameSize_.x, h = lastFrameSize_.y;
    if (w <= 0 || h <= 0) {
        if (error != nullptr) *error = "no frame to write";
        return false;
    }
    // GL rows run bottom-up; PNG rows top-down. Alpha is forced opaque so the image looks like the screen.
    std::vector<unsigned char> flipped(lastFrame_.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        std::copy_n(lastFrame_.data() + (h - 1 - y) * row, row, flipped.data() + y * row);
    }
    for (std::size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    // Encoded in memory and written by one checked writer: the library's own file writing does not
    // look at what the disk says, and a full disk left a 0-byte picture behind.
    std::string png;
    const auto append = [](void* into, void* bytes, int size) {
        static_cast<std::string*>(into)->append(static_cast<const char*>(bytes),
                                                static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, w, h, 4, flipped.data(), static_cast<int>(row)) == 0) {
        if (error != nullptr) *error = "cannot encode the picture for " + pngPath;
        return false;
    }
    if (auto why = writeWholeFile(pngPath, png)) {
        if (error != nullptr) *error = *why;
        return false;
    }
    return true;
}

} // namespace engine
