#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/render/Draw2D.h"
#include "platform/render/Overlays.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/PressedDraw.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
[[maybe_unused]] const bool uiSystemRegistered = [] {
    SceneSystem::registerFactory("ui", [](Scene& scene) { return std::make_unique<UiSystem>(scene); });
    return true;
}();

UiSystem::LayoutParts layoutPartsOf(const Object& object) {
    using Part = Component::LayoutPart;
    UiSystem::LayoutParts parts;
    for (const auto& c : object.components())
        switch (c->layoutPart()) {
        case Part::Rect:
            if (!parts.rect) parts.rect = static_cast<RectTransform*>(c.get());
            break;
        case Part::Canvas:
            if (!parts.canvas) parts.canvas = static_cast<const Canvas*>(c.get());
            break;
        case Part::Group:
            if (!parts.group) parts.group = static_cast<const CanvasGroup*>(c.get());
            break;
        case Part::Button:
            if (!parts.button) parts.button = static_cast<const Button*>(c.get());
            break;
        case Part::Graphic:
            parts.graphics = true;
            break;
        case Part::None:
            break;
        }
    return parts;
}

bool isRootCanvas(const Canvas& c) {
    const Object* parent = c.object().parentObject();
    return !parent || !parent->getComponentInParent<Canvas>();
}
} // namespace

UiSystem::UiSystem(Scene& scene) : SceneSystem(scene) {
}

UiSystem::~UiSystem() {
    Overlays::remove(scene(), this);
}

void UiSystem::onSceneLoaded() {
    // The renderer is made after the UI; by now every system of the scene exists.
    Overlays::add(scene(), this);
    layout();
}

void UiSystem::frameBegin(double) {
    layout();
    const Input* input = scene().context().get<Input>();
    if (!input || input->frame() == routedFrame_) return;
    routedFrame_ = input->frame();
    // A copy: a click may run game code that posts more input, which belongs to the next frame.
    const std::vector<PointerEvent> events = input->pointerEvents();
    for (const PointerEvent& e : events)
        routePointer(e);
    navigate(*scene().context().get<Input>());
}

glm::ivec2 UiSystem::screenSize() const {
    const Input* input = scene().context().get<Input>();
    return input ? input->screenSize() : Input::defaultScreenSize;
}

RectTransform::ScreenRect UiSystem::safeArea() const {
    const Input* input = scene().context().get<Input>();
    const glm::vec2 screen(screenSize());
    const ScreenInsets in = input ? input->safeInsets() : ScreenInsets{};
    // Insets that leave no screen between them are a fault of whoever set them: the centre stays.
    const glm::vec2 lo = glm::min(glm::vec2(in.left, in.bottom), screen * 0.5f);
    const glm::vec2 hi = glm::max(screen - glm::vec2(in.right, in.top), screen * 0.5f);
    return {glm::max(lo, glm::vec2(0.0f)), glm::min(hi, screen)};
}

void UiSystem::setTextScale(float scale) {
    if (scale == textScale_) return;
    textScale_ = scale;
    scene().markLayoutDirty();
}

void UiSystem::canvasesChanged() {
    canvasesDirty_ = true;
    scene().markLayoutDirty();
}

