#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

namespace engine {

// A perspective view along the object's +z. It draws to the screen, or into its targetTexture when
// one is set (the menu's chapter previews). A clearColour with alpha 0 (the default) means "clear
// with the scene's sky colour". A camera drawing into a texture with an idleRate is a live preview
// (a model turning slowly): what it shows changing does not keep the screen awake, and a screen
// that is otherwise still idles at that many frames a second instead of the idle rate, so the
// preview goes on turning at it (RenderSystem::idleRate).
class Camera : public Component {
    GRIP_COMPONENT(Camera)

    // The camera the player sees through: the first enabled camera on an active object tagged
    // "MainCamera", or null.
    static Camera* main(Scene& scene);

    float fieldOfView() const { return fieldOfView_; } // vertical, degrees
    float nearClip() const { return near_; }
    float farClip() const { return far_; }
    float depth() const { return depth_; }
    Color clearColour() const { return clearColour_; }
    int idleRate() const { return idleRate_; }
    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    // A world point to viewport coordinates: x, y in 0..1 from the bottom left, z the distance
    // along the view axis (negative behind the camera).
    glm::vec3 worldToViewportPoint(glm::vec3 world, float aspect) const;

protected:
    // Joins the render system's list while enabled, so drawing finds it without a walk of the scene.
    void onEnable() override;
    void onDisable() override;

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float depth_ = 0.0f;
    int idleRate_ = 0;
    Color clearColour_{0.0f, 0.0f, 0.0f, 0.0f};
    std::shared_ptr<RenderTexture> targetTexture_;
};

} // namespace engine
