// The keys' and the game controller's focus over the user interface (see UiSystem.h).
#include <algorithm>
#include <cmath>

#include "platform/render/Draw2D.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {

// A stick pushed past this far is one step of the focus; it must come back inside before the next.
constexpr float kStickStep = 0.6f;
// Pixels between a focused control's edge and its ring, and the ring's width.
constexpr float kRingGap = 6.0f, kRingWidth = 5.0f;
constexpr glm::vec4 kRingColour{1.0f, 0.82f, 0.2f, 1.0f};

bool anyDown(const Input& input, const char* key, const char* padButton) {
    return input.keyDown(key) || input.padButtonDown(padButton);
}

bool drawnSomewhere(const RectTransform::ScreenRect& r) {
    return r.max.x > r.min.x && r.max.y > r.min.y;
}

} // namespace

// Where a tap on the control would land now: on it, and not under something else that takes it.
bool UiSystem::reachable(const Component& handler, glm::vec2 at) const {
    const Element* hit = raycastFrom(at);
    return hit && handlerFor(hit->graphic->object()) == &handler && groupsAllowInteraction(handler.object());
}

bool UiSystem::findFocusables(std::vector<Focusable>& out, const CanvasGroup*& top) const {
    out.clear();
    // The focus panel drawn last is the one on top; while one is up only its controls count. What
    // is shrunk away to nothing (a pop-up or the intro closed by their scale) is not drawn.
    top = nullptr;
    for (const Element& e : elements_)
        if (e.scope && e.scope->isActiveAndEnabled() && e.scope->interactable() && e.groups.alpha > 0.0f &&
            e.graphic->isActiveAndEnabled() && drawnSomewhere(e.rect->screenRect()))
            top = e.scope;
    if (!top) return false;
    for (const Element& e : elements_) {
        if (!e.graphic->isActiveAndEnabled() || e.scope != top) continue;
        Component* handler = handlerFor(e.graphic->object());
        if (!handler || !e.groups.interactable || e.groups.alpha <= 0.05f) continue;
        if (std::any_of(out.begin(), out.end(), [&](const Focusable& f) { return f.handler == handler; }))
            continue;
        const RectTransform* rect = handler->getComponent<RectTransform>();
        if (!rect) continue;
        const RectTransform::ScreenRect r = rect->screenRect();
        if (!reachable(*handler, r.centre())) continue;
        if (componentAs<Joystick>(handler)) continue;
        const Button* button = componentAs<Button>(handler);
        if (button && !button->isInteractable()) continue;
        out.push_back({handler, r, button && button->focusFirst});
    }
    return !out.empty();
}

Object* UiSystem::focused() const {
    Component* c = navigating_ ? focus_.get() : nullptr;
    return c ? &c->object() : nullptr;
}

// Toward the nearest control in that direction, counting a step aside twice as far as one ahead, so
// a column is walked down before a neighbour across is taken.
void UiSystem::moveFocus(const std::vector<Focusable>& all, glm::vec2 direction) {
    const Focusable* from = nullptr;
    for (const Focusable& f : all)
        if (f.handler == focus_.get()) from = &f;
    if (!from) return;
    const glm::vec2 at = from->rect.centre();
    const Focusable* best = nullptr;
    float bestScore = 0.0f;
    for (const Focusable& f : all) {
        if (&f == from) continue;
        const glm::vec2 v = f.rect.centre() - at;
        const float ahead = glm::dot(v, direction);
        if (ahead <= 1.0f) continue;
        const float aside = std::abs(v.x * direction.y - v.y * direction.x);
        const float score = ahead + 2.0f * aside;
        if (!best || score < bestScore) {
            best = &f;
            bestScore = score;
        }
    }
    if (best) focus_.reset(best->handler);
}

void UiSystem::followScope(const CanvasGroup* top) {
    if (top == scope_) return;
    if (!top) {
        below_.clear();
        returnTo_.reset();
    } else if (auto back =
                   std::find_if(below_.begin(), below_.end(), [&](const Below& b) { return b.scope == top; });
               back != below_.end()) {
        // Back to a panel that lay below: to the control that opened the one above, once it can be
        // reached (what lay over it may still be fading).
        returnTo_ = back->focus;
        below_.erase(back, below_.end());
    } else if (scope_) {
        below_.push_back({scope_, walked_});
    }
    walked_.reset();
    scope_ = top;
}

