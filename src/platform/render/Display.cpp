#include "platform/render/Display.h"

#include <algorithm>

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include "platform/render/GlRenderer.h"
#include "platform/render/ImGuiLayer.h"

namespace engine {

namespace {

Display*& liveDisplay() {
    static Display* display = nullptr;
    return display;
}

void setError(std::string* error, const std::string& what) {
    if (error != nullptr) *error = what + ": " + SDL_GetError();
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        setError(error, "cannot start SDL video");
        return nullptr;
    }
    // The phone build has only GL ES, so the desktop asks for exactly the same context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    int width = options.width, height = options.height;
    SDL_Rect usable;
    // An offscreen driver has no screen to fit: its window is always the size asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool realScreen = driver && std::string(driver) != "offscreen" && std::string(driver) != "dummy";
    if (options.fitScreen && realScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
        usable.h > 0 && (width > usable.w || height > usable.h)) {
        const double scale =
            std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
        width = std::max(1, static_cast<int>(width * scale));
        height = std::max(1, static_cast<int>(height * scale));
    }
    std::unique_ptr<Display> display(new Display());
    display->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (display->window_ == nullptr) {
        setError(error, "cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    display->context_ = SDL_GL_CreateContext(display->window_);
    if (display->context_ == nullptr) {
        setError(error, "cannot create an OpenGL ES 3.0 context");
        SDL_DestroyWindow(display->window_);
        display->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(display->window_, display->context_);
    const bool vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    // Without vsync (a virtual display, some drivers) a window would draw as fast as every core
    // allows: it keeps to 60 frames a second unless a cap was asked for.
    display->vsyncMissing_ = options.vsync && !vsync;
    display->setFrameCap(options.frameCap);
    display->lastSwapTicks_ = SDL_GetTicks64();
    static unsigned opened = 0;
    display->generation_ = ++opened;
    liveDisplay() = display.get();
    return display;
}

Display::~Display() {
    // ImGui and the GL programs go first, while the context is still current.
    imgui_.reset();
    renderer_.reset();
    if (liveDisplay() == this) liveDisplay() = nullptr;
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Display::pollEvent(SDL_Event& e) {
    while (SDL_PollEvent(&e) != 0) {
        const bool f1 = (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_F1;
        if (inspectorOpen_ && !f1 && imgui().handleEvent(e)) continue;
        return true;
    }
    return false;
}

GlRenderer& Display::renderer() {
    if (!renderer_) renderer_.reset(new GlRenderer());
    return *renderer_;
}

ImGuiLayer& Display::imgui() {
    if (!imgui_) imgui_.reset(new ImGuiLayer(*this));
    return *imgui_;
}

void Display::swap() {
    if (keepLastFrame_) copyFrame();
    SDL_GL_SwapWindow(window_);
    if (frameCap_ > 0) {
        const unsigned long long frameMs = 1000ull / static_cast<unsigned long long>(frameCap_);
        const unsigned long long spent = SDL_GetTicks64() - lastSwapTicks_;
        if (spent < frameMs) SDL_Delay(static_cast<Uint32>(frameMs - spent));
    }
    lastSwapTicks_ = SDL_GetTicks64();
}

void Display::setFrameCap(int framesPerSecond) {
    frameCap_ = framesPerSecond > 0 ? framesPerSecond : (vsyncMissing_ ? 60 : 0);
}

glm::ivec2 Display::size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Display::copyFrame() {
    lastFrameSize_ = size();
    lastFrame_.resize(static_cast<std::size_t>(lastFrameSize_.x) * lastFrameSize_.y * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, lastFrameSize_.x, lastFrameSize_.y, GL_RGBA, GL_UNSIGNED_BYTE, lastFrame_.data());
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
    if (stbi_write_png(pngPath.c_str(), w, h, 4, flipped.data(), static_cast<int>(row)) == 0) {
        if (error != nullptr) *error = "cannot write " + pngPath;
        return false;
    }
    return true;
}

} // namespace engine
