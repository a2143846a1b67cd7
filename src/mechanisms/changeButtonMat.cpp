#include "mechanisms/changeButtonMat.h"

GRIP_REGISTER(changeButtonMat) {
    b.field("_Color", &changeButtonMat::_Color);
    b.op("ChangeMat", &changeButtonMat::ChangeMat);
}

void changeButtonMat::onStart() {
    meshRenderer.reset(getComponent<engine::MeshRenderer>());
}

void changeButtonMat::ChangeMat() {
    if (engine::MeshRenderer* r = meshRenderer.get()) r->material().colour = _Color;
}
