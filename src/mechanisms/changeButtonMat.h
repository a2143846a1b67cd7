#pragma once

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

// Recolours its object on request, a world button that shows it has been used. Only this
// object's own copy of the material changes; others sharing the material keep their colour.
// With pressedHeight above 0 the button also sinks, a sign of use that does not rest on colour:
// its height (the object's scale across the built-in cube) becomes pressedHeight, its bottom where
// it was, once, however often it is asked.
class changeButtonMat : public engine::Component {
    GRIP_COMPONENT(changeButtonMat)

    engine::Color _Color{1.0f, 1.0f, 1.0f, 1.0f};
    float pressedHeight = 0.0f;

    void ChangeMat();

protected:
    void onStart() override;

private:
    engine::Ref<engine::MeshRenderer> meshRenderer;
    bool pressed_ = false;
};
