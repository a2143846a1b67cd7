#pragma once

#include <optional>

#include <cstdint>

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Draw2D.h"

namespace engine {

struct Mesh;
struct Texture;

// A point or spot light as one view sees it; colours in linear light, times intensity.
struct LightSource {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // a spot's axis
    glm::vec3 colour{1.0f};
    float range = 10.0f;
    bool spot = false;
    float cosOuter = -1.0f, cosInner = -1.0f; // a spot's cone edge and where it is at full strength
    const void* owner = nullptr;              // the scene's light it stands for, if any
};

// How a camera's view is lit. Every colour here is in linear light: the shaders light in linear
// colour and bring the result to the screen through a tone curve and the display's gamma.
struct SceneLighting {
    static constexpr int maxLights = 8;

    glm::vec3 sunDirection{0.3f, -1.0f, 0.5f}; // the way the sunlight travels, world space
    glm::vec3 sunColour{1.0f};                 // colour times intensity
    glm::vec3 skyAmbient{0.35f};               // ambient light from above ...
    glm::vec3 groundAmbient{0.15f};            // ... and from below, blended by a face's facing
    std::vector<LightSource> lights;           // at most maxLights are used
    glm::vec3 fogColour{0.6f, 0.65f, 0.7f};
    float fogStart = 20.0f, fogEnd = 80.0f;
    bool fog = true;
    float exposure = 1.0f;
    // The sky dome: zenith, horizon and the colour below the horizon.
    glm::vec3 skyTop{0.3f, 0.4f, 0.6f}, skyHorizon{0.6f, 0.65f, 0.7f}, skyBelow{0.3f, 0.3f, 0.3f};
    // The sun's shadow map, when one was drawn this frame: world to map (0..1 in x, y and depth).
    bool shadows = false;
    glm::mat4 shadowMatrix{1.0f};
    float shadowWorldTexel = 0.05f; // one map texel in world units
};

struct MeshInstance {
    glm::mat4 model;
    glm::vec4 colour;   // linear, alpha straight
    glm::vec4 emission; // linear rgb, specular strength in w
    glm::vec3 boxScale; // the object's scale over the texture's tile size, for box mapping
};

// Which faces of a draw's triangles are drawn. A closed solid's back faces are hidden behind its
// front, so they are skipped; a mirrored copy (a negative scale) winds the other way round.
enum class Culling { None, Back, BackMirrored };

// The GL ES 3.0 programs and buffers of one display's context: Display::renderer() makes it on
// first use, and it goes with the display.
class GlRenderer {
public:
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The sun's shadow map: begin binds it as the target (size x size texels, cleared), draw the
    // casters with lightViewProjection, end goes back to no target. The map stays for the views.
    // With a region (x, y, width, height in texels, inside a map already of this size) only that
    // region is cleared and drawn; the rest of the map stays as it was.
    void beginShadowMap(int size, const glm::mat4& lightViewProjection, glm::ivec4 region = glm::ivec4(0));
    void drawShadowCasters(const Mesh& mesh, const MeshInstance* instances, std::size_t count);
    void endShadowMap();
    // Changes each time a shadow map is begun, so a scene can tell whether the map is still the
    // one it drew.
    unsigned shadowMapVersion() const { return shadowMapVersion_; }

