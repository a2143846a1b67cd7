/*
 * Checks the scene name before asking the SceneManager for the switch, so a bad name is logged and
 * goes no further.
 */
#include "platform/scene/SceneSwitch.h"

#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

namespace engine {

GRIP_REGISTER(SceneSwitch) {
    b.field("scene", &SceneSwitch::scene);
    b.op("Load", &SceneSwitch::Load);
}

void SceneSwitch::Load() {
    if (!SceneLoader::validSceneName(scene)) {
        log().error("SceneSwitch: \"" + scene + "\" is not a scene name");
        return;
    }
    // Without a SceneManager to ask, nothing happens.
    if (auto* scenes = SceneManager::of(Component::scene())) scenes->requestLoad(scene);
}

} // namespace engine
