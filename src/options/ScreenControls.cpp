#include "options/ScreenControls.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "options/GameSettings.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

GRIP_REGISTER(ScreenControls) {
    b.field("controls", &ScreenControls::controls);
    b.field("leftHandButton", &ScreenControls::leftHandButton);
    b.field("rightHandButton", &ScreenControls::rightHandButton);
    b.field("panelsOver", &ScreenControls::panelsOver);
    b.field("panelsAbove", &ScreenControls::panelsAbove);
    b.field("panelsBetween", &ScreenControls::panelsBetween);
    b.field("neighbours", &ScreenControls::neighbours);
    b.field("panelsRising", &ScreenControls::panelsRising);
    b.field("panelsHanging", &ScreenControls::panelsHanging);
}

ScreenControls::Placement ScreenControls::placementOf(engine::RectTransform& rect) {
    return {engine::Ref<engine::RectTransform>(&rect),
            rect.anchorMin(),
            rect.anchorMax(),
            rect.pivot(),
            rect.anchoredPosition(),
            rect.sizeDelta(),
            rect.transform().localScale(),
            {},
            1.0f};
}

// Before the first frame is laid out and drawn, so the controls are never seen where the player did
// not want them; not at creation, because a group added while the scene loads would stay asleep.
void ScreenControls::onStart() {
    for (auto& ref : controls) {
        engine::RectTransform* rect = ref.get();
        if (!rect) continue;
        // A panel group of its own fades the control with everything drawn on it.
        engine::CanvasGroup* group = rect->getComponent<engine::CanvasGroup>();
        if (!group) group = &rect->object().addComponent<engine::CanvasGroup>();
        Placement p = placementOf(*rect);
        p.group = engine::Ref<engine::CanvasGroup>(group);
        p.alpha = group->alpha();
        authored_.push_back(p);
    }
    const auto keep = [](const std::vector<engine::Ref<engine::RectTransform>>& from,
                         std::vector<Placement>& to) {
        for (const auto& ref : from)
            if (engine::RectTransform* rect = ref.get()) to.push_back(placementOf(*rect));
    };
    keep(panelsOver, over_);
    keep(panelsAbove, above_);
    keep(panelsBetween, between_);
    keep(panelsRising, rising_);
    keep(panelsHanging, hanging_);
    applySettings(GameSettings::read(settings()));
}

void ScreenControls::onLateUpdate() {
    const engine::UiSystem* ui = scene().system<engine::UiSystem>();
    if (canvasSize() != arrangedFor_ || (ui && ui->textScale() != textScale_) || neighboursChanged())
        arrange();
    // While the player plays on a game controller the thumbs' controls make way, and the first
    // touch brings them back; they keep taking touches meanwhile, so that touch also does its work.
    const engine::Input* input = scene().context().get<engine::Input>();
    const float shown = input && input->padInUse() ? 0.0f : 1.0f;
    if (padShown_ == shown) return;
    const float step = static_cast<float>(deltaTime() / kPadFadeSeconds);
    padShown_ = shown > padShown_ ? std::min(shown, padShown_ + step) : std::max(shown, padShown_ - step);
    showAlpha();
}

void ScreenControls::showAlpha() {
    for (const Placement& p : authored_)
        if (engine::CanvasGroup* group = p.group.get()) group->setAlpha(p.alpha * opacity_ * padShown_);
}

const ScreenControls::Placement* ScreenControls::authoredFor(const engine::RectTransform* rect) const {
    for (const Placement& p : authored_)
        if (p.rect.get() == rect) return &p;
    return nullptr;
}

// The canvas's children are laid out in the screen's safe area, so that is the rectangle every
// box here is measured in.
glm::vec2 ScreenControls::canvasSize() const {
    const engine::UiSystem* ui = scene().system<engine::UiSystem>();
    const glm::vec2 screen = ui ? glm::vec2(ui->screenSize()) : glm::vec2(1920.0f, 1080.0f);
    glm::vec2 safe = screen;
    if (ui) {
        const auto area = ui->safeArea();
        safe = area.max - area.min;
    }
    const engine::Canvas* canvas = getComponent<engine::Canvas>();
    return canvas ? safe / canvas->scaleFactor(screen) : safe;
}