    // Draws from now on into a framebuffer (0: the screen) of the given size, its depth writable;
    // clears its colour (to `colour`) and depth, only its depth, or nothing.
    enum class Clear { Nothing, Depth, All };
    void beginTarget(unsigned framebuffer, glm::ivec2 size, Clear clear, glm::vec3 colour = glm::vec3(0.0f));
    void beginView(const glm::mat4& view, const glm::mat4& projection, glm::vec3 eye,
                   const SceneLighting& lighting);
    // Depth only, before the lit meshes: every pixel's nearest surface is known before any is
    // lit, so each pixel is lit once however many surfaces cover it.
    void drawDepth(const Mesh& mesh, const MeshInstance* instances, std::size_t count,
                   Culling culling = Culling::None);
    // Many copies of one mesh in one call, painted with texture (null for none); blend for
    // see-through colours. lights says which of the view's lamps (bit i: lighting.lights[i])
    // reach these copies: with none, the lamps are left out of the call altogether; with some,
    // each pixel adds up those lamps (on a flat face, only as far as the last one in front of the
    // face and within its range of the face's plane). Copies that are not sunlit lie wholly in
    // the shadow of the level's blocks: the sun and its shadow map are left out of the call.
    void drawMeshes(const Mesh& mesh, const MeshInstance* instances, std::size_t count,
                    const Texture* texture, bool blend, unsigned lights = ~0u,
                    Culling culling = Culling::None, bool sunlit = true);
    // The sky dome behind everything drawn so far in this view (it fills only the empty pixels).
    void drawSky();
    // Line ribbons in world space, six vertices a segment as LineRibbon builds them: shaded
    // across their width like a thin tube, fogged like the rest of the view.
    void drawWorldTriangles(const std::vector<glm::vec3>& vertices, glm::vec4 colour);
    // Screen-space triangles in pixels, y down; straight alpha.
    void draw2D(const Vertex2D* vertices, std::size_t count, const Texture* texture, glm::ivec2 screen);
    // The GPU objects of the engine's meshes, pictures and render targets, made, filled and freed
    // here, so that every GL call of the engine lives in the renderer. Each takes the names it
    // fills in (0 where there is none yet) and keeps those it is given.
    //   A mesh: vertices of 10 floats (position, normal, colour) and indices in threes.
    static void uploadMesh(unsigned& vao, unsigned& vbo, unsigned& ibo, const std::vector<float>& vertices,
                           const std::vector<std::uint32_t>& indices);
    static void deleteMesh(unsigned vao, unsigned vbo, unsigned ibo);
    //   A picture: drawn as it is (the UI, a render texture's colour), or as a surface (sRGB,
    //   mipmapped, repeating across a face).
    enum class PictureUse { AsIs, Surface };
    static void uploadPicture(unsigned& texture, int width, int height, const unsigned char* rgba,
                              PictureUse use);
    static void deleteTexture(unsigned texture);
    //   A render target: a colour texture of the size with a depth buffer; false when the driver
    //   says the framebuffer is not complete.
    static bool makeRenderTarget(unsigned& texture, unsigned& depth, unsigned& framebuffer, int width,
                                 int height);
    static void deleteRenderTarget(unsigned depth, unsigned framebuffer);
    // The 3D view's own target: a colour texture with a depth buffer of the view's size, which the
    // screen cameras draw into when the view is drawn at less than the screen's size, or kept while
    // nothing in it can change (a paused game). viewTarget makes it (again, at a new size) and
    // returns its framebuffer; each call counts a new viewTargetVersion(), so whoever drew into it
    // last can tell whether it still holds their picture. keepScreenAsView copies the screen, as a
    // full-size view was drawn there, into the target. presentView scales it onto the whole screen
    // (pixel for pixel at the same size, filtered when smaller).
    unsigned viewTarget(glm::ivec2 size);
    unsigned viewTargetVersion() const { return viewTargetVersion_; }
    void keepScreenAsView(glm::ivec2 screen);
    void presentView(glm::ivec2 screen);
    // The screen's pixels (its framebuffer's), bottom row first, four bytes each.
    static void readScreen(glm::ivec2 size, unsigned char* rgba);
    // Limits drawing to a rectangle of the screen (x, y from the bottom left, width, height), or
    // draws everywhere again (nullopt).
    static void clip(std::optional<glm::ivec4> rectangle);

