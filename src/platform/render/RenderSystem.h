#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/GlDraw2D.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/LampReach.h"
#include "platform/scene/SceneSystem.h"

namespace engine {

class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
struct Mesh;
class Overlay;
struct Texture;

// The scene's drawing. Each frame, with a display: the sun's shadow map around the main camera,
// then every render-texture camera (by depth), then the screen cameras by depth (the first clears
// the screen, later ones only the depth so they draw on top), each showing every enabled mesh
// renderer (opaque ones batched by texture and mesh), the sky dome, see-through meshes far to
// near, and the line renderers; then the overlays, lowest order first, in screen space, at the
// window's full size. The screen cameras draw into the view's own target when the display's view
// scale is below 1 (scaled up onto the window after them), and a paused game's view is kept there
// and shown without drawing it again. Every frame is signed as it is drawn, so a still screen can
// be told (stillScreen). Without a display it draws nothing and changes nothing.
// The enabled components of one kind that drawing uses, in the order they were enabled: they join
// and leave as they are enabled and disabled, as colliders do with physics, so a frame walks no
// scene tree to find them.
template <class T>
class Enrolled {
public:
    void set(T& item, bool on) {
        const auto at = std::find(items_.begin(), items_.end(), &item);
        if (on && at == items_.end()) items_.push_back(&item);
        if (!on && at != items_.end()) items_.erase(at);
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

class RenderSystem : public SceneSystem {
public:
    // The scene file's "render" block. Colours are as a person picks them (sRGB); drawing turns
    // them into linear light.
    struct Settings {
        Color ambient{0.38f, 0.4f, 0.45f, 1.0f};       // from the sky, on faces that look up
        Color groundAmbient{0.19f, 0.2f, 0.22f, 1.0f}; // from below, on faces that look down
        Color skyColour{0.47f, 0.56f, 0.66f, 1.0f};    // the sky at the horizon (and the clear colour)
        Color skyTop{0.3f, 0.42f, 0.6f, 1.0f};         // the sky straight up
        Color skyGround{0.3f, 0.3f, 0.3f, 1.0f};       // below the horizon
        bool fog = true;
        Color fogColour{0.47f, 0.56f, 0.66f, 1.0f};
        float fogStart = 25.0f;
        float fogEnd = 90.0f;
        float exposure = 1.0f;
        // The sun's shadow map: shadowSize texels square over shadowDistance units either side
        // of the main camera.
        bool shadows = true;
        int shadowSize = 1024;
        float shadowDistance = 30.0f;
        // Lower floors are darker: from a camera height of dimFrom down to dimTo, the sky, the
        // ambient light and the sun fade to dimLevel of their strength (1 leaves them alone).
        float dimFrom = 0.0f;
        float dimTo = -10.0f;
        float dimLevel = 1.0f;
        // A still screen (stillScreen) slows down even while the game runs: a menu. A paused game's
        // always may.
        bool idleWhenStill = false;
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

    // The last frame drawn showed what the one before it showed, and nothing is under way that would
    // change it (no tween running on either clock), in a paused game or a scene whose screen may
    // idle: the window can wait for the player at a low rate (Display::setIdle).
    bool stillScreen() const;
    // The frames a second a still screen idles at: the idle rate, or the highest idleRate of the
    // live previews drawn in the last frame (Camera::idleRate), whose turning the screen's
    // stillness leaves out.
    int idleRate() const;

    // The cameras in the order draw() uses them: render-texture cameras first, then screen cameras,
    // each group by depth, ties in scene order.
    std::vector<Camera*> camerasInDrawOrder() const;

    // What a mesh, lamp, line or camera calls as it is enabled (on) and disabled (off).
    static void enrol(MeshRenderer& mesh, bool on);
    static void enrol(Light& light, bool on);
    static void enrol(LineRenderer& line, bool on);
    static void enrol(Camera& camera, bool on);

    // Camera::main's last answer, with the scene's objects version and the count of cameras
    // switched on or off when it was found: asked every frame, it is looked for again only once
    // either has changed.
    struct MainCameraMemo {
        bool known = false;
        std::uint64_t objects = 0;
        std::uint64_t cameras = 0;
        Camera* camera = nullptr;
    };
    MainCameraMemo& mainCameraMemo() { return mainCamera_; }
    std::uint64_t camerasSwitched() const { return camerasSwitched_; }

    // How bright the sky, ambient and sun are for a camera at this height (dimFrom .. dimTo).
    float dimAt(float height) const;

    // What the last frame did to the sun's shadow map: nothing (no map), kept it as it was, mended
    // it where casters moved, or drew it whole; how many texels it cleared and drew again, and how
    // many casters it drew (one caster drawn into two mended regions counts twice).
    enum class ShadowMapWork { None, Kept, Mended, Whole };
    struct ShadowMapStats {
        ShadowMapWork work = ShadowMapWork::None;
        long texels = 0;
        int casters = 0;
    };
    const ShadowMapStats& shadowMapStats() const { return shadowStats_; }

    // What the cameras of one frame draw, gathered once for all of them.
    struct Drawable {
        const MeshRenderer* owner;
        const Mesh* mesh;
        const Texture* texture;
        MeshInstance instance;
        glm::vec3 centre; // bounding sphere in world space
        float radius;
        // The box round it in world space, when the object's axes stand square to each other (no
        // shear from a scaled parent): half sizes along its three unit axes; else all zero.
        glm::mat3 boxAxes;
        glm::vec3 boxHalfSize;
        bool castsShadow;
        Culling culling; // a closed solid's back faces are skipped
        // For the camera being drawn: how far its bounds are from the eye, and which of the
        // view's lamps (bit i: the view's light i) reach them.
        float distance = 0.0f;
        unsigned lights = 0;
        bool sunlit = true; // false: the level's blocks keep the sun from all of it
    };
    // One instanced call: every visible copy of a mesh painted with the same texture and reached
    // by the same lamps, nearest first.
    struct Batch {
        const Mesh* mesh;
        const Texture* texture;
        unsigned lights;
        Culling culling;
        bool sunlit;
        float nearest;
        std::vector<MeshInstance> instances;
    };

private:
    void gatherMeshes();
    void gatherLights();
    void drawShadowMap(const Camera* around);
    // What one camera draws from this frame: where it looks from, how it projects, its lamps and
    // the planes of its frustum.
    struct View {
        glm::mat4 view{1.0f}, projection{1.0f};
        glm::vec3 eye{0.0f};
        SceneLighting lighting;
        bool ownClear = false; // a clear colour of its own instead of the sky
        std::array<glm::vec4, 6> planes{};
        bool sees(const Drawable& d) const;
        unsigned lampsReaching(const Drawable& d) const;
    };
    // Where the screen cameras draw: the screen itself, or the view's own target; its size, and the
    // screen's size, whose shape the views keep.
    struct ScreenTarget {
        unsigned framebuffer;
        glm::ivec2 size, shape;
    };
    // The shadow map, the render-texture cameras and the screen cameras, into their targets.
    void drawViews(const std::vector<Camera*>& cameras, const ScreenTarget& screen);
    // Whether the view's target still holds the view this system drew last, at this size.
    bool viewHeld(const GlRenderer& gl, glm::ivec2 view) const;
    // The target now holds the view just drawn.
    void holdView(const GlRenderer& gl, glm::ivec2 view);
    void drawCamera(Camera& camera, const ScreenTarget& screen, bool firstOnScreen);
    std::optional<View> beginTarget(Camera& camera, const ScreenTarget& screen, bool firstOnScreen,
                                    GlRenderer& gl);
    void sortVisible(const View& view);
    void drawOccluderDepth(GlRenderer& gl);
    void drawOpaque(GlRenderer& gl);
    void drawSeeThrough(GlRenderer& gl);
    void drawLines(glm::vec3 eye, GlRenderer& gl);
    void sign(const Camera& camera, const View& view);
    // Draws the overlays, or only signs them, after the views; the frame's signature.
    std::uint64_t overlaysSignature(glm::ivec2 screen, GlDraw2D::Mode mode);
    // Sorts the visible opaque drawables by texture, mesh, lamps and distance into batches_, and
    // batchOrder_ lists the batches nearest first.
    void batch(const std::vector<const Drawable*>& visible);
    SceneLighting lightingFor(glm::vec3 eye) const;

    template <class T>
    static void enrolIn(Enrolled<T> RenderSystem::*list, T& component, bool on);

    Settings settings_;
    // What the view's target holds: the view this system drew last (when it drew into it), in which
    // GL context, at which of the target's versions and size.
    struct HeldView {
        bool inTarget = false;
        unsigned generation = 0, version = 0;
        glm::ivec2 size{0, 0};
    };
    HeldView heldView_;
    // What the views showed this frame and what the view's target holds; whether this frame's
    // picture, the overlays' too, was the last frame's.
    FrameSignature viewSignature_, heldSignature_;
    std::uint64_t lastFrameSignature_ = 0;
    std::uint64_t shadowDraws_ = 0;
    bool sameAsBefore_ = false;
    int previewRate_ = 0;
    std::vector<Overlay*> overlays_;
    Enrolled<MeshRenderer> meshes_;
    Enrolled<Light> lights_;
    Enrolled<LineRenderer> lines_;
    Enrolled<Camera> cameras_;
    std::uint64_t camerasSwitched_ = 0;
    MainCameraMemo mainCamera_;
    // Kept between frames so that a settled frame allocates nothing.
    std::vector<Drawable> drawables_;
    std::vector<const Drawable*> visible_;
    std::vector<std::pair<float, const Drawable*>> seeThrough_;
    std::vector<Batch> batches_;
    std::size_t batchesUsed_ = 0;
    std::vector<std::size_t> batchOrder_;
    std::vector<const Drawable*> occluders_;
    std::vector<MeshInstance> occluderInstances_;
    // What the shadow map in the renderer holds, so a frame where neither the sun's box nor any
    // caster moved keeps it instead of drawing it again, and one where only some casters moved
    // draws again only the texels they covered before or cover now.
    struct ShadowCaster {
        const Mesh* mesh;
        glm::mat4 model;
        glm::vec3 centre; // bounding sphere in world space
        float radius;
        bool operator==(const ShadowCaster&) const = default;
    };
    // Where the texels a caster can cover lie in the map: x0, y0, x1, y1 (x1 and y1 past the end).
    glm::ivec4 shadowTexels(const ShadowCaster& caster, const glm::mat4& lightViewProjection, int size) const;
    // The regions of the map to draw again, when the casters are those of the map held and only
    // some moved; false when the map is better drawn whole.
    bool shadowRegionsToMend(int size, const glm::mat4& lightViewProjection);
    std::vector<ShadowCaster> shadowCasters_, lastShadowCasters_;
    std::vector<glm::ivec4> shadowRegions_, shadowTexelsOf_;
    std::vector<const Drawable*> shadowVisible_, shadowInRegion_;
    ShadowMapStats shadowStats_;
    glm::mat4 lastShadowViewProjection_{0.0f};
    int lastShadowSize_ = 0;
    unsigned lastShadowGeneration_ = 0, lastShadowVersion_ = 0;
    const Light* sun_ = nullptr;
    std::vector<const Light*> lamps_;
    // Which lamps the level's solid blocks keep from each mesh.
    LampReach reach_;
    bool shadowsDrawn_ = false;
    glm::mat4 shadowMatrix_{1.0f};
    float shadowTexel_ = 0.05f;
};

} // namespace engine