// Grown with the text, an element is zoomed about its anchor: its size and its place from the
// anchor both times the zoom (RectTransform::layout).
ScreenControls::Box ScreenControls::boxOf(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                                          glm::vec2 position, glm::vec2 sizeDelta, float scale,
                                          glm::vec2 canvas, float zoom) {
    const glm::vec2 lo = anchorMin * canvas, hi = anchorMax * canvas;
    const glm::vec2 size = (hi - lo + sizeDelta * zoom) * scale;
    const glm::vec2 at = lo + (hi - lo) * pivot + position * zoom;
    return {at - size * pivot, at + size * (glm::vec2(1.0f) - pivot)};
}

float ScreenControls::zoomOf(const engine::RectTransform& rect) const {
    return rect.growsWithText ? std::max(textScale_, 1.0f) : 1.0f;
}

// The neighbours lie in panels stretched over the whole canvas (the goal marker, the pause menu), so
// their anchors are the canvas's.
ScreenControls::Box ScreenControls::boxNow(const engine::RectTransform& rect, glm::vec2 canvas) const {
    return boxOf(rect.anchorMin(), rect.anchorMax(), rect.pivot(), rect.anchoredPosition(), rect.sizeDelta(),
                 rect.transform().localScale().x, canvas, zoomOf(rect));
}

// The goal's list grows a line at a time as the goal changes: the panels beside it make way again.
bool ScreenControls::neighboursChanged() const {
    if (neighbourSizes_.size() != neighbours.size()) return true;
    for (std::size_t i = 0; i < neighbours.size(); ++i)
        if (const engine::RectTransform* r = neighbours[i].get(); r && r->sizeDelta() != neighbourSizes_[i])
            return true;
    return false;
}

void ScreenControls::applySettings(const GameSettings& settings) {
    size_ = static_cast<float>(settings.controlsSize()) / 100.0f;
    opacity_ = static_cast<float>(settings.controlsOpacity()) / 100.0f;
    leftHanded_ = settings.leftHanded() != 0;
    arrange();
}

