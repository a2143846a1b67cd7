#pragma once

#include <vector>

#include "platform/scene/Ref.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {
class Scene;
}

// Whether the game is out of sight: paused, behind an advertisement, or under one of these panels
// while it shows (the end panels, the settings). What is drawn over the play (the reticle, the goal
// marker) hides then.
bool gameCovered(engine::Scene& scene, const std::vector<engine::Ref<engine::CanvasGroup>>& panels);
