#pragma once

#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/spline/SplinePath.h"

namespace engine {

// What a spline is at one percent, in world space.
struct SplineSample {
    glm::vec3 position{0.0f};
    // Unit direction of travel toward percent 1 (zero on a spline of fewer than two points).
    glm::vec3 direction{0.0f};
    float size = 1.0f;
    Color colour{1.0f};
    double percent = 0.0;
};

// A Catmull-Rom spline through control points. The scene writes the points relative to the
// spline's object, so a rope moves with what carries it; code reads and writes them in world
// space by default. The curve itself is SplinePath's.
class Spline : public Component {
    GRIP_COMPONENT(Spline)

    int pointCount() const { return static_cast<int>(points_.size()); }
    std::vector<SplinePoint> points(bool worldSpace = true) const;
    SplinePoint point(int index, bool worldSpace = true) const;
    // Index pointCount() appends a point; a larger index is refused with a log line.
    void setPoint(int index, const SplinePoint& point, bool worldSpace = true);
    void setPoints(std::vector<SplinePoint> points, bool worldSpace = true);

    SplineSample evaluate(double percent) const;
    glm::vec3 evaluatePosition(double percent) const { return worldPath().position(percent); }
    double calculateLength(double fromPercent = 0.0, double toPercent = 1.0) const {
        return worldPath().length(fromPercent, toPercent);
    }
    // The percent a distance along the curve from a percent (negative toward the beginning).
    double travel(double fromPercent, double distance) const {
        return worldPath().travel(fromPercent, distance);
    }
    // A control point's own percent on the curve.
    double pointPercent(int index) const;

    // The curve in world space, rebuilt when the points or the object's placement change.
    const SplinePath& worldPath() const;
    // Counts changes of the points, so a renderer knows when to rebuild.
    unsigned revision() const { return revision_; }

private:
    SplinePoint toWorld(const SplinePoint& local, const glm::mat4& m) const;
    SplinePoint toLocal(const SplinePoint& world) const;

    std::vector<SplinePoint> points_;
    unsigned revision_ = 0;
    mutable SplinePath world_;
    mutable glm::mat4 builtFor_{0.0f};
    mutable unsigned builtRevision_ = ~0u;
};

} // namespace engine