void ScreenControls::arrange() {
    const glm::vec2 canvas = canvasSize();
    arrangedFor_ = canvas;
    const engine::UiSystem* ui = scene().system<engine::UiSystem>();
    textScale_ = ui ? ui->textScale() : 1.0f;
    neighbourSizes_.resize(neighbours.size());
    for (std::size_t i = 0; i < neighbours.size(); ++i)
        neighbourSizes_[i] = neighbours[i] ? neighbours[i]->sizeDelta() : glm::vec2(0.0f);
    for (std::vector<Placement>* panels : {&over_, &above_, &between_, &rising_, &hanging_})
        for (Placement& p : *panels)
            if (const engine::RectTransform* rect = p.rect.get()) p.zoom = zoomOf(*rect);
    // The goal's list is as tall as its lines: its size is the one thing of a panel read afresh.
    for (Placement& p : hanging_)
        if (const engine::RectTransform* rect = p.rect.get()) p.sizeDelta = rect->sizeDelta();
    const auto mirrored = [&](glm::vec2 v, float flip) {
        return leftHanded_ ? glm::vec2(flip - v.x, v.y) : v;
    };
    engine::RectTransform* hands[2] = {leftHandButton.get(), rightHandButton.get()};
    const bool tradeHands = leftHanded_ && authoredFor(hands[0]) && authoredFor(hands[1]);
    placed_.clear();
    for (const Placement& p : authored_) {
        engine::RectTransform* rect = p.rect.get();
        if (!rect) continue;
        const Placement* place = &p;
        if (tradeHands && (rect == hands[0] || rect == hands[1]))
            place = authoredFor(rect == hands[0] ? hands[1] : hands[0]);
        // Growing around the anchor keeps a corner's controls in their corner and apart.
        const glm::vec2 position = mirrored(place->anchoredPosition * size_, 0.0f);
        glm::vec2 anchorMin = mirrored(place->anchorMin, 1.0f), anchorMax = mirrored(place->anchorMax, 1.0f);
        std::tie(anchorMin.x, anchorMax.x) = std::minmax(anchorMin.x, anchorMax.x);
        const glm::vec2 pivot = mirrored(place->pivot, 1.0f);
        rect->setAnchorMin(anchorMin);
        rect->setAnchorMax(anchorMax);
        rect->setPivot(pivot);
        rect->setAnchoredPosition(position);
        rect->transform().setLocalScale({p.scale.x * size_, p.scale.y * size_, p.scale.z});
        placed_.push_back({rect, boxOf(anchorMin, anchorMax, pivot, position, rect->sizeDelta(),
                                       p.scale.x * size_, canvas)});
    }
    showAlpha();
    arranged_.clear();
    const auto arranged = [&](const Placement& panel) {
        if (const engine::RectTransform* rect = panel.rect.get()) arranged_.push_back(boxNow(*rect, canvas));
    };
    // The goal's list hangs clear of the controls as they stand and, once some have slid out from
    // under the top panels, of those again: it only shrinks further, so what kept clear of it
    // still does. The lift's panel before the top panels: they keep clear of it where it stands.
    for (const Placement& panel : hanging_)
        hangAbove(panel, canvas);
    for (const Placement& panel : above_) {
        riseAbove(panel, canvas);
        arranged(panel);
    }
    for (const Placement& panel : over_) {
        slideFromUnder(keepBeside(panel, canvas));
        arranged(panel);
    }
    for (const Placement& panel : hanging_)
        hangAbove(panel, canvas);
    for (const auto& ref : neighbours)
        if (const engine::RectTransform* rect = ref.get()) arranged_.push_back(boxNow(*rect, canvas));
    for (const Placement& panel : between_) {
        fitBetween(panel, canvas);
        arranged(panel);
    }
    for (const Placement& panel : rising_) {
        riseToFit(panel, canvas);
        arranged(panel);
    }
}

// Grown, the goal line reaches the goal's list beside it (and the tip the lift's panel): it moves
// into the gap between what stands beside it, leaving the room a control that slides out from under
// it takes, and shrinks where that gap is narrower than it. At the authored size it keeps its place.
ScreenControls::Box ScreenControls::keepBeside(const Placement& panel, glm::vec2 canvas) {
    const Box own = boxOf(panel, canvas);
    const float middle = (own.min.x + own.max.x) * 0.5f;
    float left = kClearance, right = canvas.x - kClearance;
    const auto beside = [&](const Box& b) {
        return b.min.y < own.max.y + kClearance && own.min.y < b.max.y + kClearance;
    };
    for (const auto& ref : neighbours) {
        const engine::RectTransform* rect = ref.get();
        if (!rect || rect == panel.rect.get()) continue;
        const Box b = boxNow(*rect, canvas);
        if (!beside(b) || b.max.x <= b.min.x) continue;
        if (b.min.x + b.max.x < 2.0f * middle)
            left = std::max(left, b.max.x + kClearance);
        else
            right = std::min(right, b.min.x - kClearance);
    }
    // A control beside it slides out from under it to its own side, between the panel and whatever
    // stands at that side's edge beside the control (the lift's panel) or the edge itself.
    for (const Placed& c : placed_) {
        if (!beside(c.box)) continue;
        const bool rightSide = c.rect->anchorMin().x >= 0.5f;
        float wall = rightSide ? canvas.x : 0.0f;
        for (const auto& ref : neighbours) {
            const engine::RectTransform* rect = ref.get();
            if (!rect || rect == panel.rect.get() || hangs(rect)) continue;
            const Box b = boxNow(*rect, canvas);
            if (b.max.x <= b.min.x ||
                !(b.min.y < c.box.max.y + kClearance && c.box.min.y < b.max.y + kClearance))
                continue;
            if (rightSide && b.min.x > middle) wall = std::min(wall, b.min.x);
            if (!rightSide && b.max.x < middle) wall = std::max(wall, b.max.x);
        }
        const float width = c.box.max.x - c.box.min.x;
        if (rightSide)
            right = std::min(right, wall - 2.0f * kClearance - width);
        else
            left = std::max(left, wall + 2.0f * kClearance + width);
    }
    const float width = narrowed(panel, own, right - left);
    const float scale = right > left ? std::min(1.0f, (right - left) / width) : 0.0f;
    const float half = width * scale * 0.5f;
    const float x =
        std::clamp(middle, std::min(left + half, right - half), std::max(left + half, right - half));
    place(panel, canvas, {x, (own.min.y + own.max.y) * 0.5f}, scale, width);
    const float halfHeight = (own.max.y - own.min.y) * scale * 0.5f, y = (own.min.y + own.max.y) * 0.5f;
    return {{x - half, y - halfHeight}, {x + half, y + halfHeight}};
}

