#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <limits>

#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace engine {

GRIP_REGISTER(RectTransform) {
    b.property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin);
    b.property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax);
    b.property("pivot", &RectTransform::pivot, &RectTransform::setPivot);
    b.property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
    b.property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
}

void RectTransform::changed() {
    if (attached()) scene().markLayoutDirty();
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
    return glm::vec2(transform().localPosition()) - anchorReference_;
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
    lastWritten_ = anchorReference_ + v;
    changed();
    transform().setLocalPosition({lastWritten_, p.z});
    if (!due) scene().layoutDone();
}

void RectTransform::layout(glm::vec2 parentSize, glm::vec2 parentPivot) {
    const glm::vec3 local = transform().localPosition();
    if (laidOut_ && glm::vec2(local) != lastWritten_) anchoredPosition_ = glm::vec2(local) - anchorReference_;

    const glm::vec2 parentMin = -parentSize * parentPivot;
    const glm::vec2 lo = parentMin + anchorMin_ * parentSize;
    const glm::vec2 hi = parentMin + anchorMax_ * parentSize;
    size_ = (hi - lo) + sizeDelta_;
    anchorReference_ = lo + (hi - lo) * pivot_;
    lastWritten_ = anchorReference_ + anchoredPosition_;
    transform().setLocalPosition({lastWritten_, local.z});
    transform().watchForLayout();
    laidOut_ = true;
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
