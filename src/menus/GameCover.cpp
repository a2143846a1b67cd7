/*
 * Works out the answer afresh on each call from the scene's current state and keeps nothing in
 * between.
 */
#include "menus/GameCover.h"

#include "platform/ads/AdService.h"
#include "platform/scene/Scene.h"

bool gameCovered(engine::Scene& scene, const std::vector<engine::Ref<engine::CanvasGroup>>& panels) {
    if (scene.paused()) return true;
    if (const engine::AdService* ads = scene.context().get<engine::AdService>(); ads && ads->isShowing())
        return true;
    // Unset references are skipped, and a panel at alpha 0.01, barely fading in, already counts.
    for (const auto& ref : panels)
        if (const engine::CanvasGroup* panel = ref.get(); panel && panel->alpha() > 0.0f) return true;
    return false;
}
