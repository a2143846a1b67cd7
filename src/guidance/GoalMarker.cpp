#include "guidance/GoalMarker.h"

#include <algorithm>
#include <cmath>

#include "menus/GameCover.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Strings.h"
#include "platform/ui/UiSystem.h"

GRIP_REGISTER(GoalMarker) {
    b.field("pin", &GoalMarker::pin);
    b.field("pinDistance", &GoalMarker::pinDistance);
    b.field("pinImages", &GoalMarker::pinImages);
    b.field("pinDistanceBox", &GoalMarker::pinDistanceBox);
    b.field("topClear", &GoalMarker::topClear);
    b.field("arrow", &GoalMarker::arrow);
    b.field("arrowImage", &GoalMarker::arrowImage);
    b.field("arrowDistance", &GoalMarker::arrowDistance);
    b.field("arrowDistanceBox", &GoalMarker::arrowDistanceBox);
    b.field("list", &GoalMarker::list);
    b.field("listText", &GoalMarker::listText);
    b.field("listGroup", &GoalMarker::listGroup);
    b.field("listGivesWayTo", &GoalMarker::listGivesWayTo);
    b.field("covers", &GoalMarker::covers);
    b.field("keepClear", &GoalMarker::keepClear);
    b.field("edgeMargin", &GoalMarker::edgeMargin);
    b.field("distanceGap", &GoalMarker::distanceGap);
    b.field("lineHeight", &GoalMarker::lineHeight);
    b.field("listPadding", &GoalMarker::listPadding);
    b.readOnly("target", &GoalMarker::shownTarget_);
    b.readOnly("inView", &GoalMarker::inView_);
    b.readOnly("distance", &GoalMarker::distance_);
}

// The chapter's steps that came last are the ones shown: the guidance of one chapter is switched
// on after the others are switched off.
void GoalMarker::follow(engine::Component& owner, const GoalRoute& route) {
    owner_.reset(&owner);
    route_ = &route;
}

void GoalMarker::unfollow(const engine::Component& owner) {
    if (owner_.get() != &owner) return;
    owner_.reset();
    route_ = nullptr;
}

// A panel faded out (the lift's away from the car, the message box with nothing to say) is not
// there to keep clear of.
void GoalMarker::onStart() {
    keptGroups_.clear();
    for (const auto& k : keepClear)
        keptGroups_.emplace_back(k ? k->getComponent<engine::CanvasGroup>() : nullptr);
}

void GoalMarker::onLateUpdate() {
    const GoalRoute* route = owner_ ? route_ : nullptr;
    glm::vec3 at(0.0f);
    const engine::Object* target = route ? route->nextTarget(at) : nullptr;
    // A new step's pin shows at once: only the same point's arrow waits for its pin to settle.
    if (target != shownTarget_.get()) arrowShown_ = false;
    if (!target || covered() || !point(at, target->transform().position())) {
        hideAll();
        return;
    }
    shownTarget_.reset(const_cast<engine::Object*>(target));
    showList(*route);
}

bool GoalMarker::covered() const {
    return gameCovered(scene(), covers);
}

void GoalMarker::show(engine::RectTransform* rect, bool on) {
    if (rect && rect->object().activeSelf() != on) rect->object().setActive(on);
}

// The list keeps its place and is faded in and out, so the controls' layout always finds it there.
void GoalMarker::showListBox(bool on) {
    engine::CanvasGroup* group = listGroup.get();
    if (group && group->alpha() != (on ? 1.0f : 0.0f)) group->setAlpha(on ? 1.0f : 0.0f);
}

bool GoalMarker::listShown() const {
    const engine::CanvasGroup* group = listGroup.get();
    return group && group->alpha() > 0.0f;
}

void GoalMarker::hideAll() {
    placed_.valid = false;
    show(pin.get(), false);
    show(arrow.get(), false);
    showListBox(false);
    shownTarget_.reset();
    inView_ = false;
    arrowShown_ = false;
    pinWaits_ = false;
    pinFitted_ = 0.0f;
}

void GoalMarker::showList(const GoalRoute& route) {
    route.currentList(lines_);
    const engine::Strings* strings = scene().context().get<engine::Strings>();
    const std::string_view language = strings ? std::string_view(strings->language()) : std::string_view();
    // The text is made again only when a line or the language changed.
    if (lines_ != listedLines_ || language != listedLanguage_) {
        listedLines_ = lines_;
        listedLanguage_ = language;
        std::string lines;
        // Each line in the player's language: the list as a whole is no text any table holds.
        for (const GoalRoute::Line& line : lines_) {
            std::string label = strings ? strings->lookup(line.label) : line.label;
            if (!label.empty())
                label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
            if (!lines.empty()) lines += '\n';
            lines += line.done ? kDone : kToDo;
            lines += label;
        }
        if (lines != listShown_) {
            listShown_ = lines;
            if (engine::Text* t = listText.get()) t->setText(lines);
            if (engine::RectTransform* box = list.get())
                box->setSizeDelta(
                    {box->sizeDelta().x, static_cast<float>(lines_.size()) * lineHeight + listPadding});
        }
    }
    const bool givesWay = std::any_of(listGivesWayTo.begin(), listGivesWayTo.end(),
                                      [](const auto& g) { return g && g->alpha() > 0.0f; });
    showListBox(!listShown_.empty() && !givesWay);
}

