#pragma once

#include "platform/core/Color.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Reflect.h"

namespace engine {

// What a mesh renderer paints with (asset type "Material"). One material may be shared by many
// renderers; a renderer's material() copy is its own, so recolouring it leaves the others alone.
struct Material : Asset {
    GRIP_RECORD(Material)

    Color colour{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace engine
