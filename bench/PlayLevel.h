#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/scene/Context.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"

// The shipped play level at a chapter, with the services its frames use, for the benchmarks that
// draw it on an open display.
struct PlayLevel {
    engine::Log log;
    engine::Settings settings{log};
    engine::Context context{log, settings};
    engine::Input* input = nullptr;
    engine::SceneManager* scenes = nullptr;

    // False when the level does not load.
    bool load(int chapter, glm::ivec2 screen) {
        settings.setInt("chapter", chapter);
        context.setHasDisplay(true);
        input = context.set(std::make_unique<engine::Input>());
        input->setScreenSize(screen);
        scenes = context.set(std::make_unique<engine::SceneManager>(context));
        engine::LoadIssues issues;
        return scenes->loadNow("MC_maps", issues);
    }
    // One frame of a 60th of a second, drawn.
    void frame() {
        input->beginFrame();
        scenes->frame(1.0 / 60.0, true);
    }
};

// A window of the given size drawn by the offscreen driver, without vsync, kept to `frameCap`
// frames a second (0: none, so no frame waits for a 60th of a second); skips the benchmark when the
// machine has no GL context to give, or gives another size or cap than asked for.
inline std::unique_ptr<engine::Display> openOffscreen(benchmark::State& state, glm::ivec2 size = {1280, 720},
                                                      int frameCap = 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::DisplayOptions options;
    options.width = size.x;
    options.height = size.y;
    options.vsync = false;
    options.frameCap = frameCap;
    std::string error;
    auto display = engine::Display::open(options, &error);
    if (!display) {
        state.SkipWithError(("no offscreen GL context: " + error).c_str());
    } else if (display->frameCap() != frameCap || display->size() != size) {
        state.SkipWithError("the window is capped or not of the size asked for");
        display.reset();
    }
    return display;
}
