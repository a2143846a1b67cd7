#pragma once

#include <memory>

#include "platform/ads/LocalAdService.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Context.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"

// The services a scene finds when the game runs headless, with the log kept quiet and the stored
// settings in memory: one fresh set for each input a fuzz target tries.
struct FuzzGame {
    engine::Log log;
    engine::Settings settings{log};
    engine::Context context{log, settings};
    engine::Input* input = context.set(std::make_unique<engine::Input>());
    engine::AdService* ads = context.set<engine::AdService>(
        std::unique_ptr<engine::AdService>(engine::LocalAdService::create(context)));
    // Last in, so the scene leaves first, while the services it uses are still there.
    engine::SceneManager* scenes = context.set(std::make_unique<engine::SceneManager>(context));

    static constexpr double kFrame = 1.0 / 60.0;
};
