#pragma once

#include <string>

#include "platform/scene/Component.h"

// Loads the scene named in loadLevel, showing an interstitial on the way through the game's ad
// adapter. The load does not wait for the advertisement: the service covers the new scene with
// it. Bound to menu and panel buttons.
class LoadLevel : public engine::Component {
    GRIP_COMPONENT(LoadLevel)

    std::string loadLevel;

    void _LoadLevel();

protected:
    void onCreate() override;
};
