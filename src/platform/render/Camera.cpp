#include "platform/render/Camera.h"

#include "platform/render/RenderSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Scene.h"

namespace engine {

GRIP_REGISTER(Camera) {
    b.field("fieldOfView", &Camera::fieldOfView_);
    b.field("near", &Camera::near_);
    b.field("far", &Camera::far_);
    b.field("depth", &Camera::depth_);
    b.field("clearColour", &Camera::clearColour_);
    b.field("targetTexture", &Camera::targetTexture_);
    b.field("idleRate", &Camera::idleRate_);
}

Camera* Camera::main(Scene& scene) {
    // Asked every frame (the view, the goal's marker, the creature's sight): the answer stands
    // until an object is made, destroyed, switched on or off or retagged, or a camera is switched
    // on or off (a camera leaving is switched off first).
    RenderSystem* render = scene.system<RenderSystem>();
    if (render) {
        const RenderSystem::MainCameraMemo& memo = render->mainCameraMemo();
        if (memo.known && memo.objects == scene.objectsVersion() && memo.cameras == render->camerasSwitched())
            return memo.camera;
    }
    // A walk that stops at the first, with no list made on the way.
    Camera* found = nullptr;
    scene.findWithTag("MainCamera", [&](const Object& o) {
        for (const auto& c : o.components())
            if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->isActiveAndEnabled()) {
                found = camera;
                return true;
            }
        return false;
    });
    if (render) render->mainCameraMemo() = {true, scene.objectsVersion(), render->camerasSwitched(), found};
    return found;
}

glm::mat4 Camera::viewMatrix() const {
    // Scale on the camera's object must not squash the view, so only position and rotation count.
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    // View space is x right, y up, z forward: a left-handed frame.
    const float nearClip = std::max(near_, 1e-4f);
    const float farClip = std::max(far_, nearClip * 1.001f);
    const float fov = glm::clamp(fieldOfView_, 1.0f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

glm::vec3 Camera::worldToViewportPoint(glm::vec3 world, float aspect) const {
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix(aspect) * view;
    if (std::abs(clip.w) < 1e-8f) return {0.5f, 0.5f, view.z};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

void Camera::onEnable() {
    RenderSystem::enrol(*this, true);
}

void Camera::onDisable() {
    RenderSystem::enrol(*this, false);
}

} // namespace engine