// The top panels hold the goal line and the tips, and nothing a thumb does should hide them: a
// control grown up into one goes sideways to the side of the screen it belongs to, past the panel.
void ScreenControls::slideFromUnder(const Box& over) {
    for (Placed& c : placed_) {
        if (!c.box.overlaps(over, kClearance)) continue;
        const bool rightSide = c.rect->anchorMin().x >= 0.5f;
        const float shift =
            rightSide ? over.max.x + kClearance - c.box.min.x : over.min.x - kClearance - c.box.max.x;
        c.box.min.x += shift;
        c.box.max.x += shift;
        c.rect->setAnchoredPosition(c.rect->anchoredPosition() + glm::vec2(shift, 0.0f));
    }
}

// The lift's panel stands over the joystick: grown, the joystick pushes it up, and where the top of
// the screen leaves too little room it is made smaller, its buttons with it.
void ScreenControls::riseAbove(const Placement& panel, glm::vec2 canvas) {
    const Box own = boxOf(panel, canvas);
    float floor = own.min.y;
    for (const Placed& c : placed_) {
        const bool under = c.box.min.x < own.max.x + kClearance && own.min.x < c.box.max.x + kClearance &&
                           c.box.min.y + c.box.max.y < own.min.y + own.max.y;
        if (under) floor = std::max(floor, c.box.max.y + kClearance);
    }
    const float height = own.max.y - own.min.y;
    const float room = canvas.y - kClearance - floor;
    const float scale = std::clamp(room / height, 0.0f, 1.0f);
    place(panel, canvas, {(own.min.x + own.max.x) * 0.5f, floor + height * scale * 0.5f}, scale);
}

// The message box and the Get button sit low in the middle, between the joystick and the buttons:
// grown, those close in from both sides, and the panel moves into the gap left between them and is
// made smaller where the gap is narrower than it.
ScreenControls::Box ScreenControls::grownFromBottom(const Placement& panel, glm::vec2 canvas) {
    Box own = boxOf(panel, canvas);
    if (panel.anchorMax.y > 0.0f) return own;
    // Zoomed about its anchor it would move up by the zoom as well as grow.
    const float lift = boxOf(panel.anchorMin, panel.anchorMax, panel.pivot, panel.anchoredPosition,
                             panel.sizeDelta, panel.scale.x, canvas)
                           .min.y -
                       own.min.y;
    own.min.y += lift;
    own.max.y += lift;
    return own;
}

