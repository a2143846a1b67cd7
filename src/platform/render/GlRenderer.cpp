/*
 * Draws the engine's shadow maps, 3D views, sky and 2D overlays with GL ES, and owns the programs,
 * buffers and textures they share. A frame fills the shadow map first, then picks a target and
 * begins a view, which stores the camera and lighting that the mesh, sky and flat draws read. Lit
 * shader variants are compiled on first use and take the view's values when a version number shows
 * theirs are old. GL state carries over between calls, so most draws set the culling, blending and
 * depth writes they need.
 */
#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/render/GlFunctions.h"

#include "platform/render/Display.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
// The shaders are the GLSL files of shaders/, which the build embeds (cmake/EmbedShaders.cmake).
#include "platform/render/Shaders.h"

namespace engine {

namespace {

// Throws with the driver's log when compilation fails. ok starts at 0 and the do-nothing entry
// points never write it, so building a renderer without a display fails here too.
unsigned compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return shader;
}

unsigned link(const std::string& vertexSource, const std::string& fragmentSource) {
    const char* vertex = vertexSource.c_str();
    const char* fragment = fragmentSource.c_str();
    const GLuint program = glCreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex), fs = compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are still attached, so GL just marks them and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader program does not link: ") + log);
    }
    return program;
}

} // namespace

