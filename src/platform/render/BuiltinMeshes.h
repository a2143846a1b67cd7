#pragma once

#include "platform/render/Mesh.h"

namespace engine::builtin_meshes {

// Sizes follow the usual editor primitives so scene scales mean the same thing: a unit cube, a
// sphere of diameter 1, a cylinder and a capsule 2 high and 1 across, a 10 x 10 plane facing +y and
// a unit quad in the xy plane facing -z (toward a camera that looks along +z at it). Tessellation
// is kept low: a level holds hundreds of these and phones shade every vertex.
Mesh cube();
Mesh sphere(int rings = 8, int segments = 12);
Mesh cylinder(int segments = 12);
Mesh capsule(int rings = 3, int segments = 12);
Mesh plane();
Mesh quad();

} // namespace engine::builtin_meshes
