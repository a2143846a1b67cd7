#pragma once

#include "platform/render/Mesh.h"

namespace engine::builtin_meshes {

// Sizes follow the usual editor primitives so scene scales mean the same thing: a unit cube, a
// sphere of diameter 1, a cylinder and a capsule 2 high and 1 across, a 10 x 10 plane facing +y and
// a unit quad in the xy plane facing -z (toward a camera that looks along +z at it).
Mesh cube();
Mesh sphere(int rings = 16, int segments = 24);
Mesh cylinder(int segments = 24);
Mesh capsule(int rings = 8, int segments = 24);
Mesh plane();
Mesh quad();

} // namespace engine::builtin_meshes
