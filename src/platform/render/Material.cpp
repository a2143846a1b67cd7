#include "platform/render/Material.h"

namespace engine {

GRIP_REGISTER_RECORD(Material) {
    b.field("colour", &Material::colour);
}

} // namespace engine