void UiSystem::layout() {
    const glm::ivec2 screenNow = screenSize();
    const Input* input = scene().context().get<Input>();
    const ScreenInsets insetsNow = input ? input->safeInsets() : ScreenInsets{};
    const bool sameScreen = screenNow == laidOutScreen_ && insetsNow == laidOutInsets_;
    if (!scene().layoutDirty() && sameScreen) {
        if (faded_) refreshGroups();
        return;
    }
    if (sameScreen && !canvasesDirty_ && !scene().layoutWhole() && layoutMoved()) {
        ++layoutCount_;
        scene().layoutDone();
        if (faded_) refreshGroups();
        return;
    }
    faded_ = false;
    groups_.clear();
    laidOutScreen_ = screenNow;
    laidOutInsets_ = insetsNow;
    safe_ = safeArea();
    ++layoutCount_;
    elements_.clear();
    if (canvasesDirty_) {
        canvasesDirty_ = false;
        canvases_.clear();
        for (Canvas* c : scene().findObjectsOfType<Canvas>())
            canvases_.emplace_back(c);
    }
    std::vector<Canvas*>& canvases = sortedCanvases_;
    canvases.clear();
    for (auto& ref : canvases_)
        if (Canvas* c = ref.get(); c && c->isActiveAndEnabled() && isRootCanvas(*c)) canvases.push_back(c);
    // A stable insertion sort: few canvases, and std::stable_sort would take a buffer every frame.
    for (std::size_t i = 1; i < canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases[j - 1]->sortingOrder() > canvases[j]->sortingOrder(); --j)
            std::swap(canvases[j - 1], canvases[j]);

    const glm::vec2 screen(screenNow);
    for (Canvas* canvas : canvases) {
        const float scale = canvas->scaleFactor(screen);
        Transform& t = canvas->transform();
        t.setPosition({screen * 0.5f, 0.0f});
        t.setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        t.setLocalScale({scale, scale, 1.0f});
        t.watchForLayout();
        const glm::vec2 size = screen / scale;
        if (auto* rect = canvas->getComponent<RectTransform>()) rect->layoutAsCanvas(size);
        // The canvas's children are laid out in the safe area: a parent rectangle of its size whose
        // pivot sits where the canvas's centre is.
        const glm::vec2 lo = safe_.min / scale, hi = safe_.max / scale;
        safeSize_ = glm::max(hi - lo, glm::vec2(1.0f));
        safePivot_ = (size * 0.5f - lo) / safeSize_;
        layingOutCanvas_ = &canvas->object();
        layoutBelow(canvas->object(), size, glm::vec2(0.5f), GroupState{}, nullptr, nullptr, -1, 1.0f);
        layingOutCanvas_ = nullptr;
    }
    // The layout's own writes to the transforms are no change to lay out again.
    scene().layoutDone();
}

void UiSystem::groupFaded() {
    // Heard by whatever reads how the UI's pieces show; the groups' values reach the elements at the
    // next layout, or without one.
    scene().markUiChanged();
    faded_ = true;
}

bool UiSystem::layoutMoved() {
    scene().takeLayoutMoved(moved_);
    for (const Ref<Transform>& marked : moved_) {
        Transform* t = marked.get();
        // One gone or switched off since made its going a change of the whole UI, or is not shown.
        if (!t || !t->object().activeInHierarchy()) continue;
        Object* top = &t->object();
        RectTransform* rect = top->getComponent<RectTransform>();
        if (!rect || !rect->laidOut() || top->getComponent<Canvas>()) return false;
        // A panel that grows with the text is zoomed by how what lies on it fits: laid out with it.
        for (Object* up = top->parentObject(); textScale_ > 1.0f && up && !up->getComponent<Canvas>();
             up = up->parentObject()) {
            RectTransform* outer = up->getComponent<RectTransform>();
            if (!outer || !outer->growsWithText || !outer->laidOut()) break;
            top = up;
            rect = outer;
        }
        relayoutBelow(*top, rect->givenSize(), rect->givenPivot(), rect->givenZoom());
    }
    return true;
}

float UiSystem::place(const LayoutParts& parts, float zoom, glm::vec2& size, glm::vec2& pivot) {
    RectTransform* rect = parts.rect;
    if (!rect) return zoom;
    if (!parts.canvas) {
        zoom = rect->layoutIn(size, pivot, zoom, textScale_);
        ++elementsPlaced_;
    }
    size = rect->size();
    pivot = rect->pivot();
    return zoom;
}

void UiSystem::relayoutBelow(Object& object, glm::vec2 parentSize, glm::vec2 parentPivot, float zoom) {
    glm::vec2 size = parentSize, pivot = parentPivot;
    zoom = place(layoutPartsOf(object), zoom, size, pivot);
    for (Transform* child : object.transform().children())
        if (child->object().activeInHierarchy()) relayoutBelow(child->object(), size, pivot, zoom);
}

void UiSystem::refreshGroups() {
    faded_ = false;
    groupStates_.resize(groups_.size());
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const GroupEntry& entry = groups_[i];
        GroupState s =
            entry.parent >= 0 ? groupStates_[static_cast<std::size_t>(entry.parent)] : GroupState{};
        s.alpha *= entry.group->alpha();
        s.interactable = s.interactable && entry.group->interactable();
        s.blocks = s.blocks && entry.group->blocksRaycasts();
        s.inPanel = true;
        groupStates_[i] = s;
    }
    for (Element& e : elements_)
        if (e.group >= 0) e.groups = groupStates_[static_cast<std::size_t>(e.group)];
}

