#include "platform/render/Light.h"

namespace engine {

GRIP_REGISTER(Light) {
    b.field("colour", &Light::colour_);
    b.field("intensity", &Light::intensity_);
}

} // namespace engine