// Needs a current GL context, whose generation it records for the destructor. Uniform locations
// hold for as long as a program is not linked again, so they are looked up once here.
GlRenderer::GlRenderer() : generation_(Display::generation()) {
    flatProgram_ = link(shaders::flat_vert, shaders::flat_frag);
    flatViewProj_ = glGetUniformLocation(flatProgram_, "uViewProj");
    flatColour_ = glGetUniformLocation(flatProgram_, "uColour");
    flatEye_ = glGetUniformLocation(flatProgram_, "uEye");
    flatFogColour_ = glGetUniformLocation(flatProgram_, "uFogColour");
    flatFogRange_ = glGetUniformLocation(flatProgram_, "uFogRange");
    flatExposure_ = glGetUniformLocation(flatProgram_, "uExposure");

    skyProgram_ = link(shaders::sky_vert, shaders::sky_frag);
    skyInverse_ = glGetUniformLocation(skyProgram_, "uInverseViewProj");
    skyEye_ = glGetUniformLocation(skyProgram_, "uEye");
    skyTop_ = glGetUniformLocation(skyProgram_, "uSkyTop");
    skyHorizon_ = glGetUniformLocation(skyProgram_, "uSkyHorizon");
    skyBelow_ = glGetUniformLocation(skyProgram_, "uSkyBelow");
    skySunDir_ = glGetUniformLocation(skyProgram_, "uSunDir");
    skySunColour_ = glGetUniformLocation(skyProgram_, "uSunColour");
    skyExposure_ = glGetUniformLocation(skyProgram_, "uExposure");

    depthProgram_ = link(shaders::depth_vert, shaders::depth_frag);
    depthViewProj_ = glGetUniformLocation(depthProgram_, "uViewProj");

    uiProgram_ = link(shaders::ui_vert, shaders::ui_frag);
    uiScreen_ = glGetUniformLocation(uiProgram_, "uScreen");
    uiTexture_ = glGetUniformLocation(uiProgram_, "uTexture");

    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this moment. Later draws refill the same buffer
    // and need not describe the layout again.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);

    // drawSky reads no vertex attributes, but still binds a vertex array of its own so that no
    // mesh's attributes are in play.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<const void*>(offsetof(Vertex2D, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<const void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<const void*>(offsetof(Vertex2D, colour)));
    glBindVertexArray(0);

    const unsigned char white[4] = {255, 255, 255, 255};
    // Stands in wherever draw2D gets no texture, so that the overlay program has something to
    // sample.
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Untextured meshes sample a white texture set up exactly as a surface texture is: the
    // software rasteriser compiles a shader variant per sampler setup, and one setup for every
    // mesh keeps it from compiling (and evicting) variants frame after frame.
    glGenTextures(1, &whiteSurface_);
    glBindTexture(GL_TEXTURE_2D, whiteSurface_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    // Likewise a shadow map always stands bound, even on a frame that draws none.
    beginShadowMap(64, glm::mat4(1.0f));
    // The 64-pixel map leaves the framebuffer, scissor and polygon offset as after any other
    // shadow pass, and guarantees that shadowTexture_ is not 0 from here on.
    endShadowMap();
}

// The display deletes it while its context is still current.
GlRenderer::~GlRenderer() {
    // After a change of generation the names belong to a context that is gone. The same numbers
    // could by then mean objects of a newer context, so nothing is deleted.
    if (generation_ != Display::generation()) return;
    for (unsigned program : {flatProgram_, uiProgram_, skyProgram_, depthProgram_})
        glDeleteProgram(program);
    // Variants that were never drawn still have program 0.
    for (const LitProgram& lit : lit_)
        if (lit.program != 0) glDeleteProgram(lit.program);
    glDeleteVertexArrays(1, &streamVao_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &streamVbo_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteTextures(1, &whiteSurface_);
    if (shadowTexture_ != 0) glDeleteTextures(1, &shadowTexture_);
    if (shadowFramebuffer_ != 0) glDeleteFramebuffers(1, &shadowFramebuffer_);
    deleteTexture(viewTexture_);
    deleteRenderTarget(viewDepth_, viewFramebuffer_);
}

// Starts a shadow pass: drawShadowCasters calls follow, then endShadowMap. region is x, y, width
// and height in the map's pixels; with a positive width and height just that part is cleared and
// redrawn, and the rest keeps its depths. Must run before beginView, which binds the map for
// sampling and reads its size.
void GlRenderer::beginShadowMap(int size, const glm::mat4& lightViewProjection, glm::ivec4 region) {
    ++shadowMapVersion_;
    // Worked out before shadowSize_ changes below: a newly allocated map has undefined contents,
    // so it must be cleared whole whatever region asks for.
    const bool part = region.z > 0 && region.w > 0 && shadowSize_ == size;
    if (shadowSize_ != size) {
        if (shadowTexture_ == 0) glGenTextures(1, &shadowTexture_);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling then returns the result of comparing a reference depth with the stored one.
        // Linear filtering of a depth texture depends on this mode; without it ES 3.0 treats the
        // texture as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (shadowFramebuffer_ == 0) glGenFramebuffers(1, &shadowFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        // The framebuffer has a depth attachment and no colour one, so colour drawing and reading
        // are switched off for it.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowSize_ = size;
    }
    // Not sampled while it is being drawn.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, size, size);
    // A depth clear obeys the depth mask, so writes must be on before it.
    glDepthMask(GL_TRUE);
    // The scissor bounds the clear and every caster drawn after it.
    if (part) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(region.x, region.y, region.z, region.w);
    }
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    cull(Culling::None);
    // Pushed back a little so a lit face does not shadow itself in stripes.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, &lightViewProjection[0][0]);
}

// Uses the light's matrix that beginShadowMap left in the depth program. drawDepth writes the
// camera's matrix to the same uniform, so it must not be called between beginShadowMap and
// endShadowMap.
void GlRenderer::drawShadowCasters(const Mesh& mesh, const MeshInstance* instances, std::size_t count) {
    const unsigned vao = mesh.ensureUploaded();
    if (vao == 0 || mesh.uploadedIndexCount() == 0 || count == 0) return;
    glUseProgram(depthProgram_);
    drawInstances(vao, mesh, instances, count);
}

// Undoes the offset and scissor, which would otherwise shift or cut later draws. The viewport
// keeps the map's size until beginTarget sets another.
void GlRenderer::endShadowMap() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Makes the three objects together when vao is 0, and otherwise refills the existing ones.
// drawInstances reads the indices as 32-bit, as they are stored here.
void GlRenderer::uploadMesh(unsigned& vao, unsigned& vbo, unsigned& ibo, const std::vector<float>& vertices,
                            const std::vector<std::uint32_t>& indices) {
    if (vao == 0) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer's binding is part of the vertex array, so it must be bound while vao is.
    // Drawing then needs no more than the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // Ten floats make a vertex of 40 bytes, with three attributes of 3, 3 and 4 floats at bytes 0,
    // 12 and 24.
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
}

void GlRenderer::deleteMesh(unsigned vao, unsigned vbo, unsigned ibo) {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
}

// Creates the texture when its name is 0, and otherwise replaces its contents and size. A null
// rgba reserves the storage without filling it, which makeRenderTarget relies on.
void GlRenderer::uploadPicture(unsigned& texture, int width, int height, const unsigned char* rgba,
                               PictureUse use) {
    if (texture == 0) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // No mip levels are made here, so the minifying filter must be one that reads none. Clamping
    // keeps opposite edges from bleeding into each other.
    if (use == PictureUse::AsIs) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return;
    }
    // GL converts the colour channels from sRGB to linear when they are sampled, and leaves alpha
    // as it is. The mip levels are built from this upload, so they must come after it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    // Bilinear within the nearest mip level: half the reads of blending two levels, for a
    // difference hard to see on the game's tiled surfaces.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void GlRenderer::deleteTexture(unsigned texture) {
    if (texture != 0) glDeleteTextures(1, &texture);
}

