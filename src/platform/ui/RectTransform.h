#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace engine {

// Where a UI element sits inside its parent's rectangle, in canvas units. The anchors pick a point
// (or a stretch) of the parent's rectangle, anchoredPosition places the element's pivot relative to
// it, and sizeDelta adds to the stretch. Scale comes from the object's transform.
//
// The layout writes the result into the transform's local position (relative to the parent's pivot),
// so screen positions are the transforms' world positions: pixels, origin bottom-left, y up. A tween
// or a script that moves the transform moves the element too; the next layout reads the move back into
// anchoredPosition.
class RectTransform : public Component {
    GRIP_COMPONENT(RectTransform)
public:
    struct ScreenRect {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 centre() const { return (min + max) * 0.5f; }
        // A rectangle shrunk to nothing (a closed panel at scale 0) contains no point at all.
        bool contains(glm::vec2 p) const {
            return max.x > min.x && max.y > min.y && p.x >= min.x && p.x <= max.x && p.y >= min.y &&
                   p.y <= max.y;
        }
    };

    glm::vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(glm::vec2 v);
    glm::vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(glm::vec2 v);
    glm::vec2 pivot() const { return pivot_; }
    void setPivot(glm::vec2 v);
    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 v);
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(glm::vec2 v);

    // The size in canvas units as of the last layout.
    glm::vec2 size() const { return size_; }
    // The rectangle on screen, from the transform as it stands now.
    ScreenRect screenRect() const;

    // Lays this element out in a parent rectangle of the given size and pivot.
    void layout(glm::vec2 parentSize, glm::vec2 parentPivot);
    // The canvas's own rectangle: the whole screen in canvas units.
    void layoutAsCanvas(glm::vec2 size);

private:
    void changed();

    glm::vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f}, anchoredPosition_{0.0f}, sizeDelta_{100.0f};
    glm::vec2 size_{100.0f};
    glm::vec2 anchorReference_{0.0f};
    glm::vec2 lastWritten_{0.0f};
    bool laidOut_ = false;
};

} // namespace engine
