#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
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
