#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace engine {

// A building block for menus and tests: Load() switches to the scene named in `scene` at the
// end of the frame. Bind it to a button's onClick.
class SceneSwitch : public Component {
    GRIP_COMPONENT(SceneSwitch)

    std::string scene;
    void Load();
};

} // namespace engine