void ScreenControls::fitBetween(const Placement& panel, glm::vec2 canvas) {
    const Box own = grownFromBottom(panel, canvas);
    const Box authored = boxOf(panel.anchorMin, panel.anchorMax, panel.pivot, panel.anchoredPosition,
                               panel.sizeDelta, panel.scale.x, canvas);
    const float middle = (own.min.x + own.max.x) * 0.5f;
    // Made smaller it takes a lower band, where the controls may leave more room: grown, it keeps
    // its bottom; below its authored size it shrinks about its authored centre.
    const auto band = [&](float scale) {
        const float f = scale * panel.zoom, height = authored.max.y - authored.min.y;
        if (f >= 1.0f) return glm::vec2(own.min.y, own.min.y + (own.max.y - own.min.y) * scale);
        const float centre = (authored.min.y + authored.max.y) * 0.5f;
        return glm::vec2(centre - height * f * 0.5f, centre + height * f * 0.5f);
    };
    const auto gap = [&](glm::vec2 y) {
        float left = std::numeric_limits<float>::lowest(), right = std::numeric_limits<float>::max();
        for (const Placed& c : placed_) {
            if (!(c.box.min.y < y.y + kClearance && y.x < c.box.max.y + kClearance)) continue;
            if (c.box.min.x + c.box.max.x < 2.0f * middle)
                left = std::max(left, c.box.max.x + kClearance);
            else
                right = std::min(right, c.box.min.x - kClearance);
        }
        return glm::vec2(left, right);
    };
    // Grown, it first gives back its growth in width, at its grown height, then shrinks.
    const float narrow = narrowed(panel, own, gap(band(1.0f)).y - gap(band(1.0f)).x);
    const auto fits = [&](float scale) {
        const glm::vec2 g = gap(band(scale));
        return g.y - g.x >= narrow * scale;
    };
    float scale = 1.0f;
    if (!fits(1.0f)) {
        float keeps = 0.0f;
        for (int i = 0; i < 12; ++i) {
            const float mid = (keeps + scale) * 0.5f;
            (fits(mid) ? keeps : scale) = mid;
        }
        scale = keeps;
    }
    const glm::vec2 y = band(scale), g = gap(y);
    const float half = narrow * scale * 0.5f;
    const float x = std::clamp(middle, std::min(g.x + half, g.y - half), std::max(g.x + half, g.y - half));
    place(panel, canvas, {x, (y.x + y.y) * 0.5f}, scale, narrow);
}

bool ScreenControls::hangs(const engine::RectTransform* rect) const {
    return std::any_of(hanging_.begin(), hanging_.end(),
                       [rect](const Placement& p) { return p.rect.get() == rect; });
}

void ScreenControls::hangAbove(const Placement& panel, glm::vec2 canvas) {
    const Box own = boxOf(panel, canvas);
    // At its authored size it is as the scene made it: only what it grew by keeps the clearance.
    const float gap = panel.zoom > 1.0f ? kClearance : 0.0f;
    float floor = own.min.y;
    for (const Placed& c : placed_)
        if (c.box.min.x < own.max.x + gap && own.min.x < c.box.max.x + gap && c.box.max.y + gap > own.min.y &&
            c.box.min.y < own.max.y)
            floor = std::max(floor, c.box.max.y + gap);
    const glm::vec2 size = own.max - own.min;
    const float scale = std::clamp((own.max.y - floor) / size.y, 0.0f, 1.0f);
    const bool fromRight = panel.pivot.x > 0.5f;
    const float x = fromRight ? own.max.x - size.x * scale * 0.5f : own.min.x + size.x * scale * 0.5f;
    place(panel, canvas, {x, own.max.y - size.y * scale * 0.5f}, scale);
}

