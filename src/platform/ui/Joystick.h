#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace engine {

class RectTransform;

// The on-screen joystick: a base (this element) and a handle (a child element) that follows the
// finger within handleRange canvas units of the base's centre. It belongs to the one pointer that
// went down on it until that pointer is released; other fingers neither move nor release it.
// Untouched, it reads the input's stand-in (arrow keys and WASD, or a script's deflection).
class Joystick : public Component, public PointerHandler {
    GRIP_COMPONENT(Joystick)
public:
    // Read by the game: true from a pointer's down on the joystick until that pointer's up.
    bool joypressed = false;

    // Two axes in -1..1, length at most 1; zero while untouched.
    glm::vec2 direction() const;
    float horizontal() const { return direction().x; }
    float vertical() const { return direction().y; }
    bool pressed() const { return joypressed; }
    float handleRange() const { return handleRange_; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerMove(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

protected:
    void onDisable() override;
    void onLateUpdate() override;

private:
    void follow(glm::vec2 screenPoint);
    void release();
    RectTransform* handleRect() const;

    float handleRange_ = 100.0f;
    Ref<RectTransform> handle_;
    std::optional<int> pointer_;
    glm::vec2 touchDirection_{0.0f};
};

} // namespace engine
