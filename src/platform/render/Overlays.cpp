/*
 * Forwards to the scene's RenderSystem, which holds the list; without one, adding and removing do
 * nothing.
 */
#include "platform/render/Overlays.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/Scene.h"

namespace engine {

void Overlays::add(Scene& scene, Overlay* overlay) {
    // Null or an overlay already listed is ignored there.
    if (auto* render = scene.system<RenderSystem>()) render->addOverlay(overlay);
}

void Overlays::remove(Scene& scene, Overlay* overlay) {
    if (auto* render = scene.system<RenderSystem>()) render->removeOverlay(overlay);
}

std::vector<Overlay*> Overlays::inDrawOrder(Scene& scene) {
    auto* render = scene.system<RenderSystem>();
    // A sorted copy: orders added as 1000, 0 come back 0, 1000.
    return render ? render->overlaysInDrawOrder() : std::vector<Overlay*>{};
}

} // namespace engine
