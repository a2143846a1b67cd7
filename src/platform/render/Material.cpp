/*
 * Binds the names used in material data to the members that hold the paint settings and the
 * surface kind.
 */
#include "platform/render/Material.h"

#include <algorithm>

namespace engine {

GRIP_REGISTER_RECORD(Material) {
    b.field("colour", &Material::colour);
    b.field("texture", &Material::texture);
    b.field("tileSize", &Material::tileSize);
    b.field("emission", &Material::emission);
    b.field("specular", &Material::specular);
    b.field("surface", &Material::surface);
}

} // namespace engine
