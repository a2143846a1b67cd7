/*
 * Evaluates the curve by percent and converts between percent and distance. The constructor
 * integrates the speed once into arc_, a table of cumulative lengths; arcAt reads it forward and
 * travel searches it backward. Position, tangent, size and colour do not need the table: they use
 * locate to find the segment and the place within it. The points do not change after construction,
 * so the table stays valid.
 */
#include "platform/spline/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

SplinePath::SplinePath(std::vector<SplinePoint> points) : points_(std::move(points)) {
    int n = segmentCount();
    // With fewer than two points arc_ stays empty, which the length functions take as zero length.
    if (n == 0) return;
    int samples = n * kSamples;
    // One entry more than there are intervals: three points make 64 intervals and 65 entries.
    // Entry i therefore belongs to percent i / (size - 1), which arcAt and travel rely on.
    arc_.resize(samples + 1, 0.0);
    // Five-point Gauss-Legendre on each sample interval: exact for straight pieces, and well
    // below a millimetre off on the rope-sized curves the levels use.
    static const double nodes[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                                    0.9061798459386640};
    static const double weights[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                                      0.4786286704993665, 0.2369268850561891};
    for (int i = 0; i < samples; ++i) {
        double a = double(i) / samples, b = double(i + 1) / samples;
        double half = (b - a) / 2, mid = (a + b) / 2, sum = 0.0;
        // The nodes are for the range -1 to 1, so they are scaled by half around mid, and the sum
        // is scaled by half as well. No interval crosses a control point, where the curve changes
        // polynomial.
        for (int k = 0; k < 5; ++k)
            sum += weights[k] * speed(mid + half * nodes[k]);
        arc_[i + 1] = arc_[i] + sum * half;
    }
}

// Needs at least one segment. Percent 1 belongs to the end of the last segment, not to one past
// it: with four segments u is 4, and the result is segment 3 with t = 1.
SplinePath::Local SplinePath::locate(double percent) const {
    int n = segmentCount();
    double u = std::clamp(percent, 0.0, 1.0) * n;
    int segment = std::min(static_cast<int>(std::floor(u)), n - 1);
    return {segment, u - segment};
}

// Needs two points. For points at 0 and 10 the phantoms lie at -10 and 20, which cancels the
// squared and cubic terms in position() and leaves 10 * t.
glm::vec3 SplinePath::control(int index) const {
    int last = static_cast<int>(points_.size()) - 1;
    if (index < 0) return 2.0f * points_[0].position - points_[1].position;
    if (index > last) return 2.0f * points_[last].position - points_[last - 1].position;
    return points_[index].position;
}

glm::vec3 SplinePath::position(double percent) const {
    if (points_.empty()) return glm::vec3(0.0f);
    if (points_.size() == 1) return points_[0].position;
    auto [i, td] = locate(percent);
    float t = static_cast<float>(td), t2 = t * t, t3 = t2 * t;
    glm::vec3 p0 = control(i - 1), p1 = control(i), p2 = control(i + 1), p3 = control(i + 2);
    // Gives exactly p1 at t = 0 and p2 at t = 1 but for rounding, so the curve passes through its
    // control points.
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

glm::vec3 SplinePath::tangent(double percent) const {
    if (points_.size() < 2) return glm::vec3(0.0f);
    auto [i, td] = locate(percent);
    float t = static_cast<float>(td), t2 = t * t;
    glm::vec3 p0 = control(i - 1), p1 = control(i), p2 = control(i + 1), p3 = control(i + 2);
    glm::vec3 perT = 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                             3.0f * (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t2);
    // One segment covers only 1 / segmentCount() of the percent range, so the derivative by t
    // grows by that count.
    return perT * static_cast<float>(segmentCount());
}

double SplinePath::speed(double percent) const {
    return glm::length(glm::dvec3(tangent(percent)));
}

float SplinePath::size(double percent) const {
    if (points_.empty()) return 1.0f;
    if (points_.size() == 1) return points_[0].size;
    auto [i, t] = locate(percent);
    // Size and colour are blended linearly, so unlike the position they cannot overshoot the two
    // neighbouring points.
    return points_[i].size + (points_[i + 1].size - points_[i].size) * static_cast<float>(t);
}

Color SplinePath::colour(double percent) const {
    if (points_.empty()) return Color(1.0f);
    if (points_.size() == 1) return points_[0].colour;
    auto [i, t] = locate(percent);
    return points_[i].colour + (points_[i + 1].colour - points_[i].colour) * static_cast<float>(t);
}

double SplinePath::arcAt(double percent) const {
    if (arc_.empty()) return 0.0;
    double u = std::clamp(percent, 0.0, 1.0) * (arc_.size() - 1);
    // The limit keeps entry i + 1 inside the table at percent 1.
    std::size_t i = std::min(static_cast<std::size_t>(u), arc_.size() - 2);
    return arc_[i] + (arc_[i + 1] - arc_[i]) * (u - i);
}

double SplinePath::length(double fromPercent, double toPercent) const {
    return arcAt(toPercent) - arcAt(fromPercent);
}

double SplinePath::travel(double fromPercent, double distance) const {
    if (arc_.empty() || length() <= 0.0) return std::clamp(fromPercent, 0.0, 1.0);
    // Clamping the target to the curve is what makes travel stop at the ends.
    double target = std::clamp(arcAt(fromPercent) + distance, 0.0, length());
    // Finds the first entry not below the target, then interpolates within the interval before it.
    // On a straight two-point spline 32 long the entries are 0, 1, 2 and so on; 8.5 from the
    // beginning finds entry 9, so i = 8, f = 0.5 and the percent is 8.5 / 32, about 0.266.
    auto it = std::lower_bound(arc_.begin(), arc_.end(), target);
    if (it == arc_.begin()) return 0.0;
    if (it == arc_.end()) return 1.0;
    std::size_t i = static_cast<std::size_t>(it - arc_.begin()) - 1;
    double span = arc_[i + 1] - arc_[i];
    double f = span > 0.0 ? (target - arc_[i]) / span : 0.0;
    return (i + f) / (arc_.size() - 1);
}

} // namespace engine
