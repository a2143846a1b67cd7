#pragma once

#include <glm/vec4.hpp>

namespace engine {
// Red, green, blue, alpha, each 0..1.
using Color = glm::vec4;
} // namespace engine