    // Waits until everything asked of the context so far is drawn. A benchmark ends its frames
    // with it: an offscreen surface's swap presents nothing, and a software rasteriser may then
    // keep a frame's work queued (or never do it) instead of drawing it.
    void finish();

private:
    // The Display::generation() of the context these names belong to.
    unsigned generation_ = 0;
    friend class Display;
    GlRenderer();
    unsigned textureFor(const Texture* texture);
    struct LitProgram;
    LitProgram& litVariant(unsigned variant);
    void useLights(LitProgram& lit, unsigned lights);
    void uploadInstances(const Mesh& mesh, const MeshInstance* instances, std::size_t count);
    // Every instanced draw: the copies uploaded into the mesh's vertex array, then drawn at once.
    void drawInstances(unsigned vao, const Mesh& mesh, const MeshInstance* instances, std::size_t count);
    void cull(Culling culling);

    unsigned flatProgram_ = 0, uiProgram_ = 0, skyProgram_ = 0, depthProgram_ = 0;
    // The lit program's variants, by what a draw needs (bits of the index); each is compiled on
    // first use and keeps which view's values and which lamps it holds.
    static constexpr unsigned kTextured = 1, kLamps = 2, kShadows = 4, kSpecular = 8, kFlat = 16, kSpots = 32,
                              kSunless = 64;
    struct LitProgram {
        unsigned program = 0;
        int viewProj = -1, eye = -1, sunDir = -1, sunColour = -1, skyAmbient = -1, groundAmbient = -1,
            fogColour = -1, fogRange = -1, exposure = -1, lightCount = -1, lightPos = -1, lightColour = -1,
            lightDir = -1, texture = -1, shadowMap = -1, shadowMatrix = -1, shadowTexel = -1;
        unsigned view = 0;     // the viewVersion_ whose values it holds
        unsigned lights = ~0u; // which of the view's lamps its arrays hold
    };
    LitProgram lit_[128];
    int flatViewProj_ = -1, flatColour_ = -1, flatEye_ = -1, flatFogColour_ = -1, flatFogRange_ = -1,
        flatExposure_ = -1;
    int skyInverse_ = -1, skyEye_ = -1, skyTop_ = -1, skyHorizon_ = -1, skyBelow_ = -1, skySunDir_ = -1,
        skySunColour_ = -1, skyExposure_ = -1;
    int depthViewProj_ = -1;
    int uiScreen_ = -1, uiTexture_ = -1;
    unsigned instanceVbo_ = 0;
    std::vector<float> instanceData_;
    unsigned streamVao_ = 0, streamVbo_ = 0, uiVao_ = 0, uiVbo_ = 0, emptyVao_ = 0, whiteTexture_ = 0,
             whiteSurface_ = 0;
    unsigned shadowFramebuffer_ = 0, shadowTexture_ = 0;
    unsigned viewTexture_ = 0, viewDepth_ = 0, viewFramebuffer_ = 0;
    glm::ivec2 viewTargetSize_{0, 0};
    unsigned viewTargetVersion_ = 0;
    int shadowSize_ = 0;
    unsigned shadowMapVersion_ = 0;
    glm::mat4 viewProjection_{1.0f};
    // The view's lamps as uniforms take them, and which of them the lit program holds now.
    glm::vec4 viewLightPos_[SceneLighting::maxLights]{}, viewLightColour_[SceneLighting::maxLights]{},
        viewLightDir_[SceneLighting::maxLights]{};
    int viewLights_ = 0;
    unsigned viewSpots_ = 0; // which of the view's lamps are spots (bit i: lamp i)
    unsigned viewVersion_ = 0;
    glm::vec3 viewEye_{0.0f}, viewSunDir_{0.0f, -1.0f, 0.0f};
    glm::vec2 viewFogRange_{0.0f};
    glm::vec3 viewSunColour_{0.0f}, viewSkyAmbient_{0.0f}, viewGroundAmbient_{0.0f}, viewFogColour_{0.0f};
    float viewExposure_ = 1.0f;
    glm::mat4 viewShadowMatrix_{1.0f};
    glm::vec2 viewShadowTexel_{0.0f};
    bool viewShadows_ = false;
    // The view's projection turns the screen's winding round (a render texture's upside-down view).
    bool viewFlipped_ = false;
    Culling culling_ = Culling::None;
};

} // namespace engine
