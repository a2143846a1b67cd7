#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <limits>

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace engine {

GRIP_REGISTER(RectTransform) {
    b.property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin);
    b.property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax);
    b.property("pivot", &RectTransform::pivot, &RectTransform::setPivot);
    b.property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
    b.property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
    b.field("growsWithText", &RectTransform::growsWithText);
}

void RectTransform::changed() {
    if (attached()) scene().markLayoutMoved(transform());
}

void RectTransform::setAnchorMin(glm::vec2 v) {
    if (v == anchorMin_) return;
    anchorMin_ = v;
    changed();
}

void RectTransform::setAnchorMax(glm::vec2 v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    changed();
}

void RectTransform::setPivot(glm::vec2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    changed();
}

void RectTransform::setSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    changed();
}

glm::vec2 RectTransform::anchoredPosition() const {
    // Between layouts the transform may have been moved; report where the element is now.
    if (!laidOut_) return anchoredPosition_;
    return (glm::vec2(transform().localPosition()) - anchorReference_) / zoom_;
}

void RectTransform::setAnchoredPosition(glm::vec2 v) {
    // Controls that hold their place write it every frame; that is no change to lay out.
    if (laidOut_ && v == anchoredPosition()) return;
    anchoredPosition_ = v;
    if (!laidOut_) {
        changed();
        return;
    }
    // Laid out, the element is moved where a layout would put it: its size, and where everything
    // under it stands in it, stay as they are, so a layout that was not due is not made due (the
    // goal's arrow follows the view every frame).
    const bool due = !attached() || scene().layoutDirty();
    const glm::vec3 p = transform().localPosition();
    lastWritten_ = anchorReference_ + v * zoom_;
    changed();
    transform().setLocalPosition({lastWritten_, p.z});
    if (!due) scene().layoutDone();
}

float RectTransform::layoutIn(glm::vec2 parentSize, glm::vec2 parentPivot, float zoom, float textScale) {
    givenSize_ = parentSize;
    givenPivot_ = parentPivot;
    givenZoom_ = zoom;
    // A panel inside one that grows grows with it, by the same zoom, as far as it has room itself
    // (a page opened over a paged panel may hold more than one of its pages).
    if (growsWithText)
        zoom = zoom == 1.0f ? zoomToFit(parentSize, parentPivot, textScale)
                            : std::min(zoom, zoomToFit(parentSize, parentPivot, zoom));
    layout(parentSize, parentPivot, zoom);
    return zoom;
}

void RectTransform::layout(glm::vec2 parentSize, glm::vec2 parentPivot, float zoom) {
    const glm::vec3 local = transform().localPosition();
    if (laidOut_ && glm::vec2(local) != lastWritten_)
        anchoredPosition_ = (glm::vec2(local) - anchorReference_) / zoom_;

    const glm::vec2 parentMin = -parentSize * parentPivot;
    const glm::vec2 lo = parentMin + anchorMin_ * parentSize;
    const glm::vec2 hi = parentMin + anchorMax_ * parentSize;
    zoom_ = zoom;
    size_ = (hi - lo) + sizeDelta_ * zoom;
    anchorReference_ = lo + (hi - lo) * pivot_;
    lastWritten_ = anchorReference_ + anchoredPosition_ * zoom;
    transform().setLocalPosition({lastWritten_, local.z});
    transform().watchForLayout();
    laidOut_ = true;
}

RectTransform::ScreenRect RectTransform::boxAt(glm::vec2 parentSize, glm::vec2 parentPivot,
                                               float zoom) const {
    const glm::vec2 parentMin = -parentSize * parentPivot;
    const glm::vec2 lo = parentMin + anchorMin_ * parentSize;
    const glm::vec2 hi = parentMin + anchorMax_ * parentSize;
    const glm::vec2 size = ((hi - lo) + sizeDelta_ * zoom) * glm::vec2(transform().localScale());
    const glm::vec2 at = lo + (hi - lo) * pivot_ + anchoredPosition() * zoom;
    return {at - size * pivot_, at + size * (glm::vec2(1.0f) - pivot_)};
}