// Passing names made earlier resizes that target instead of making another. When this returns
// false the objects exist all the same, and the caller still has to delete them.
bool GlRenderer::makeRenderTarget(unsigned& texture, unsigned& depth, unsigned& framebuffer, int width,
                                  int height) {
    uploadPicture(texture, width, height, nullptr, PictureUse::AsIs);
    if (depth == 0) glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    if (framebuffer == 0) glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// The framebuffer and depth buffer go here; the colour texture is deleted through deleteTexture.
void GlRenderer::deleteRenderTarget(unsigned depth, unsigned framebuffer) {
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    if (depth != 0) glDeleteRenderbuffers(1, &depth);
}

// Returns the framebuffer for a view of this size, allocating storage again when the size changes,
// after which its contents are undefined. The version moves on with every call, since the caller
// is about to replace the picture.
unsigned GlRenderer::viewTarget(glm::ivec2 size) {
    ++viewTargetVersion_;
    if (size != viewTargetSize_) {
        // As the screen is: three channels of eight bits and a 24-bit depth, so that a view drawn
        // here is the same to the bit as one drawn on the screen (blending rounds by the format).
        if (viewTexture_ == 0) glGenTextures(1, &viewTexture_);
        glBindTexture(GL_TEXTURE_2D, viewTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, size.x, size.y, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        if (viewDepth_ == 0) glGenRenderbuffers(1, &viewDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, viewDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        if (viewFramebuffer_ == 0) glGenFramebuffers(1, &viewFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, viewTexture_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, viewDepth_);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        viewTargetSize_ = size;
    }
    return viewFramebuffer_;
}

// Copies the finished screen into the view target pixel for pixel, so that presentView can show it
// again. The scissor is lifted first because a blit obeys it, and it stays off afterwards.
void GlRenderer::keepScreenAsView(glm::ivec2 screen) {
    const unsigned target = viewTarget(screen);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, screen.x, screen.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::presentView(glm::ivec2 screen) {
    // A blit obeys the scissor: nothing of the view may be left out.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, viewFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // At equal sizes nearest gives an exact copy; a view of another size is stretched smoothly to
    // the screen.
    const GLenum filter = viewTargetSize_ == screen ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, viewTargetSize_.x, viewTargetSize_.y, 0, 0, screen.x, screen.y,
                      GL_COLOR_BUFFER_BIT, filter);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// rgba must hold width x height x 4 bytes, 1,920,000 for 800 x 600. GL returns the bottom row
// first, and the pack alignment of 1 puts the rows one after another without padding.
void GlRenderer::readScreen(glm::ivec2 size, unsigned char* rgba) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// The rectangle is x, y, width and height in GL's pixels, counted from the bottom left. It stays
// in force for later draws, clears and blits until it is lifted with an empty value.
void GlRenderer::clip(std::optional<glm::ivec4> rectangle) {
    if (!rectangle) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(rectangle->x, rectangle->y, rectangle->z, rectangle->w);
}

// With neither clear chosen, the target's old colour and depth stay and the view is drawn over
// them. The depth mask is opened first because a depth clear obeys it.
void GlRenderer::beginTarget(unsigned framebuffer, glm::ivec2 size, Clear clear, glm::vec3 colour) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    if (clear == Clear::All) {
        glClearColor(colour.r, colour.g, colour.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (clear == Clear::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
}

// Must come after the shadow pass and before the draws that read the view. The flat and sky
// programs get their values at once, while lit variants fetch theirs from the members stored here.
void GlRenderer::beginView(const glm::mat4& view, const glm::mat4& projection, glm::vec3 eye,
                           const SceneLighting& lighting) {
    viewProjection_ = projection * view;
    // A projection keeps the screen's winding when its 3 x 3 part turns handedness round, as
    // perspective and orthographic ones do (view space looks down -z); one that flips y does not.
    viewFlipped_ = glm::determinant(glm::mat3(projection)) > 0.0f;
    // Without fog the range starts so far away that no real distance reaches it, which saves a
    // separate shader variant.
    const glm::vec2 fogRange =
        lighting.fog ? glm::vec2(lighting.fogStart, lighting.fogEnd) : glm::vec2(1e30f, 2e30f);
    // Normalising divides by the length, so the sun's direction must not be zero.
    const glm::vec3 sunDir = glm::normalize(lighting.sunDirection);

    // Lights past the maximum are dropped from the end of the list. A light's place here is also
    // its bit in viewSpots_ and in the masks given to drawMeshes.
    viewLights_ = static_cast<int>(std::min<std::size_t>(lighting.lights.size(), SceneLighting::maxLights));
    viewSpots_ = 0;
    for (int i = 0; i < viewLights_; ++i) {
        const LightSource& l = lighting.lights[static_cast<std::size_t>(i)];
        // The fourth component is one over the range, so a range of 10 stores 0.1. The floor of
        // 0.001 avoids a division by zero.
        viewLightPos_[i] = glm::vec4(l.position, 1.0f / std::max(l.range, 0.001f));
        // A point light's cone edge lies beyond every direction (-2, one over a spread of 1), so
        // its cone term is 1 wherever it shines, with no test in the shader.
        viewLightColour_[i] = glm::vec4(l.colour, l.spot ? l.cosOuter : -2.0f);
        if (l.spot) viewSpots_ |= 1u << i;
        // For a spot the fourth component is one over the cone's spread in cosines: 0.9 inside and
        // 0.8 outside give 10, and equal cosines give 1000 instead of infinity.
        viewLightDir_[i] = glm::vec4(glm::normalize(l.direction),
                                     l.spot ? 1.0f / std::max(l.cosInner - l.cosOuter, 0.001f) : 1.0f);
    }

    // Each lit variant takes the view's values when the view first uses it.
    ++viewVersion_;
    viewEye_ = eye;
    viewSunDir_ = sunDir;
    viewFogRange_ = fogRange;
    viewSunColour_ = lighting.sunColour;
    viewSkyAmbient_ = lighting.skyAmbient;
    viewGroundAmbient_ = lighting.groundAmbient;
    viewFogColour_ = lighting.fogColour;
    viewExposure_ = lighting.exposure;
    viewShadowMatrix_ = lighting.shadowMatrix;
    // The second value is one texel as a fraction of the map, 1/2048 for a map of 2048; the floor
    // of 1 avoids dividing by zero.
    viewShadowTexel_ = glm::vec2(lighting.shadowWorldTexel, 1.0f / float(std::max(shadowSize_, 1)));
    viewShadows_ = lighting.shadows && shadowTexture_ != 0;
    // beginShadowMap took the map off unit 1, so it is bound again here. Unit 0 is made active
    // again because later texture binds expect it.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);

    // Uniforms stay with their program, so drawWorldTriangles has just its colour left to set.
    glUseProgram(flatProgram_);
    glUniformMatrix4fv(flatViewProj_, 1, GL_FALSE, &viewProjection_[0][0]);
    glUniform3fv(flatEye_, 1, &eye.x);
    glUniform3fv(flatFogColour_, 1, &lighting.fogColour.x);
    glUniform2fv(flatFogRange_, 1, &fogRange.x);
    glUniform1f(flatExposure_, lighting.exposure);

    // The view-projection must be invertible, as the sky program gets its inverse.
    const glm::mat4 inverse = glm::inverse(viewProjection_);
    glUseProgram(skyProgram_);
    glUniformMatrix4fv(skyInverse_, 1, GL_FALSE, &inverse[0][0]);
    glUniform3fv(skyEye_, 1, &eye.x);
    glUniform3fv(skyTop_, 1, &lighting.skyTop.x);
    glUniform3fv(skyHorizon_, 1, &lighting.skyHorizon.x);
    glUniform3fv(skyBelow_, 1, &lighting.skyBelow.x);
    glUniform3fv(skySunDir_, 1, &sunDir.x);
    glUniform3fv(skySunColour_, 1, &lighting.sunColour.x);
    glUniform1f(skyExposure_, lighting.exposure);

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a surface whose depth drawDepth has already laid down pass the test when
    // its colour is drawn at the same depth.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Planes and quads are seen from both sides; only a closed solid's draw culls.
    cull(Culling::None);
    glEnable(GL_BLEND);
    // Alpha is weighted by one and not by itself, so drawing over an opaque target keeps it
    // opaque: 0.5 over 1 gives 0.5 + 1 x 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Puts the draw's lamps first in the lit program's arrays, in the view's order (nearest first), so
// that a flat face's pixels loop over them only as far as the last that can light the face.
void GlRenderer::useLights(LitProgram& lit, unsigned lights) {
    // The arrays stay in the program between draws, so an unchanged mask needs no upload. The
    // program must be the current one, as litVariant leaves it.
    if (lights == lit.lights) return;
    glm::vec4 pos[SceneLighting::maxLights]{}, colour[SceneLighting::maxLights]{},
        dir[SceneLighting::maxLights]{};
    int count = 0;
    for (int i = 0; i < viewLights_; ++i) {
        // Chosen lights close up towards the front: mask 5 (binary 101) puts lights 0 and 2 into
        // places 0 and 1.
        if ((lights & (1u << i)) == 0) continue;
        pos[count] = viewLightPos_[i];
        colour[count] = viewLightColour_[i];
        dir[count] = viewLightDir_[i];
        ++count;
    }
    glUniform1i(lit.lightCount, count);
    // With a count of 0 the old arrays stay in place and are not read up to any count.
    if (count > 0) {
        glUniform4fv(lit.lightPos, count, &pos[0].x);
        glUniform4fv(lit.lightColour, count, &colour[0].x);
        glUniform4fv(lit.lightDir, count, &dir[0].x);
    }
    lit.lights = lights;
}

// The lit program for a draw, compiled the first time it is wanted and given the view's values
// the first time each view uses it.
GlRenderer::LitProgram& GlRenderer::litVariant(unsigned variant) {
    // The variant's feature bits are the index into lit_.
    LitProgram& lit = lit_[variant];
    // When linking throws, program stays 0, so the next draw that wants this variant tries again.
    if (lit.program == 0) {
        // GLSL wants the version line ahead of everything but comments and blank space, so the
        // defines follow it and the shader text comes last.
        std::string defines = "#version 300 es\n";
        if (variant & kTextured) defines += "#define TEXTURED\n";
        if (variant & kLamps) defines += "#define LAMPS\n";
        if (variant & kShadows) defines += "#define SHADOWS\n";
        if (variant & kSpecular) defines += "#define SPECULAR\n";
        if (variant & kFlat) defines += "#define FLAT\n";
        if (variant & kSpots) defines += "#define SPOTS\n";
        if (variant & kSunless) defines += "#define SUNLESS\n";
        lit.program = link(defines + shaders::lit_vert, defines + shaders::lit_frag);
        const auto at = [&](const char* name) { return glGetUniformLocation(lit.program, name); };
        // A uniform that a variant's defines leave out has location -1, which the glUniform calls
        // ignore. That is why the uploads below need no test for each feature.
        lit.viewProj = at("uViewProj");
        lit.eye = at("uEye");
        lit.sunDir = at("uSunDir");
        lit.sunColour = at("uSunColour");
        lit.skyAmbient = at("uSkyAmbient");
        lit.groundAmbient = at("uGroundAmbient");
        lit.fogColour = at("uFogColour");
        lit.fogRange = at("uFogRange");
        lit.exposure = at("uExposure");
        lit.lightCount = at("uLightCount");
        lit.lightPos = at("uLightPos");
        lit.lightColour = at("uLightColour");
        lit.lightDir = at("uLightDir");
        lit.texture = at("uTexture");
        lit.shadowMap = at("uShadowMap");
        lit.shadowMatrix = at("uShadowMatrix");
        lit.shadowTexel = at("uShadowTexel");
    }
    glUseProgram(lit.program);
    // Runs once per variant and view. A variant that the view does not use costs nothing.
    if (lit.view != viewVersion_) {
        glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, &viewProjection_[0][0]);
        glUniform3fv(lit.eye, 1, &viewEye_.x);
        glUniform3fv(lit.sunDir, 1, &viewSunDir_.x);
        glUniform3fv(lit.sunColour, 1, &viewSunColour_.x);
        glUniform3fv(lit.skyAmbient, 1, &viewSkyAmbient_.x);
        glUniform3fv(lit.groundAmbient, 1, &viewGroundAmbient_.x);
        glUniform3fv(lit.fogColour, 1, &viewFogColour_.x);
        glUniform2fv(lit.fogRange, 1, &viewFogRange_.x);
        glUniform1f(lit.exposure, viewExposure_);
        // Texture unit 0 holds the surface and unit 1 the shadow map, as drawMeshes and beginView
        // bind them.
        glUniform1i(lit.texture, 0);
        glUniform1i(lit.shadowMap, 1);
        // The same bits mean other lights in a new view, so the remembered mask is spoiled to
        // force an upload. drawMeshes cuts its masks to the view's lights, so with fewer than 32
        // of them none equals this value.
        lit.lights = ~0u;
        glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE, &viewShadowMatrix_[0][0]);
        glUniform2fv(lit.shadowTexel, 1, &viewShadowTexel_.x);
        lit.view = viewVersion_;
    }
    return lit;
}

// Skips GL calls when the mode is unchanged, so culling must not be changed behind its back.
// viewFlipped_ is not part of the comparison; beginView covers that by passing None after setting
// it, so the next culling draw works out the winding afresh.
void GlRenderer::cull(Culling culling) {
    if (culling == culling_) return;
    culling_ = culling;
    if (culling == Culling::None) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Mirroring and a flipped projection each reverse the winding, and together they cancel out. A
    // mirrored draw in a plain view has clockwise fronts; in a flipped view it is back to
    // counter-clockwise.
    glFrontFace((culling == Culling::BackMirrored) != viewFlipped_ ? GL_CW : GL_CCW);
}

// Lays down depth alone for the current view, so that later colour draws can skip hidden pixels.
// Blending is left off afterwards; the draws that need it turn it on themselves.
void GlRenderer::drawDepth(const Mesh& mesh, const MeshInstance* instances, std::size_t count,
                           Culling culling) {
    const unsigned vao = mesh.ensureUploaded();
    if (vao == 0 || mesh.uploadedIndexCount() == 0 || count == 0) return;
    cull(culling);
    glUseProgram(depthProgram_);
    // Set on every call because the program is shared with the shadow pass, which leaves the
    // light's matrix in it.
    glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, &viewProjection_[0][0]);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawInstances(vao, mesh, instances, count);
    // The colour mask also governs clears and later draws, so it must be opened again before
    // returning.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Per instance: the model matrix, the normal matrix, the colour, the glow and specular, and the
// box-mapping scale: 36 floats, bound to the mesh's vertex array as instanced attributes.
void GlRenderer::uploadInstances(const Mesh&, const MeshInstance* instances, std::size_t count) {
    // Must equal the sum of the parts copied below: 16 + 9 + 4 + 4 + 3.
    constexpr int kFloats = 36;
    instanceData_.resize(count * kFloats);
    float* out = instanceData_.data();
    for (std::size_t i = 0; i < count; ++i, out += kFloats) {
        const MeshInstance& in = instances[i];
        const glm::mat4& m = in.model;
        // The inverse transpose keeps normals at right angles to surfaces under uneven scaling: a
        // scale of (2, 1, 1) turns into (0.5, 1, 1). The model's 3 x 3 part must be invertible, so
        // no axis may be scaled to zero.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(m)));
        // The parts start at floats 0, 16, 25, 29 and 33. The attribute calls at the end repeat
        // these offsets, so both must change together.
        std::copy_n(&m[0][0], 16, out);
        std::copy_n(&normal[0][0], 9, out + 16);
        std::copy_n(&in.colour.x, 4, out + 25);
        std::copy_n(&in.emission.x, 4, out + 29);
        std::copy_n(&in.boxScale.x, 3, out + 33);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Replacing the whole storage lets the driver hand out fresh memory instead of waiting for an
    // earlier draw that still reads the old.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                 instanceData_.data(), GL_STREAM_DRAW);
    const GLsizei stride = kFloats * sizeof(float);
    // Writes into whichever vertex array is bound, so drawInstances binds the mesh's before
    // calling. The divisor of 1 moves the attribute on once per instance and not per vertex.
    const auto attribute = [&](GLuint location, int size, int offsetFloats) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(
            location, size, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(static_cast<std::size_t>(offsetFloats) * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    };
    // A matrix attribute takes one location per column: the model has 3 to 6 and the normal matrix
    // 7 to 9, after the mesh's own 0 to 2.
    for (int column = 0; column < 4; ++column)
        attribute(3 + column, 4, column * 4);
    for (int column = 0; column < 3; ++column)
        attribute(7 + column, 3, 16 + column * 3);
    attribute(10, 4, 25);
    attribute(11, 4, 29);
    attribute(12, 3, 33);
}

// The caller has already chosen the program, blending and depth state. The instance layout is set
// again for each draw, as each mesh has a vertex array of its own.
void GlRenderer::drawInstances(unsigned vao, const Mesh& mesh, const MeshInstance* instances,
                               std::size_t count) {
    glBindVertexArray(vao);
    uploadInstances(mesh, instances, count);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.uploadedIndexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

// Draws count copies of one mesh with the cheapest lit variant that covers what they need. Bit i
// of lights selects light i of the current view, so beginView must have run.
void GlRenderer::drawMeshes(const Mesh& mesh, const MeshInstance* instances, std::size_t count,
                            const Texture* texture, bool blend, unsigned lights, Culling culling,
                            bool sunlit) {
    const unsigned vao = mesh.ensureUploaded();
    // A mesh with nothing on the GPU, or no instances, returns before any GL state is touched.
    if (vao == 0 || mesh.uploadedIndexCount() == 0 || count == 0) return;
    cull(culling);
    // Uploading changes only the GL copy, which the interface treats as a cache.
    const unsigned textureId = texture ? const_cast<Texture*>(texture)->ensureSurfaceUploaded() : 0;
    // Drops bits for lights the view does not have: with 3 lights the mask is 7, and with none it
    // is 0.
    lights &= (1u << viewLights_) - 1u;
    // Specular is worked out only where some copy in the call shines (a matt material's is 0).
    bool shines = false;
    for (std::size_t i = 0; i < count && !shines; ++i)
        shines = instances[i].emission.w > 0.0f;
    const bool spots = (lights & viewSpots_) != 0;
    // Without the sun, only lamps can make a highlight.
    shines = shines && (sunlit || lights != 0);
    // Shadows need both the sun and a usable map, and spots imply lamps because their bits are
    // part of the same mask. A textured, sunlit, matt draw without lamps in a shadowed view sets
    // kTextured and kShadows, plus kFlat for a flat-faced mesh.
    const unsigned variant = (textureId != 0 ? kTextured : 0u) | (lights != 0 ? kLamps : 0u) |
                             (spots ? kSpots : 0u) | (viewShadows_ && sunlit ? kShadows : 0u) |
                             (shines ? kSpecular : 0u) | (mesh.flatFaces ? kFlat : 0u) |
                             (sunlit ? 0u : kSunless);
    // litVariant runs first and makes the program current, which useLights needs for its uniform
    // uploads.
    useLights(litVariant(variant), lights);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureId != 0 ? textureId : whiteSurface_);
    if (blend)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    // See-through surfaces do not hide what is drawn after them.
    glDepthMask(blend ? GL_FALSE : GL_TRUE);
    drawInstances(vao, mesh, instances, count);
    // Later clears and draws expect depth writes to be on.
    glDepthMask(GL_TRUE);
}

// Sends three vertices without attributes, so their positions must come from the vertex shader.
// Depth is tested as beginView set it but not written, so the sky does not hide what is drawn
// later.
void GlRenderer::drawSky() {
    cull(Culling::None);
    glUseProgram(skyProgram_);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Takes three world-space vertices per triangle, in one colour for the whole call. The matrix, fog
// and blend factors are those of the last beginView.
void GlRenderer::drawWorldTriangles(const std::vector<glm::vec3>& vertices, glm::vec4 colour) {
    if (vertices.empty()) return;
    cull(Culling::None);
    glUseProgram(flatProgram_);
    glUniform4fv(flatColour_, 1, &colour.x);
    glEnable(GL_BLEND);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(glm::vec3)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
}

void GlRenderer::finish() {
    // A fence waited on with a flush is glFinish in the core ES 3.0 calls the loader provides.
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Before a display opens the entry point is a stub that returns zero, and there is nothing to
    // wait for.
    if (fence == nullptr) return;
    // The timeout is in nanoseconds, so this waits ten seconds at most and then returns whether or
    // not the GPU is done. The flush flag makes sure the fence itself is submitted.
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 10'000'000'000ull);
    glDeleteSync(fence);
}

// Falls back to the white texture both for null and for a texture whose upload gives no name, so
// draw2D has a real one to bind.
unsigned GlRenderer::textureFor(const Texture* texture) {
    if (texture == nullptr) return whiteTexture_;
    // Uploading changes only the GL copy, which the interface treats as a cache.
    const unsigned id = const_cast<Texture*>(texture)->ensureUploaded();
    return id == 0 ? whiteTexture_ : id;
}

// With the depth test off, later triangles cover earlier ones. It sets its own blend factors and
// so works without a view, but leaves depth testing off until the next beginView or
// beginShadowMap. A scissor set through clip still applies.
void GlRenderer::draw2D(const Vertex2D* vertices, std::size_t count, const Texture* texture,
                        glm::ivec2 screen) {
    if (count == 0) return;
    const unsigned textureId = textureFor(texture);
    glDisable(GL_DEPTH_TEST);
    cull(Culling::None);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_);
    const glm::vec2 size(screen);
    glUniform2fv(uiScreen_, 1, &size.x);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glUniform1i(uiTexture_, 0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // Refills the buffer that uiVao_ was set up with in the constructor, so the layout recorded
    // there still fits.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex2D)), vertices,
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

} // namespace engine
