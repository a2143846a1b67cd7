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
    LayoutPart layoutPart() const override { return LayoutPart::Rect; }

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

    // A panel that holds text grows with the player's text size: the layout zooms it, and everything
    // under it, about its anchor (its size and place from the anchor, and those of all below it,
    // times the zoom), so a corner's panel stays in its corner and panels anchored together stay
    // apart. It grows as far as zoomToFit lets it.
    bool growsWithText = false;

    // The zoom it was last laid out at: 1 unless it, or a panel it lies in, grows with the text.
    float zoom() const { return zoom_; }
    // The largest zoom from 1 up to textScale at which it (as its transform scales it) keeps inside a
    // parent rectangle of this size and pivot, and, where it stretches across the parent on an axis
    // (a screen or a pop-up's shade, whose content is what grows), at which its direct children
    // keep inside too and apart from one another. Grown, an edge keeps 20 units from the parent's
    // (or as near as it was). What already lies outside, or over another, at
    // its own size (a panel waiting off screen to slide in) is no limit.
    float zoomToFit(glm::vec2 parentSize, glm::vec2 parentPivot, float textScale) const;

    // Lays this element out in a parent rectangle of the given size and pivot, zoomed so.
    void layout(glm::vec2 parentSize, glm::vec2 parentPivot, float zoom = 1.0f);
    // Lays it out as the UI's layout does, handed the zoom of the panel it lies in: one that grows
    // with the text, in no panel that grows, is zoomed as far as it has room (zoomToFit), and in one
    // that grows, by that panel's zoom as far as it has room itself. What it
    // was handed is kept, so it can be laid out again alone. Returns the zoom it was laid out at,
    // which what lies in it is handed.
    float layoutIn(glm::vec2 parentSize, glm::vec2 parentPivot, float zoom, float textScale);
    bool laidOut() const { return laidOut_; }
    glm::vec2 givenSize() const { return givenSize_; }
    glm::vec2 givenPivot() const { return givenPivot_; }
    float givenZoom() const { return givenZoom_; }
    // The canvas's own rectangle: the whole screen in canvas units.
    void layoutAsCanvas(glm::vec2 size);

private:
    void changed();
    // Its rectangle at a zoom, in the parent's frame (relative to the parent's pivot), scaled by
    // its transform about its pivot.
    ScreenRect boxAt(glm::vec2 parentSize, glm::vec2 parentPivot, float zoom) const;
    bool keepsInside(glm::vec2 parentSize, glm::vec2 parentPivot, float zoom) const;

    glm::vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f}, anchoredPosition_{0.0f}, sizeDelta_{100.0f};
    glm::vec2 size_{100.0f};
    glm::vec2 anchorReference_{0.0f};
    glm::vec2 lastWritten_{0.0f};
    float zoom_ = 1.0f;
    bool laidOut_ = false;
    glm::vec2 givenSize_{0.0f}, givenPivot_{0.5f};
    float givenZoom_ = 1.0f;
};

} // namespace engine
