#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace engine {

// A line through a list of points, drawn as a flat ribbon that faces the camera. With
// useWorldSpace off, the points are in the object's local space and move with it.
class LineRenderer : public Component {
    GRIP_COMPONENT(LineRenderer)

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Keeps the existing points; new points start at the origin.
    void setPositionCount(int count);
    // Out-of-range indices are ignored (writes) or read as the origin (reads), never a crash.
    void setPosition(int index, glm::vec3 position);
    glm::vec3 position(int index) const;
    const std::vector<glm::vec3>& positions() const { return positions_; }
    void setPositions(std::vector<glm::vec3> positions) { positions_ = std::move(positions); }

    bool useWorldSpace() const { return useWorldSpace_; }
    float width() const { return width_; }
    void setWidth(float width) { width_ = width; }
    Color colour() const { return colour_; }
    void setColour(Color colour) { colour_ = colour; }

    // The points where they are drawn, in world space.
    std::vector<glm::vec3> worldPositions() const;

protected:
    // Joins the render system's list while enabled, so drawing finds it without a walk of the scene.
    void onEnable() override;
    void onDisable() override;

private:
    std::vector<glm::vec3> positions_;
    bool useWorldSpace_ = true;
    float width_ = 0.1f;
    Color colour_{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace engine
