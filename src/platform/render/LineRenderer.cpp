/*
 * Holds the points of a line with bounds-checked access, and turns them into world space on
 * request. The stored points are never transformed in place, so they stay in whichever space
 * useWorldSpace_ names. The line is on the render system's list from onEnable to onDisable.
 */
#include "platform/render/LineRenderer.h"

#include "platform/render/RenderSystem.h"

namespace engine {

GRIP_REGISTER(LineRenderer) {
    b.field("positions", &LineRenderer::positions_);
    b.field("useWorldSpace", &LineRenderer::useWorldSpace_);
    b.field("width", &LineRenderer::width_);
    b.field("colour", &LineRenderer::colour_);
}

void LineRenderer::setPositionCount(int count) {
    // A negative count becomes 0 before the cast, since -1 as a size_t would ask for a huge array.
    // Going from 5 points to 3 drops the last two.
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)), glm::vec3(0.0f));
}

void LineRenderer::setPosition(int index, glm::vec3 position) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::position(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
    return positions_[static_cast<std::size_t>(index)];
}

std::vector<glm::vec3> LineRenderer::worldPositions() const {
    if (useWorldSpace_) return positions_;
    // The matrix is taken afresh on each call, so the result follows the object as it moves.
    const glm::mat4 toWorld = transform().localToWorldMatrix();
    std::vector<glm::vec3> world;
    world.reserve(positions_.size());
    for (const glm::vec3& p : positions_)
        world.push_back(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
    return world;
}

void LineRenderer::onEnable() {
    RenderSystem::enrol(*this, true);
}

void LineRenderer::onDisable() {
    RenderSystem::enrol(*this, false);
}

} // namespace engine
