/*
 * Keeps the control points in the object's local space and answers queries through world_, a
 * SplinePath built in world space on demand. setPoint and setPoints only store the points and
 * raise revision_; the rebuild waits for the next query that goes through worldPath(). Evaluation,
 * length and travel all read that one cached path.
 */
#include "platform/spline/Spline.h"

#include <glm/geometric.hpp>

#include "platform/core/Log.h"

namespace engine {

GRIP_REGISTER(Spline) {
    b.field("points", &Spline::points_);
}

// Only the position is transformed. Size and colour pass through, so scaling the object does not
// thicken the spline.
SplinePoint Spline::toWorld(const SplinePoint& local, const glm::mat4& m) const {
    SplinePoint p = local;
    p.position = glm::vec3(m * glm::vec4(local.position, 1.0f));
    return p;
}

SplinePoint Spline::toLocal(const SplinePoint& world) const {
    SplinePoint p = world;
    p.position = transform().inverseTransformPoint(world.position);
    return p;
}

std::vector<SplinePoint> Spline::points(bool worldSpace) const {
    if (!worldSpace) return points_;
    return worldPath().points();
}

SplinePoint Spline::point(int index, bool worldSpace) const {
    if (index < 0 || index >= pointCount()) return SplinePoint{};
    return worldSpace ? worldPath().points()[index] : points_[index];
}

void Spline::setPoint(int index, const SplinePoint& point, bool worldSpace) {
    // An index equal to the count passes: with three points, 0 to 2 replace, 3 appends and 4 is
    // refused.
    if (index < 0 || index > pointCount()) {
        log().error("Spline on " + object().path() + ": no point " + std::to_string(index) +
                    " to set (it has " + std::to_string(pointCount()) + ")");
        return;
    }
    SplinePoint local = worldSpace ? toLocal(point) : point;
    if (index == pointCount())
        points_.push_back(local);
    else
        points_[index] = local;
    ++revision_;
}

void Spline::setPoints(std::vector<SplinePoint> points, bool worldSpace) {
    if (worldSpace)
        for (auto& p : points)
            p = toLocal(p);
    points_ = std::move(points);
    ++revision_;
}

const SplinePath& Spline::worldPath() const {
    glm::mat4 m = transform().localToWorldMatrix();
    // builtRevision_ starts at ~0u and revision_ at 0, so the first call builds. The returned
    // reference is to the cache, whose contents a later call may replace.
    if (builtRevision_ != revision_ || m != builtFor_) {
        std::vector<SplinePoint> world;
        world.reserve(points_.size());
        for (const auto& p : points_)
            world.push_back(toWorld(p, m));
        world_ = SplinePath(std::move(world));
        builtFor_ = m;
        builtRevision_ = revision_;
    }
    return world_;
}

SplineSample Spline::evaluate(double percent) const {
    const SplinePath& path = worldPath();
    SplineSample s;
    s.percent = std::clamp(percent, 0.0, 1.0);
    s.position = path.position(s.percent);
    glm::vec3 t = path.tangent(s.percent);
    // Normalizing a near-zero tangent would divide by almost nothing, so direction keeps its zero
    // default.
    if (glm::dot(t, t) > 1e-12f) s.direction = glm::normalize(t);
    s.size = path.size(s.percent);
    s.colour = path.colour(s.percent);
    return s;
}

// With five points, index 1 gives 0.25.
double Spline::pointPercent(int index) const {
    return pointCount() < 2 ? 0.0 : static_cast<double>(index) / (pointCount() - 1);
}

} // namespace engine
