#pragma once

#include <glm/mat4x4.hpp>

#include "platform/render/Mesh.h"
#include "platform/spline/SplinePath.h"

namespace engine {

enum class SplineShape { Ribbon, Tube };

struct SplineMeshOptions {
    SplineShape shape = SplineShape::Tube;
    // Full width of the ribbon or diameter of the tube, times each point's size.
    float width = 0.1f;
    int sides = 6;
    int samplesPerSegment = 10;
    Color colour{1.0f};
};

// Builds the geometry of a spline from one percent to another: a flat ribbon facing up where it
// can, or a round tube. Frames are carried along the curve without twisting, so a rope that
// bends stays smooth. Positions come out in the space given by worldToLocal (the drawing
// object's own space).
class SplineMeshBuilder {
public:
    static void build(const SplinePath& path, double fromPercent, double toPercent,
                      const SplineMeshOptions& options, const glm::mat4& worldToLocal, Mesh& out);
};

} // namespace engine