std::string GoalMarker::metres(float distance) {
    return std::to_string(std::max(1, static_cast<int>(std::lround(distance)))) + " m";
}

bool GoalMarker::point(glm::vec3 world, glm::vec3 foot) {
    const engine::Camera* camera = engine::Camera::main(scene());
    const engine::Object* canvasObject = object().parentObject();
    const engine::Canvas* canvas = canvasObject ? canvasObject->getComponent<engine::Canvas>() : nullptr;
    const engine::UiSystem* ui = scene().system<engine::UiSystem>();
    if (!camera || !canvas || !ui) return false;
    const glm::vec2 screen(ui->screenSize());
    if (screen.x <= 0.0f || screen.y <= 0.0f) return false;
    const engine::Transform& eye = camera->transform();
    const Placed now{
        true,  camera, eye.position(), eye.rotation(),     camera->fieldOfView(), camera->nearClip(),
        world, foot,   screen,         scene().uiVersion()};
    if (now == placed_ && !pinWaits_) return true;
    const float scale = canvas->scaleFactor(screen);
    const float aspect = screen.x / screen.y;
    // The marker's rectangle is the canvas's safe area, where its pieces are placed; the view and
    // its centre are the whole screen's.
    const engine::RectTransform* own = getComponent<engine::RectTransform>();
    const engine::RectTransform::ScreenRect area =
        own ? own->screenRect() : engine::RectTransform::ScreenRect{glm::vec2(0.0f), screen};
    origin_ = area.min;
    const glm::vec2 size = (area.max - area.min) / scale;
    const auto placeOf = [&](glm::vec2 pixel) { return (pixel - origin_) / scale; };

    const auto inView = [&](glm::vec3 p, glm::vec3& viewport) {
        const glm::vec3 local = glm::inverse(eye.rotation()) * (p - eye.position());
        viewport = camera->worldToViewportPoint(p, aspect);
        return local.z > camera->nearClip() && viewport.x > 0.02f && viewport.x < 0.98f &&
               viewport.y > 0.02f && viewport.y < 0.98f;
    };
    glm::vec3 viewport(0.0f);
    inView_ = inView(world, viewport);
    // A tall thing close by can stand in view with the point over it out of the top: then the pin
    // marks its foot rather than an arrow pointing up past it.
    if (!inView_ && inView(foot, viewport)) {
        inView_ = true;
        world = foot;
    }
    if (!inView_) viewport = camera->worldToViewportPoint(world, aspect);
    const glm::vec3 local = glm::inverse(eye.rotation()) * (world - eye.position());
    distance_ = glm::length(world - eye.position());
    // A pin that a panel or a control would cover either way up gives way to the arrow, which
    // finds a clear place and points at the thing all the same.
    if (inView_ && !placePin(placeOf(glm::vec2(viewport) * screen), size.y, scale)) inView_ = false;
    // The arrow gives way to the pin only once the pin has fitted for a while: a point sliding
    // along a panel's edge (the view rising with the lift past the lift's panel) fits for a few
    // frames, then neither way up, then the other way up, and each change of mind would flash the
    // pin and the arrow in turn. The pin gives way to the arrow at once, as nothing may cover it.
    pinWaits_ = false;
    if (inView_ && arrowShown_) {
        pinFitted_ += scene().unscaledDeltaTime();
        pinWaits_ = pinFitted_ < kPinSettle;
        if (pinWaits_) inView_ = false;
    }
    if (!pinWaits_) pinFitted_ = 0.0f;
    arrowShown_ = !inView_;
    show(pin.get(), inView_);
    show(arrow.get(), !inView_);
    if (inView_) {
        if (engine::Text* t = pinDistance.get()) t->setText(metres(distance_));
        placed_ = now;
        placed_.ui = scene().uiVersion();
        return true;
    }

    // Out of view, the way to turn is the point's side of the view: its right and up in the
    // camera's frame, scaled as the screen is, which holds behind the camera too.
    const float tanHalf = std::tan(glm::radians(std::clamp(camera->fieldOfView(), 1.0f, 179.0f)) * 0.5f);
    glm::vec2 way(local.x / (tanHalf * aspect), local.y / tanHalf);
    if (glm::length(way) < 1e-4f) way = {0.0f, -1.0f}; // straight behind: turn round
    way = glm::normalize(way * screen);
    const glm::vec2 centre = placeOf(screen * 0.5f);
    // As far from the centre along the way as the area's edge, less the margin, allows.
    const auto reach = [&](float w, float from, float to) {
        if (std::abs(w) < 1e-6f) return 1e9f;
        return std::max(0.0f, (w > 0.0f ? to - edgeMargin - from : from - edgeMargin) / std::abs(w));
    };
    const float t = std::min(reach(way.x, centre.x, size.x), reach(way.y, centre.y, size.y));
    engine::RectTransform* r = arrow.get();
    const glm::vec2 half = r ? r->size() * 0.5f : glm::vec2(50.0f);
    // The distance's box stands out from the arrow's disc toward the centre, just far enough to
    // clear it; both are kept off the panels and controls.
    engine::RectTransform* box = arrowDistanceBox.get();
    const glm::vec2 boxHalf = box ? box->size() * 0.5f : glm::vec2(0.0f);
    glm::vec2 boxOffset(0.0f);
    if (box) {
        const float toEdge = std::min(std::abs(way.x) > 1e-6f ? boxHalf.x / std::abs(way.x) : 1e9f,
                                      std::abs(way.y) > 1e-6f ? boxHalf.y / std::abs(way.y) : 1e9f);
        boxOffset = -way * (half.x + distanceGap + toEdge);
        box->setAnchoredPosition(boxOffset);
    }
    const glm::vec2 at = clearOf(centre + way * t, centre, half, boxOffset, boxHalf, scale);
    if (r) r->setAnchoredPosition(at);
    if (engine::Image* image = arrowImage.get()) image->setRotation(glm::degrees(std::atan2(way.y, way.x)));
    if (engine::Text* text = arrowDistance.get()) text->setText(metres(distance_));
    placed_ = now;
    placed_.ui = scene().uiVersion();
    return true;
}

