#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/render/Texture.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Reflect.h"

namespace engine {

// What a mesh renderer paints with (asset type "Material"). One material may be shared by many
// renderers; a renderer's material() copy is its own, so recolouring it leaves the others alone.
//
// The colour tints the optional surface texture. Texture coordinates come from the mesh's own
// space times the object's scale (box mapping: each face takes the two axes it spans), so a wall
// ten units long repeats its tiles ten times at tileSize 1 instead of stretching one.
struct Material : Asset {
    GRIP_RECORD(Material)

    Color colour{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<Texture> texture;
    float tileSize = 1.0f;                  // world units that one repeat of the texture covers
    Color emission{0.0f, 0.0f, 0.0f, 1.0f}; // light of its own (a lamp's bulb), added unlit
    float specular = 0.1f;                  // 0 matt .. 1 polished
    // What the surface is made of, for what walking on it sounds like ("concrete", "metal",
    // "wood", "glass", "tile"); empty counts as concrete.
    std::string surface;
};

} // namespace engine
