#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/scene/SceneSystem.h"

namespace engine {

class Camera;
struct Mesh;
class Overlay;

// The scene's drawing. Each frame, with a display: every render-texture camera (by depth), then
// the screen cameras by depth (the first clears the screen, later ones only the depth so they draw
// on top), each showing every enabled mesh renderer and line renderer; then the overlays, lowest
// order first, in screen space. Without a display it draws nothing and changes nothing.
class RenderSystem : public SceneSystem {
public:
    // The scene file's "render" block.
    struct Settings {
        Color ambient{0.38f, 0.4f, 0.45f, 1.0f};
        Color skyColour{0.47f, 0.56f, 0.66f, 1.0f};
        bool fog = true;
        Color fogColour{0.47f, 0.56f, 0.66f, 1.0f};
        float fogStart = 25.0f;
        float fogEnd = 90.0f;
    };

    explicit RenderSystem(Scene& scene) : SceneSystem(scene) {}

    std::string_view settingsKey() const override { return "render"; }
    void readSettings(const nlohmann::json& block, LoadIssues& issues) override;
    void draw() override;

    const Settings& settings() const { return settings_; }
    Settings& settings() { return settings_; }

    void addOverlay(Overlay* overlay);
    void removeOverlay(Overlay* overlay);
    std::vector<Overlay*> overlaysInDrawOrder() const;

    // The cameras in the order draw() uses them: render-texture cameras first, then screen cameras,
    // each group by depth, ties in scene order.
    std::vector<Camera*> camerasInDrawOrder() const;

    // What the cameras of one frame draw, gathered once for all of them.
    struct Drawable {
        const Mesh* mesh;
        glm::mat4 model;
        Color colour;
        glm::vec3 centre; // bounding sphere in world space
        float radius;
    };

private:
    std::vector<Drawable> gatherMeshes() const;
    void drawCamera(Camera& camera, glm::ivec2 screen, bool firstOnScreen,
                    const std::vector<Drawable>& meshes);

    Settings settings_;
    std::vector<Overlay*> overlays_;
};

} // namespace engine
