/*
 * Keeps each transform's local values and works out its world values from the parent chain on
 * demand. The world setters convert to local values and end in the local setters, which return
 * early when nothing differs and otherwise run changed(). That marks the kept world values stale
 * down the tree, and the next reader refills them through updateWorld(). A root's position,
 * rotation and scale are simply its local ones, so reading those leaves its stale flag alone.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/PortableMath.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {
// fmod keeps the sign, so -30 stays -30 and then becomes 330, while 725 becomes 5.
float wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Values a hair below 360 after rounding read as 0, the way a designer expects.
    if (d >= 359.9999f) d = 0.0f;
    return d + 0.0f; // never -0
}
} // namespace

// The rightmost factor acts first. toEuler() picks its matrix entries for exactly this product, so
// the two must change together.
glm::quat Transform::fromEuler(glm::vec3 degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::toEuler(glm::quat q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q)); // m[column][row]
    // This entry is minus the sine of the pitch. Rounding can push it just past 1, where asin has
    // no answer, hence the clamp.
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = portable::asin(sx);
    float y, z;
    // Both arguments of each atan2 below carry the cosine of the pitch as a factor, which cancels
    // out. Beyond this bound, about 89.7 degrees, they shrink toward zero and the angles would be
    // mostly rounding noise.
    if (std::abs(sx) < 0.99999f) {
        y = portable::atan2(m[2][0], m[2][2]);
        z = portable::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis, so roll is zero.
        y = portable::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {wrap360(d.x), wrap360(d.y), wrap360(d.z)};
}

// For changes to this transform's own local values. A move further up reaches it through
// worldChanged() alone and so does not mark its layout as moved.
void Transform::changed() {
    if (layoutWatched_) object_.scene().markLayoutMoved(*this);
    worldChanged();
}

void Transform::worldChanged() {
    // Told on every change: a root answers its world values without keeping them, so it may stay
    // stale while its watcher reads it again and again.
    if (watcher_) watcher_->transformChanged(*this);
    // Everything below is stale already, so the walk can stop here. Watchers further down
    // therefore hear of another move above them only after a read has refreshed this transform.
    if (worldStale_) return;
    worldStale_ = true;
    for (Transform* c : children_)
        c->worldChanged();
}

void Transform::updateWorld() const {
    // The same sums as walking the chain on every call, so kept values are exactly what a fresh
    // walk gives.
    if (parent_) {
        // The climb ends at the first fresh ancestor and refreshes each stale one on the way back,
        // so nothing fresh is left under something stale.
        if (parent_->worldStale_) parent_->updateWorld();
        world_ = parent_->world_ * localMatrix();
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        // Scales multiply axis by axis and ignore the rotation between them, so a turned child
        // under an unevenly scaled parent gets only an approximate world scale.
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        world_ = localMatrix();
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldStale_ = false;
}

void Transform::watch(Watcher& watcher) {
    watcher_ = &watcher;
    ++watches_;
}

void Transform::unwatch() {
    // The check for a positive count keeps a surplus unwatch from driving it below zero.
    if (watches_ > 0 && --watches_ == 0) watcher_ = nullptr;
}

void Transform::setLocalPosition(glm::vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    changed();
}

void Transform::setLocalRotation(glm::quat q) {
    // Normalized before the comparison, because the kept rotation is of unit length too.
    q = glm::normalize(q);
    if (q == localRotation_) return;
    localRotation_ = q;
    changed();
}

void Transform::setLocalScale(glm::vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    changed();
}

glm::vec3 Transform::localEulerAngles() const {
    return toEuler(localRotation_);
}
void Transform::setLocalEulerAngles(glm::vec3 degrees) {
    setLocalRotation(fromEuler(degrees));
}

// A point is scaled first, then turned, then moved: with scale 2, no rotation and position (10, 0,
// 0), the point (1, 0, 0) lands on (12, 0, 0).
glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    if (worldStale_) updateWorld();
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    if (worldStale_) updateWorld();
    return glm::vec3(world_[3]);
}

void Transform::setPosition(glm::vec3 world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (worldStale_) updateWorld();
    return worldRotation_;
}

void Transform::setRotation(glm::quat world) {
    // World rotation is parent times local, so the parent's inverse goes on the left: a parent yaw
    // of 30 and a wanted yaw of 90 give a local yaw of 60.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const {
    return toEuler(rotation());
}
void Transform::setEulerAngles(glm::vec3 degrees) {
    setRotation(fromEuler(degrees));
}

glm::vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    if (worldStale_) updateWorld();
    return worldScale_;
}

glm::vec3 Transform::inverseTransformDirection(glm::vec3 world) const {
    return glm::inverse(rotation()) * world;
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::lookAt(glm::vec3 worldPoint, glm::vec3 worldUp) {
    glm::vec3 f = worldPoint - position();
    // A target closer than about a millionth of a unit gives no direction, so the rotation stays
    // as it is.
    if (glm::dot(f, f) < 1e-12f) return;
    f = glm::normalize(f);
    glm::vec3 r = glm::cross(worldUp, f);
    // The cross product vanishes when the view runs along worldUp, so the z axis stands in for it.
    // If the view runs along z as well, the next line settles on x as right.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::dot(r, r) < 1e-12f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    setRotation(glm::quat_cast(m));
}

void Transform::rotate(glm::vec3 eulerDegrees, bool worldSpace) {
    glm::quat q = fromEuler(eulerDegrees);
    // A factor on the left turns about the world's axes, one on the right about the transform's
    // own.
    if (worldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation(localRotation_ * q);
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return; // never under one's own descendant
    // Read before the links change, since afterwards these would answer for the new parent.
    glm::vec3 pos = position();
    glm::quat rot = rotation();
    glm::vec3 scale = lossyScale();
    if (parent_) parent_->detachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // Needed even with keepWorld, because the setters below return early when a local value
    // happens to stay the same.
    worldChanged();
    if (keepWorld) {
        setPosition(pos);
        setRotation(rot);
        // A world scale of 2 under a parent scaled by 4 becomes a local 0.5. An axis where the
        // parent's scale is 0 cannot be divided and takes the world scale as it is.
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        setLocalScale(glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    object_.onParentChanged();
}

// Removes only the parent's side of the link; the child's parent_ is left to the caller.
void Transform::detachChild(Transform* child) {
    std::erase(children_, child);
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    // An empty path returns this transform, and empty names are skipped, so "a//b" reads as "a/b".
    // The first child with a matching name is taken without going back to try a later one of the
    // same name.
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->object_.name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

bool Transform::isChildOf(const Transform& other) const {
    // Starts at this transform itself, so it counts as a child of itself.
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

} // namespace engine