void UiSystem::navigate(Input& input) {
    // The focus as the panel on top had it at the last frame its controls were walked: one opening
    // over it may cover them a frame before it shows, and the focus goes back there afterwards.
    if (navigating_ && focus_) walked_ = focus_;
    std::vector<Focusable> all;
    const CanvasGroup* top = nullptr;
    navigating_ = findFocusables(all, top);
    followScope(top);
    input.setMenusTakeKeys(navigating_);
    if (input.pointerDown()) focusShown_ = false;
    if (!navigating_) {
        focus_.reset();
        firsts_.clear();
        return;
    }
    if (Component* back = returnTo_.get();
        back && std::any_of(all.begin(), all.end(), [&](const Focusable& f) { return f.handler == back; })) {
        focus_.reset(back);
        returnTo_.reset();
        // Its marked control is no news: it was there before the panel above came.
        firsts_.clear();
        for (const Focusable& f : all)
            if (f.first) firsts_.push_back(f.handler);
    }
    const bool stillThere =
        std::any_of(all.begin(), all.end(), [&](const Focusable& f) { return f.handler == focus_.get(); });
    // A screen or panel that comes up (or ends its fade in) brings its marked control: the focus
    // goes there even if it found something else to rest on while the screen was on its way.
    // Of several marked controls coming at once (the guide's offer beside its page buttons), the
    // first drawn wins.
    std::vector<const Component*> firsts;
    const Focusable* newFirst = nullptr;
    for (const Focusable& f : all)
        if (f.first) {
            firsts.push_back(f.handler);
            if (!newFirst && std::find(firsts_.begin(), firsts_.end(), f.handler) == firsts_.end())
                newFirst = &f;
        }
    firsts_ = std::move(firsts);
    if (!stillThere || newFirst) {
        // The marked control, else the one nearest the top-left corner (a step down counting twice
        // a step across, so the first of the left column wins over one high up on the right).
        const Focusable* start = newFirst;
        for (const Focusable& f : all)
            if (!newFirst && f.first) start = &f;
        auto fromCorner = [](const Focusable& f) { return f.rect.min.x - 2.0f * f.rect.max.y; };
        if (!start)
            for (const Focusable& f : all)
                if (!start || fromCorner(f) < fromCorner(*start)) start = &f;
        focus_.reset(start->handler);
    }
    glm::vec2 step(0.0f);
    if (anyDown(input, "Up", "dpup")) step = {0, 1};
    if (anyDown(input, "Down", "dpdown")) step = {0, -1};
    if (anyDown(input, "Left", "dpleft")) step = {-1, 0};
    if (anyDown(input, "Right", "dpright")) step = {1, 0};
    // The left stick steps too, once for each push out from the middle.
    const glm::vec2 stick = input.padLeftStick();
    if (glm::length(lastStick_) < kStickStep && glm::length(stick) >= kStickStep)
        step = std::abs(stick.x) > std::abs(stick.y) ? glm::vec2(stick.x > 0 ? 1 : -1, 0)
                                                     : glm::vec2(0, stick.y > 0 ? 1 : -1);
    lastStick_ = stick;
    const bool confirm = anyDown(input, "Return", "a") || input.keyDown("Keypad Enter");
    if (step != glm::vec2(0.0f) || confirm) {
        returnTo_.reset(); // the player has gone on from wherever the focus came back to
        // A hidden ring shows where the focus is before it moves.
        const bool wasShown = focusShown_;
        focusShown_ = true;
        if (!wasShown && !confirm) return;
    }
    Component* current = focus_.get();
    if (Slider* slider = componentAs<Slider>(current); slider && step.x != 0.0f) {
        const float by =
            slider->step() > 0.0f ? slider->step() : (slider->maxValue() - slider->minValue()) / 10.0f;
        slider->setValue(slider->value() + by * step.x);
        return;
    }
    if (step != glm::vec2(0.0f)) moveFocus(all, step);
    if (confirm && current) press(current->object());
}

void UiSystem::drawFocus(Draw2D& draw) const {
    const Component* c = navigating_ && focusShown_ ? focus_.get() : nullptr;
    const RectTransform* rect = c ? c->getComponent<RectTransform>() : nullptr;
    if (!rect) return;
    const RectTransform::ScreenRect r = rect->screenRect();
    const float h = static_cast<float>(draw.screenSize().y);
    const glm::vec2 lo = r.min - glm::vec2(kRingGap), hi = r.max + glm::vec2(kRingGap);
    const glm::vec2 topLeft(lo.x, h - hi.y), size = hi - lo;
    draw.quad(topLeft, {size.x, kRingWidth}, kRingColour);
    draw.quad({topLeft.x, topLeft.y + size.y - kRingWidth}, {size.x, kRingWidth}, kRingColour);
    draw.quad(topLeft, {kRingWidth, size.y}, kRingColour);
    draw.quad({topLeft.x + size.x - kRingWidth, topLeft.y}, {kRingWidth, size.y}, kRingColour);
}

} // namespace engine