void UiSystem::layoutBelow(Object& object, glm::vec2 parentSize, glm::vec2 parentPivot, GroupState groups,
                           const Button* button, const CanvasGroup* scope, int group, float zoom) {
    glm::vec2 size = parentSize, pivot = parentPivot;
    const LayoutParts parts = layoutPartsOf(object);
    RectTransform* rect = parts.rect;
    zoom = place(parts, zoom, size, pivot);
    if (&object == layingOutCanvas_) {
        size = safeSize_;
        pivot = safePivot_;
    }
    if (const CanvasGroup* g = parts.group; g && g->isActiveAndEnabled()) {
        groups.alpha *= g->alpha();
        groups.interactable = groups.interactable && g->interactable();
        groups.blocks = groups.blocks && g->blocksRaycasts();
        groups.inPanel = true;
        if (g->focusScope) scope = g;
        groups_.push_back({g, group});
        group = static_cast<int>(groups_.size()) - 1;
    }
    if (const Button* own = parts.button; own && own->isActiveAndEnabled()) button = own;
    // Straight over the object's own lists: a layout must not allocate.
    if (rect && parts.graphics)
        for (auto& c : object.components())
            if (c->layoutPart() == Component::LayoutPart::Graphic && c->isActiveAndEnabled())
                elements_.push_back({static_cast<Graphic*>(c.get()), rect, groups, button, scope, group});
    for (Transform* child : object.transform().children())
        if (child->object().activeInHierarchy())
            layoutBelow(child->object(), size, pivot, groups, button, scope, group, zoom);
}

// A picture stretched across the whole safe area on an axis (a screen's or a panel's background)
// reaches on to the screen's edges there, so no strip of the game shows beside a notch; labels and
// everything smaller keep to the safe area.
RectTransform::ScreenRect UiSystem::drawnRect(const Element& e) const {
    RectTransform::ScreenRect r = e.rect->screenRect();
    if (laidOutInsets_.none() || !e.graphic->fillsBehindInsets()) return r;
    const glm::vec2 screen(laidOutScreen_);
    constexpr float slack = 0.5f;
    for (int axis = 0; axis < 2; ++axis)
        if (r.min[axis] <= safe_.min[axis] + slack && r.max[axis] >= safe_.max[axis] - slack) {
            r.min[axis] = std::min(r.min[axis], 0.0f);
            r.max[axis] = std::max(r.max[axis], screen[axis]);
        }
    return r;
}

bool UiSystem::takesPointers(const Element& e) {
    if (!e.graphic->raycastTarget() || !e.groups.blocks) return false;
    return !(e.groups.alpha <= 0.0f && !e.groups.interactable);
}

Graphic* UiSystem::raycast(glm::vec2 screenPoint) {
    const Element* e = raycastFrom(screenPoint);
    return e ? e->graphic : nullptr;
}

const UiSystem::Element* UiSystem::raycastFrom(glm::vec2 screenPoint) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        // The list is from the last layout; anything switched off since then no longer counts.
        if (!it->graphic->isActiveAndEnabled() || !takesPointers(*it)) continue;
        if (drawnRect(*it).contains(screenPoint)) return &*it;
    }
    return nullptr;
}

bool UiSystem::pointerOnControl(int pointerId) const {
    auto it = downOnControl_.find(pointerId);
    return it != downOnControl_.end() && it->second;
}

Component* UiSystem::handlerFor(Object& object) {
    for (Object* o = &object; o; o = o->parentObject())
        for (const auto& c : o->components())
            if (componentAs<PointerHandler>(c.get()) && c->isActiveAndEnabled()) return c.get();
    return nullptr;
}

bool UiSystem::groupsAllowInteraction(const Object& object) {
    for (const Object* o = &object; o; o = o->parentObject()) {
        const CanvasGroup* g = o->getComponent<CanvasGroup>();
        if (g && g->isActiveAndEnabled() && !g->interactable()) return false;
        if (o->getComponent<Canvas>()) break;
    }
    return true;
}

