/*
 * Each request writes the colour to the renderer looked up at start, while pressed_ lets the
 * sinking part run at most once.
 */
#include "mechanisms/changeButtonMat.h"

GRIP_REGISTER(changeButtonMat) {
    b.field("_Color", &changeButtonMat::_Color);
    b.field("pressedHeight", &changeButtonMat::pressedHeight);
    b.op("ChangeMat", &changeButtonMat::ChangeMat);
}

void changeButtonMat::onStart() {
    meshRenderer.reset(getComponent<engine::MeshRenderer>());
}

void changeButtonMat::ChangeMat() {
    if (engine::MeshRenderer* r = meshRenderer.get()) r->material().colour = _Color;
    if (pressedHeight <= 0.0f || pressed_) return;
    pressed_ = true;
    engine::Transform& t = transform();
    glm::vec3 scale = t.localScale();
    glm::vec3 at = t.localPosition();
    if (pressedHeight >= scale.y) return;
    // Half the lost height comes off the position: going from 0.4 to 0.1 lowers the centre by
    // 0.15, and the bottom stays 0.2 below the old centre.
    at.y -= (scale.y - pressedHeight) * 0.5f;
    scale.y = pressedHeight;
    t.setLocalScale(scale);
    t.setLocalPosition(at);
}