// The places tried are where the scene puts it and just above each thing it might stand on,
// lowest first; at each it takes the free stretch nearest its own middle that holds it. Where none
// holds it at its size, it is made as large as some place still holds.
void ScreenControls::riseToFit(const Placement& panel, glm::vec2 canvas) {
    const Box own = grownFromBottom(panel, canvas);
    const glm::vec2 size = own.max - own.min;
    const float middle = (own.min.x + own.max.x) * 0.5f;
    const auto inBand = [&](const Box& b, float bottom, float top) {
        return b.max.x > b.min.x && b.min.y < top + kClearance && bottom < b.max.y + kClearance;
    };
    // The free stretch nearest the middle along one band, as the centre it gives; none: x is NaN.
    const auto spotAt = [&](float bottom, glm::vec2 want) {
        const float top = bottom + want.y;
        glm::vec2 spot(std::numeric_limits<float>::quiet_NaN(), bottom + want.y * 0.5f);
        if (top > canvas.y - kClearance) return spot;
        float nearest = std::numeric_limits<float>::max();
        const auto gap = [&](float lo, float hi) {
            if (hi - lo < want.x) return;
            const float x = std::clamp(middle, lo + want.x * 0.5f, hi - want.x * 0.5f);
            if (std::abs(x - middle) < nearest) {
                nearest = std::abs(x - middle);
                spot.x = x;
            }
        };
        // The obstacles in the band by their left edges, each closing a stretch.
        inBand_.clear();
        for (const Placed& c : placed_)
            if (inBand(c.box, bottom, top)) inBand_.push_back(c.box);
        for (const Box& b : arranged_)
            if (inBand(b, bottom, top)) inBand_.push_back(b);
        std::sort(inBand_.begin(), inBand_.end(),
                  [](const Box& a, const Box& b) { return a.min.x < b.min.x; });
        float from = kClearance;
        for (const Box& b : inBand_) {
            gap(from, b.min.x - kClearance);
            from = std::max(from, b.max.x + kClearance);
        }
        gap(from, canvas.x - kClearance);
        return spot;
    };
    const auto spotFor = [&](float scale) {
        const glm::vec2 want = size * scale;
        float bottom = own.min.y;
        while (true) {
            const glm::vec2 spot = spotAt(bottom, want);
            if (!std::isnan(spot.x)) return spot;
            float next = std::numeric_limits<float>::max();
            for (const Placed& c : placed_)
                if (c.box.max.y + kClearance > bottom) next = std::min(next, c.box.max.y + kClearance);
            for (const Box& b : arranged_)
                if (b.max.y + kClearance > bottom) next = std::min(next, b.max.y + kClearance);
            if (next + want.y > canvas.y - kClearance) return spot;
            bottom = next;
        }
    };
    float scale = 1.0f;
    glm::vec2 spot = spotFor(scale);
    if (std::isnan(spot.x)) {
        float breaks = 1.0f;
        scale = 0.0f;
        spot = (own.min + own.max) * 0.5f;
        for (int i = 0; i < 12; ++i) {
            const float mid = (scale + breaks) * 0.5f;
            const glm::vec2 at = spotFor(mid);
            if (std::isnan(at.x)) {
                breaks = mid;
            } else {
                scale = mid;
                spot = at;
            }
        }
    }
    place(panel, canvas, spot, scale);
}

// A panel of a fixed width that grows with the text holds its words in its grown height as well:
// where the room beside it is narrower than it, it is made narrower first, down to its authored
// width, and its words break into more lines; only then is it made smaller.
float ScreenControls::narrowed(const Placement& panel, const Box& grown, float room) {
    const float width = grown.max.x - grown.min.x;
    if (panel.zoom <= 1.0f || panel.anchorMin.x != panel.anchorMax.x || room >= width) return width;
    return std::max(room, width / panel.zoom);
}

void ScreenControls::place(const Placement& panel, glm::vec2 canvas, glm::vec2 centre, float scale,
                           float width) {
    engine::RectTransform* rect = panel.rect.get();
    if (!rect) return;
    Placement as = panel;
    if (!hangs(rect)) {
        // The width in the scene's units that is this wide as zoomed and scaled.
        const Box grown = boxOf(panel, canvas);
        if (width > 0.0f && width < grown.max.x - grown.min.x)
            as.sizeDelta.x = width / std::max(panel.scale.x, 1e-6f) / panel.zoom;
        rect->setSizeDelta(as.sizeDelta);
    }
    // The authored placement's centre, moved to the new one; the pivot keeps its share of the size.
    const Box authored = boxOf(as, canvas);
    const glm::vec2 size = authored.max - authored.min;
    const glm::vec2 pivotFromCentre = (panel.pivot - glm::vec2(0.5f)) * size * scale;
    const glm::vec2 authoredPivot = authored.min + size * panel.pivot;
    // The layout zooms the place from the anchor too.
    rect->setAnchoredPosition(panel.anchoredPosition +
                              (centre + pivotFromCentre - authoredPivot) / panel.zoom);
    rect->transform().setLocalScale({panel.scale.x * scale, panel.scale.y * scale, panel.scale.z});
}