bool GoalMarker::placePin(glm::vec2 at, float canvasHeight, float scale) {
    engine::RectTransform* r = pin.get();
    if (!r) return false;
    engine::RectTransform* box = pinDistanceBox.get();
    const float rise = box ? std::abs(box->anchoredPosition().y) + box->size().y * 0.5f : r->size().y;
    const float halfWidth = std::max(r->size().x, box ? box->size().x : 0.0f) * 0.5f;
    const bool overTop = at.y + rise > canvasHeight - topClear;
    // The boxes leave out a few units by the point: a panel's edge just touching it blocks neither.
    constexpr float kSlack = 8.0f;
    const bool upright =
        !overTop && !blocked({at.x - halfWidth, at.y + kSlack}, {at.x + halfWidth, at.y + rise}, scale);
    const bool below = !blocked({at.x - halfWidth, at.y - rise}, {at.x + halfWidth, at.y - kSlack}, scale);
    if (!upright && !below) return false;
    const bool under = !upright;
    r->setPivot({0.5f, under ? 1.0f : 0.0f});
    r->setAnchoredPosition(at);
    for (const auto& image : pinImages)
        if (engine::Image* i = image.get()) i->setRotation(under ? 180.0f : 0.0f);
    if (box) box->setAnchoredPosition({0.0f, (under ? -1.0f : 1.0f) * std::abs(box->anchoredPosition().y)});
    return true;
}

bool GoalMarker::blocked(glm::vec2 lo, glm::vec2 hi, float scale) const {
    lo = origin_ + lo * scale;
    hi = origin_ + hi * scale;
    const auto meets = [&](const engine::RectTransform* k, const engine::CanvasGroup* group) {
        if (!k || !k->object().activeInHierarchy() || (group && group->alpha() <= 0.0f)) return false;
        const auto box = k->screenRect();
        return box.max.x > box.min.x && box.max.y > box.min.y && lo.x < box.max.x && box.min.x < hi.x &&
               lo.y < box.max.y && box.min.y < hi.y;
    };
    if (listShown() && meets(list.get(), nullptr)) return true;
    for (std::size_t i = 0; i < keepClear.size(); ++i)
        if (meets(keepClear[i].get(), i < keptGroups_.size() ? keptGroups_[i].get() : nullptr)) return true;
    return false;
}

// Slides the arrow (with its distance's box, `boxOffset` from it) from its place at the edge toward
// the centre until neither box meets any of the rectangles it keeps off; a rectangle shrunk to
// nothing (a tip slid away) is not there.
glm::vec2 GoalMarker::clearOf(glm::vec2 at, glm::vec2 centre, glm::vec2 half, glm::vec2 boxOffset,
                              glm::vec2 boxHalf, float scale) const {
    const auto clear = [&](glm::vec2 p) {
        if (blocked(p - half, p + half, scale)) return false;
        const glm::vec2 b = p + boxOffset;
        return boxHalf.x <= 0.0f || !blocked(b - boxHalf, b + boxHalf, scale);
    };
    constexpr int kSteps = 14;
    for (int i = 0; i <= kSteps; ++i) {
        const glm::vec2 p = centre + (at - centre) * (1.0f - 0.05f * static_cast<float>(i));
        if (clear(p)) return p;
    }
    return centre + (at - centre) * 0.3f;
}
