#pragma once

#include <vector>

#include "platform/spline/SplinePoint.h"

namespace engine {

// A Catmull-Rom curve through a list of points. Percent 0 is the first point and 1 the last; the
// segments between neighbouring points get equal shares of the percent range, so a point's own
// percent is index / (count - 1). The end segments use mirrored phantom points, which keeps a
// two-point spline a straight line travelled at constant speed.
class SplinePath {
public:
    SplinePath() = default;
    explicit SplinePath(std::vector<SplinePoint> points);

    const std::vector<SplinePoint>& points() const { return points_; }
    int segmentCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }

    glm::vec3 position(double percent) const;
    // The derivative with respect to percent; its length is the speed in units per whole percent.
    glm::vec3 tangent(double percent) const;
    float size(double percent) const;
    Color colour(double percent) const;

    double length() const { return arc_.empty() ? 0.0 : arc_.back(); }
    // Curve length from one percent to another (negative when to < from).
    double length(double fromPercent, double toPercent) const;
    // The percent reached by travelling a distance along the curve from a percent (a negative
    // distance travels toward the beginning); stops at 0 and 1.
    double travel(double fromPercent, double distance) const;

private:
    struct Local {
        int segment;
        double t;
    };
    Local locate(double percent) const;
    glm::vec3 control(int index) const;
    double arcAt(double percent) const;
    double speed(double percent) const;

    std::vector<SplinePoint> points_;
    // Cumulative arc length at evenly spaced percents, kSamples per segment.
    std::vector<double> arc_;
    static constexpr int kSamples = 32;
};

} // namespace engine
