#pragma once

#include <vector>

#include "platform/scene/Component.h"

// Hides a list of objects whenever it is enabled and on request, and shows them on request.
class EventObjectDisabler : public engine::Component {
    GRIP_COMPONENT(EventObjectDisabler)

    engine::EventHook OnDisables;
    std::vector<engine::Ref<engine::Object>> objs;

    void DisableObjects();
    void EnableObjects();

protected:
    void onEnable() override { DisableObjects(); }
};
