/*
 * Ties the members of a spline point to their keys in scene files.
 */
#include "platform/spline/SplinePoint.h"

namespace engine {

GRIP_REGISTER_RECORD(SplinePoint) {
    b.field("position", &SplinePoint::position);
    b.field("size", &SplinePoint::size);
    b.field("colour", &SplinePoint::colour);
}

} // namespace engine
