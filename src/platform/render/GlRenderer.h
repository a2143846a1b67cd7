#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Draw2D.h"

namespace engine {

struct Mesh;
struct Texture;

// How a camera's view is lit: one directional light, ambient light and linear distance fog.
struct SceneLighting {
    glm::vec3 lightDirection{0.3f, -1.0f, 0.5f}; // the way the light travels, world space
    glm::vec3 lightColour{1.0f};                 // colour times intensity
    glm::vec3 ambient{0.35f};
    glm::vec3 fogColour{0.6f, 0.65f, 0.7f};
    float fogStart = 20.0f, fogEnd = 80.0f;
    bool fog = true;
};

struct MeshInstance {
    glm::mat4 model;
    glm::vec4 colour;
};

// The GL ES 3.0 programs and buffers of the current display. Everything here needs a Display; ask
// available() first. Made lazily, remade when a new display (a new context) is opened.
class GlRenderer {
public:
    static bool available();
    static GlRenderer& current();
    // Called by the display as it closes, while its context is still current.
    static void shutdown();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void beginView(const glm::mat4& view, const glm::mat4& projection, glm::vec3 eye,
                   const SceneLighting& lighting);
    // Many copies of one mesh in one call; blend for see-through colours.
    void drawMeshes(const Mesh& mesh, const MeshInstance* instances, std::size_t count, bool blend);
    // Unlit triangles in world space (lines as ribbons), fogged like the rest of the view.
    void drawWorldTriangles(const std::vector<glm::vec3>& vertices, glm::vec4 colour);
    // Screen-space triangles in pixels, y down; straight alpha.
    void draw2D(const Vertex2D* vertices, std::size_t count, const Texture* texture, glm::ivec2 screen);

private:
    GlRenderer();
    unsigned textureFor(const Texture* texture);

    unsigned generation_ = 0;
    unsigned litProgram_ = 0, flatProgram_ = 0, uiProgram_ = 0;
    int litViewProj_ = -1, litEye_ = -1, litLightDir_ = -1, litLightColour_ = -1, litAmbient_ = -1,
        litFogColour_ = -1, litFogRange_ = -1;
    int flatViewProj_ = -1, flatColour_ = -1, flatEye_ = -1, flatFogColour_ = -1, flatFogRange_ = -1;
    int uiScreen_ = -1, uiTexture_ = -1;
    unsigned instanceVbo_ = 0;
    std::vector<float> instanceData_;
    unsigned streamVao_ = 0, streamVbo_ = 0, uiVao_ = 0, uiVbo_ = 0, whiteTexture_ = 0;
    glm::mat4 viewProjection_{1.0f};
};

} // namespace engine
