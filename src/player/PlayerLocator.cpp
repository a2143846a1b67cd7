/*
 * Looks the player up afresh on each call and keeps no pointer; a missing player or component
 * comes back as null.
 */
#include "player/PlayerLocator.h"

#include "platform/scene/Scene.h"
#include "player/PlayerShootController.h"

namespace PlayerLocator {

engine::Object* player(const engine::Scene& scene) {
    return scene.findWithTag("Player");
}

PlayerShootController* hands(const engine::Scene& scene) {
    engine::Object* p = player(scene);
    return p ? p->getComponent<PlayerShootController>() : nullptr;
}

} // namespace PlayerLocator