Object* UiSystem::routePointer(const PointerEvent& e) {
    switch (e.type) {
    case PointerEventType::Down: {
        const Element* hitElement = raycastFrom(e.position);
        Graphic* hit = hitElement ? hitElement->graphic : nullptr;
        Component* handler = hit ? handlerFor(hit->object()) : nullptr;
        const bool taken = handler && groupsAllowInteraction(handler->object());
        // A panel that takes input holds the finger as a control does, even off its buttons.
        downOnControl_[e.pointerId] =
            taken || (hitElement && hitElement->groups.inPanel && hitElement->groups.interactable);
        if (!taken) return nullptr;
        presses_[e.pointerId] = Press{Ref<Component>(handler), e.position};
        componentAs<PointerHandler>(handler)->onPointerDown(e);
        return nullptr;
    }
    case PointerEventType::Move: {
        auto it = presses_.find(e.pointerId);
        if (it == presses_.end()) return nullptr;
        it->second.at = e.position;
        if (Component* handler = it->second.handler.get())
            componentAs<PointerHandler>(handler)->onPointerMove(e);
        return nullptr;
    }
    case PointerEventType::Up:
    case PointerEventType::Cancel: {
        auto it = presses_.find(e.pointerId);
        if (it == presses_.end()) return nullptr;
        Ref<Component> pressed = it->second.handler;
        presses_.erase(it);
        Component* handler = pressed.get();
        if (!handler) return nullptr;
        componentAs<PointerHandler>(handler)->onPointerUp(e);
        // A cancelled touch lets go of what it held and presses nothing.
        if (!pressed.get() || e.type == PointerEventType::Cancel) return nullptr;
        Graphic* hit = raycast(e.position);
        if (!hit || handlerFor(hit->object()) != handler || !groupsAllowInteraction(handler->object()))
            return nullptr;
        Object& clicked = handler->object();
        componentAs<PointerHandler>(handler)->onPointerClick(e);
        return &clicked;
    }
    }
    return nullptr;
}

Object* UiSystem::press(Object& object) {
    layout();
    const RectTransform* rect = object.getComponent<RectTransform>();
    if (!rect || !object.activeInHierarchy()) return nullptr;
    const glm::vec2 centre = rect->screenRect().centre();
    routePointer({pressPointerId, PointerEventType::Down, centre});
    return routePointer({pressPointerId, PointerEventType::Up, centre});
}

const Button* UiSystem::heldButton(const Press& press) const {
    Component* handler = press.handler.get();
    const Button* button = componentAs<Button>(handler);
    if (!button || !button->isActiveAndEnabled() || !button->isInteractable()) return nullptr;
    // Slid off it, the press would not click: it stops looking pressed.
    const Element* hit = raycastFrom(press.at);
    if (!hit || handlerFor(hit->graphic->object()) != handler) return nullptr;
    return button;
}

const Button* UiSystem::heldButton(int pointerId) const {
    auto it = presses_.find(pointerId);
    return it == presses_.end() ? nullptr : heldButton(it->second);
}

void UiSystem::drawOverlay(Draw2D& draw) {
    layout();
    held_.clear();
    for (const auto& [id, press] : presses_)
        if (const Button* b = heldButton(press)) held_.push_back(b);
    const float screenHeight = static_cast<float>(draw.screenSize().y);
    for (const Element& e : elements_) {
        const RectTransform::ScreenRect r = drawnRect(e);
        const glm::vec2 topLeft(r.min.x, screenHeight - r.max.y);
        // A grown panel's pictures and words are drawn at its zoom; its words are asked for at the
        // rest of the text size, which its room did not give.
        const float zoom = e.rect->zoom();
        const float scale = e.graphic->transform().lossyScale().y * zoom;
        const float textScale = textScale_ / zoom;
        const Button* pressed = nullptr;
        if (!held_.empty())
            for (const Object* o = &e.graphic->object(); o && !pressed; o = o->parentObject())
                for (const Button* b : held_)
                    if (&b->object() == o) pressed = b;
        // A button that cannot be pressed now fades with all that is on it, as its owner chose.
        const float alpha = e.button && !e.button->interactable()
                                ? e.groups.alpha * std::clamp(e.button->disabledAlpha, 0.0f, 1.0f)
                                : e.groups.alpha;
        if (!pressed) {
            e.graphic->drawInto(draw, topLeft, r.max - r.min, alpha, scale, textScale);
            continue;
        }
        const RectTransform* buttonRect = pressed->getComponent<RectTransform>();
        const glm::vec2 centre = buttonRect ? buttonRect->screenRect().centre() : (r.min + r.max) * 0.5f;
        PressedDraw look(draw, {centre.x, screenHeight - centre.y}, pressed->pressedScale,
                         pressed->pressedShade);
        e.graphic->drawInto(look, topLeft, r.max - r.min, alpha, scale, textScale);
    }
    drawFocus(draw);
}

} // namespace engine
