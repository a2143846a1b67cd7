/*
 * Holds the settings of a UI root and works out its scale, in screen pixels per canvas unit. The
 * setters store their value and mark the layout dirty, while enabling and disabling tell the
 * UiSystem that its list of canvases changed.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/ui/UiSystem.h"

namespace engine {

GRIP_REGISTER(Canvas) {
    b.property("referenceResolution", &Canvas::referenceResolution, &Canvas::setReferenceResolution);
    b.property("match", &Canvas::match, &Canvas::setMatch);
    b.property("expand", &Canvas::expand, &Canvas::setExpand);
    b.property("sortingOrder", &Canvas::sortingOrder, &Canvas::setSortingOrder);
}

void Canvas::setReferenceResolution(glm::vec2 v) {
    referenceResolution_ = v;
    // A canvas not yet attached only stores the value.
    if (attached()) scene().markLayoutDirty();
}

void Canvas::setMatch(float v) {
    match_ = v;
    if (attached()) scene().markLayoutDirty();
}

void Canvas::setExpand(bool on) {
    expand_ = on;
    if (attached()) scene().markLayoutDirty();
}

void Canvas::setSortingOrder(int v) {
    sortingOrder_ = v;
    if (attached()) scene().markLayoutDirty();
}

// The UI keeps its list of canvases instead of searching the scene every frame.
void Canvas::onEnable() {
    if (auto* ui = scene().system<UiSystem>()) ui->canvasesChanged();
}

void Canvas::onDisable() {
    if (auto* ui = scene().system<UiSystem>()) ui->canvasesChanged();
}

float Canvas::scaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
    // A zero or negative size would break the division or the logarithm, so the scale falls back
    // to 1.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    // Blending in log space keeps a 2x wider and 2x taller screen at the same scale for match 0.5.
    const float t = std::clamp(match, 0.0f, 1.0f);
    const float logW = std::log2(screen.x / reference.x), logH = std::log2(screen.y / reference.y);
    // For 3840x1080 against 1920x1080, logW is 1 and logH is 0: match 0 gives 2, match 1 gives 1,
    // and 0.5 gives about 1.41.
    return std::exp2(logW + (logH - logW) * t);
}

float Canvas::expandFactor(glm::vec2 screen, glm::vec2 reference) {
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    // The smaller ratio lets both sides fit: 2400x1080 against 1920x1080 gives min(1.25, 1) = 1.
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

} // namespace engine
