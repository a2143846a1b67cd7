#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include <GLES3/gl3.h>

#include "platform/render/Display.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace engine {

namespace {

// Lambert from one directional light plus ambient, then linear distance fog: enough for greybox
// walls and floors to separate by their facing and for far rooms to fade into the mood colour.
// The light is worked out per vertex (with one directional light a flat face comes out the same);
// the fog per fragment, because a greybox wall or floor is one big quad whose corners are far away.
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aInstanceColour;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
out vec3 vWorld;
out vec4 vColour;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec4 base = aInstanceColour * aColour;
    vColour = vec4(base.rgb * (uAmbient + uLightColour * diffuse), base.a);
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec4 vColour;
uniform vec3 uEye;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
out vec4 fragColour;
void main() {
    float keep = clamp((uFogRange.y - length(vWorld - uEye)) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
    fragColour = vec4(mix(uFogColour, vColour.rgb, keep), vColour.a);
}
)";

const char* const kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
out vec3 vWorld;
void main() {
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kFlatFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
uniform vec4 uColour;
uniform vec3 uEye;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
out vec4 fragColour;
void main() {
    float dist = length(vWorld - uEye);
    float keep = clamp((uFogRange.y - dist) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
    fragColour = vec4(mix(uFogColour, uColour.rgb, keep), uColour.a);
}
)";

const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    vec2 ndc = aPosition / uScreen * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    fragColour = texture(uTexture, vUv) * vColour;
}
)";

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

unsigned link(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex), fs = compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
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

std::unique_ptr<GlRenderer>& slot() {
    static std::unique_ptr<GlRenderer> renderer;
    return renderer;
}

} // namespace

bool GlRenderer::available() {
    return Display::current() != nullptr;
}

GlRenderer& GlRenderer::current() {
    auto& renderer = slot();
    if (!renderer || renderer->generation_ != Display::generation()) renderer.reset(new GlRenderer());
    return *renderer;
}

void GlRenderer::shutdown() {
    slot().reset();
}

GlRenderer::GlRenderer() : generation_(Display::generation()) {
    litProgram_ = link(kLitVertex, kLitFragment);
    litViewProj_ = glGetUniformLocation(litProgram_, "uViewProj");
    litEye_ = glGetUniformLocation(litProgram_, "uEye");
    litLightDir_ = glGetUniformLocation(litProgram_, "uLightDir");
    litLightColour_ = glGetUniformLocation(litProgram_, "uLightColour");
    litAmbient_ = glGetUniformLocation(litProgram_, "uAmbient");
    litFogColour_ = glGetUniformLocation(litProgram_, "uFogColour");
    litFogRange_ = glGetUniformLocation(litProgram_, "uFogRange");

    flatProgram_ = link(kFlatVertex, kFlatFragment);
    flatViewProj_ = glGetUniformLocation(flatProgram_, "uViewProj");
    flatColour_ = glGetUniformLocation(flatProgram_, "uColour");
    flatEye_ = glGetUniformLocation(flatProgram_, "uEye");
    flatFogColour_ = glGetUniformLocation(flatProgram_, "uFogColour");
    flatFogRange_ = glGetUniformLocation(flatProgram_, "uFogRange");

    uiProgram_ = link(kUiVertex, kUiFragment);
    uiScreen_ = glGetUniformLocation(uiProgram_, "uScreen");
    uiTexture_ = glGetUniformLocation(uiProgram_, "uTexture");

    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);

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
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlRenderer::~GlRenderer() {
    if (generation_ != Display::generation()) return;
    glDeleteProgram(litProgram_);
    glDeleteProgram(flatProgram_);
    glDeleteProgram(uiProgram_);
    glDeleteVertexArrays(1, &streamVao_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &streamVbo_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteTextures(1, &whiteTexture_);
}

void GlRenderer::beginView(const glm::mat4& view, const glm::mat4& projection, glm::vec3 eye,
                           const SceneLighting& lighting) {
    viewProjection_ = projection * view;
    const glm::vec2 fogRange =
        lighting.fog ? glm::vec2(lighting.fogStart, lighting.fogEnd) : glm::vec2(1e30f, 2e30f);
    const glm::vec3 lightDir = glm::normalize(lighting.lightDirection);
    glUseProgram(litProgram_);
    glUniformMatrix4fv(litViewProj_, 1, GL_FALSE, &viewProjection_[0][0]);
    glUniform3fv(litEye_, 1, &eye.x);
    glUniform3fv(litLightDir_, 1, &lightDir.x);
    glUniform3fv(litLightColour_, 1, &lighting.lightColour.x);
    glUniform3fv(litAmbient_, 1, &lighting.ambient.x);
    glUniform3fv(litFogColour_, 1, &lighting.fogColour.x);
    glUniform2fv(litFogRange_, 1, &fogRange.x);
    glUseProgram(flatProgram_);
    glUniformMatrix4fv(flatViewProj_, 1, GL_FALSE, &viewProjection_[0][0]);
    glUniform3fv(flatEye_, 1, &eye.x);
    glUniform3fv(flatFogColour_, 1, &lighting.fogColour.x);
    glUniform2fv(flatFogRange_, 1, &fogRange.x);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Greybox planes and quads are seen from both sides, so nothing is culled.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::drawMeshes(const Mesh& mesh, const MeshInstance* instances, std::size_t count, bool blend) {
    const unsigned vao = mesh.ensureUploaded();
    if (vao == 0 || mesh.uploadedIndexCount() == 0 || count == 0) return;
    // Per instance: the model matrix, the normal matrix and the colour, 29 floats.
    constexpr int kFloats = 29;
    instanceData_.resize(count * kFloats);
    float* out = instanceData_.data();
    for (std::size_t i = 0; i < count; ++i, out += kFloats) {
        const glm::mat4& m = instances[i].model;
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(m)));
        std::copy_n(&m[0][0], 16, out);
        std::copy_n(&normal[0][0], 9, out + 16);
        std::copy_n(&instances[i].colour.x, 4, out + 25);
    }
    glUseProgram(litProgram_);
    if (blend)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                 instanceData_.data(), GL_STREAM_DRAW);
    const GLsizei stride = kFloats * sizeof(float);
    const auto attribute = [&](GLuint location, int size, int offsetFloats) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(
            location, size, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(static_cast<std::size_t>(offsetFloats) * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    };
    for (int column = 0; column < 4; ++column)
        attribute(3 + column, 4, column * 4);
    for (int column = 0; column < 3; ++column)
        attribute(7 + column, 3, 16 + column * 3);
    attribute(10, 4, 25);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.uploadedIndexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

void GlRenderer::drawWorldTriangles(const std::vector<glm::vec3>& vertices, glm::vec4 colour) {
    if (vertices.empty()) return;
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

unsigned GlRenderer::textureFor(const Texture* texture) {
    if (texture == nullptr) return whiteTexture_;
    // Uploading changes only the GL copy, which the interface treats as a cache.
    const unsigned id = const_cast<Texture*>(texture)->ensureUploaded();
    return id == 0 ? whiteTexture_ : id;
}

void GlRenderer::draw2D(const Vertex2D* vertices, std::size_t count, const Texture* texture,
                        glm::ivec2 screen) {
    if (count == 0) return;
    const unsigned textureId = textureFor(texture);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex2D)), vertices,
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

} // namespace engine