namespace {

// How far inside the area an edge of the rectangle is (negative: outside).
float inset(const RectTransform::ScreenRect& r, const RectTransform::ScreenRect& area, int edge) {
    switch (edge) {
    case 0:
        return r.min.x - area.min.x;
    case 1:
        return r.min.y - area.min.y;
    case 2:
        return area.max.x - r.max.x;
    default:
        return area.max.y - r.max.y;
    }
}

// Grown, an edge keeps a margin from the area's edge (or stays as near as it was); one already
// outside is no limit.
bool keepsItsMargin(const RectTransform::ScreenRect& grown, const RectTransform::ScreenRect& authored,
                    const RectTransform::ScreenRect& area) {
    constexpr float margin = 20.0f, slack = 0.01f;
    for (int edge = 0; edge < 4; ++edge) {
        const float was = inset(authored, area, edge);
        if (was >= -slack && inset(grown, area, edge) < std::min(margin, was) - slack) return false;
    }
    return true;
}

bool apart(const RectTransform::ScreenRect& a, const RectTransform::ScreenRect& b) {
    return a.max.x <= a.min.x || a.max.y <= a.min.y || b.max.x <= b.min.x || b.max.y <= b.min.y ||
           a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
}

} // namespace

// Everything moves linearly with the zoom, so a limit met at the zoom asked for is met below it:
// the zoom is found by halving the interval between the last zoom that keeps and the first that
// does not. Each test walks the few boxes concerned again rather than keeping them: a layout does
// not allocate.
bool RectTransform::keepsInside(glm::vec2 parentSize, glm::vec2 parentPivot, float zoom) const {
    const ScreenRect parent{-parentSize * parentPivot, parentSize * (glm::vec2(1.0f) - parentPivot)};
    if (!keepsItsMargin(boxAt(parentSize, parentPivot, zoom), boxAt(parentSize, parentPivot, 1.0f), parent))
        return false;
    if (anchorMin_ == anchorMax_) return true;
    // The children, mapped from this element's frame (about its pivot, scaled by its transform)
    // into the parent's.
    const glm::vec2 scale(transform().localScale());
    const auto childBox = [&](const RectTransform& child, float z) {
        const ScreenRect mine = boxAt(parentSize, parentPivot, z);
        const glm::vec2 mySize =
            scale.x != 0.0f && scale.y != 0.0f ? (mine.max - mine.min) / scale : glm::vec2(0.0f);
        const glm::vec2 myPivot = mine.min + (mine.max - mine.min) * pivot_;
        const ScreenRect r = child.boxAt(mySize, pivot_, z);
        return ScreenRect{myPivot + r.min * scale, myPivot + r.max * scale};
    };
    const auto shown = [](const Transform* t) -> const RectTransform* {
        const Object& o = t->object();
        const RectTransform* r = o.activeInHierarchy() ? o.getComponent<RectTransform>() : nullptr;
        return r && t->localScale().x > 0.0f && t->localScale().y > 0.0f ? r : nullptr;
    };
    const auto& children = transform().children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const RectTransform* a = shown(children[i]);
        if (!a) continue;
        const ScreenRect at = childBox(*a, zoom), atOne = childBox(*a, 1.0f);
        if (!keepsItsMargin(at, atOne, parent)) return false;
        for (std::size_t j = 0; j < i; ++j) {
            const RectTransform* b = shown(children[j]);
            if (b && apart(atOne, childBox(*b, 1.0f)) && !apart(at, childBox(*b, zoom))) return false;
        }
    }
    return true;
}

float RectTransform::zoomToFit(glm::vec2 parentSize, glm::vec2 parentPivot, float textScale) const {
    if (textScale <= 1.0f) return 1.0f;
    if (keepsInside(parentSize, parentPivot, textScale)) return textScale;
    float keeps = 1.0f, breaks = textScale;
    for (int i = 0; i < 12; ++i) {
        const float mid = (keeps + breaks) * 0.5f;
        (keepsInside(parentSize, parentPivot, mid) ? keeps : breaks) = mid;
    }
    return keeps;
}

void RectTransform::layoutAsCanvas(glm::vec2 size) {
    size_ = size;
    pivot_ = glm::vec2(0.5f);
    anchorReference_ = glm::vec2(transform().localPosition());
    lastWritten_ = anchorReference_;
    anchoredPosition_ = glm::vec2(0.0f);
    laidOut_ = true;
}

RectTransform::ScreenRect RectTransform::screenRect() const {
    const glm::mat4 m = transform().localToWorldMatrix();
    const glm::vec2 lo = -size_ * pivot_, hi = size_ * (glm::vec2(1.0f) - pivot_);
    ScreenRect r{glm::vec2(std::numeric_limits<float>::max()),
                 glm::vec2(std::numeric_limits<float>::lowest())};
    for (glm::vec2 corner : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
        const glm::vec2 p(m * glm::vec4(corner, 0.0f, 1.0f));
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

} // namespace engine
