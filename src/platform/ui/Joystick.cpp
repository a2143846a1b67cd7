#include "platform/ui/Joystick.h"

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"

namespace engine {

GRIP_REGISTER(Joystick) {
    b.field("handleRange", &Joystick::handleRange_);
    b.field("handle", &Joystick::handle_);
    b.readOnly("joypressed", &Joystick::joypressed);
}

glm::vec2 Joystick::direction() const {
    if (pointer_) return touchDirection_;
    if (!isActiveAndEnabled()) return glm::vec2(0.0f);
    const Input* input = scene().context().get<Input>();
    const std::optional<glm::vec2> stand = input ? input->joystickOverride() : std::nullopt;
    if (!stand) return glm::vec2(0.0f);
    const glm::vec2 d = glm::clamp(*stand, glm::vec2(-1.0f), glm::vec2(1.0f));
    // A diagonal (1, 1) becomes about (0.71, 0.71), no faster than a straight push; shorter
    // deflections keep their length.
    return glm::length(d) > 1.0f ? glm::normalize(d) : d;
}

void Joystick::onPointerDown(const PointerEvent& e) {
    if (pointer_) return;
    pointer_ = e.pointerId;
    joypressed = true;
    follow(e.position);
}

void Joystick::onPointerMove(const PointerEvent& e) {
    // With no pointer held, the empty optional equals no id, so stray moves are ignored.
    if (pointer_ == e.pointerId) follow(e.position);
}

void Joystick::onPointerUp(const PointerEvent& e) {
    if (pointer_ == e.pointerId) release();
}

void Joystick::onDisable() {
    release();
}

void Joystick::onLateUpdate() {
    if (RectTransform* handle = handleRect()) handle->setAnchoredPosition(direction() * handleRange_);
}

void Joystick::follow(glm::vec2 screenPoint) {
    const RectTransform* base = getComponent<RectTransform>();
    if (!base) return;
    // The range is in canvas units; on screen it scales with the canvas (and the base's own scale).
    const float rangePixels = handleRange_ * transform().lossyScale().x;
    if (rangePixels <= 0.0f) return;
    // With a range of 200 pixels, a finger 100 pixels right of the centre gives (0.5, 0); at 300
    // pixels, 1.5 is cut to 1.
    glm::vec2 d = (screenPoint - base->screenRect().centre()) / rangePixels;
    if (glm::length(d) > 1.0f) d = glm::normalize(d);
    touchDirection_ = d;
}

void Joystick::release() {
    pointer_.reset();
    joypressed = false;
    touchDirection_ = glm::vec2(0.0f);
}

RectTransform* Joystick::handleRect() const {
    if (RectTransform* h = handle_.get()) return h;
    // With no handle set, the first child that has a RectTransform serves.
    for (Object* child : object().childObjects())
        if (auto* r = child->getComponent<RectTransform>()) return r;
    return nullptr;
}

} // namespace engine
