#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <map>

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Font.h"
#include "platform/render/GlDraw2D.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/LineRibbon.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay.h"
#include "platform/scene/Codec.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {

[[maybe_unused]] const bool registered = [] {
    SceneSystem::registerFactory("render", 300,
                                 [](Scene& scene) { return std::make_unique<RenderSystem>(scene); });
    return true;
}();

template <class T>
void readSetting(const nlohmann::json& block, const char* key, T& out, LoadIssues& issues, Scene& scene) {
    if (!block.contains(key)) return;
    LoadContext ctx{scene};
    try {
        Codec<T>::read(out, block.at(key), ctx);
    } catch (const LoadError& e) {
        issues.add("render", std::string(key) + ": " + e.what());
    }
}

} // namespace

void RenderSystem::readSettings(const nlohmann::json& block, LoadIssues& issues) {
    if (!block.is_object()) {
        issues.add("render", "expected an object of settings, got " + jsonTypeName(block));
        return;
    }
    static const char* const known[] = {"ambient", "skyColour", "fog", "fogColour", "fogStart", "fogEnd"};
    for (const auto& [key, value] : block.items()) {
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return key == k; }) ==
            std::end(known))
            issues.add("render", "unknown setting \"" + key + "\"");
    }
    readSetting(block, "ambient", settings_.ambient, issues, scene());
    readSetting(block, "skyColour", settings_.skyColour, issues, scene());
    readSetting(block, "fog", settings_.fog, issues, scene());
    readSetting(block, "fogColour", settings_.fogColour, issues, scene());
    readSetting(block, "fogStart", settings_.fogStart, issues, scene());
    readSetting(block, "fogEnd", settings_.fogEnd, issues, scene());
    if (settings_.fog && settings_.fogEnd <= settings_.fogStart)
        issues.add("render", "fogEnd must be beyond fogStart");
}

void RenderSystem::addOverlay(Overlay* overlay) {
    if (overlay == nullptr || std::find(overlays_.begin(), overlays_.end(), overlay) != overlays_.end())
        return;
    overlays_.push_back(overlay);
}

void RenderSystem::removeOverlay(Overlay* overlay) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
}

std::vector<Overlay*> RenderSystem::overlaysInDrawOrder() const {
    std::vector<Overlay*> sorted = overlays_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Overlay* a, const Overlay* b) {
        return a->overlayOrder() < b->overlayOrder();
    });
    return sorted;
}

std::vector<Camera*> RenderSystem::camerasInDrawOrder() const {
    std::vector<Camera*> cameras;
    for (Camera* c : scene().findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        const bool aTexture = a->targetTexture() != nullptr, bTexture = b->targetTexture() != nullptr;
        if (aTexture != bTexture) return aTexture;
        return a->depth() < b->depth();
    });
    return cameras;
}

void RenderSystem::draw() {
    Display* display = Display::current();
    if (display == nullptr) return;
    const glm::ivec2 screen = display->size();
    bool firstOnScreen = true;
    const std::vector<Drawable> meshes = gatherMeshes();
    for (Camera* camera : camerasInDrawOrder()) {
        const bool toScreen = camera->targetTexture() == nullptr;
        drawCamera(*camera, screen, toScreen && firstOnScreen, meshes);
        if (toScreen) firstOnScreen = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.x, screen.y);
    if (firstOnScreen) {
        glClearColor(settings_.skyColour.r, settings_.skyColour.g, settings_.skyColour.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    GlDraw2D draw2D(screen, Font::game());
    for (Overlay* overlay : overlaysInDrawOrder()) {
        overlay->drawOverlay(draw2D);
        draw2D.flush();
    }
}

std::vector<RenderSystem::Drawable> RenderSystem::gatherMeshes() const {
    std::vector<Drawable> meshes;
    for (MeshRenderer* renderer : scene().findObjectsOfType<MeshRenderer>()) {
        const Mesh* mesh = renderer->mesh();
        if (!renderer->isActiveAndEnabled() || mesh == nullptr || mesh->ensureUploaded() == 0) continue;
        const glm::mat4 model = renderer->transform().localToWorldMatrix();
        const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                      glm::length(glm::vec3(model[2]))});
        meshes.push_back({mesh, model, renderer->drawColour(),
                          glm::vec3(model * glm::vec4(mesh->boundsCentre(), 1.0f)),
                          mesh->boundsRadius() * scale});
    }
    return meshes;
}

void RenderSystem::drawCamera(Camera& camera, glm::ivec2 screen, bool firstOnScreen,
                              const std::vector<Drawable>& meshes) {
    RenderTexture* target = camera.targetTexture().get();
    glm::ivec2 size = screen;
    if (target != nullptr) {
        if (!target->ensureFramebuffer()) return;
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
        size = {target->width, target->height};
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    if (target != nullptr || firstOnScreen) {
        const Color clear = camera.clearColour().a > 0.0f ? camera.clearColour() : settings_.skyColour;
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    glm::mat4 projection = camera.projectionMatrix(float(size.x) / float(std::max(size.y, 1)));
    // Textures are read with their first row at the top (the UI samples them that way), so a
    // camera drawing into one draws upside down in GL's bottom-up terms.
    if (target != nullptr) projection = glm::scale(glm::mat4(1.0f), glm::vec3(1, -1, 1)) * projection;

    SceneLighting lighting;
    lighting.ambient = glm::vec3(settings_.ambient);
    lighting.fog = settings_.fog;
    lighting.fogColour = glm::vec3(settings_.fogColour);
    lighting.fogStart = settings_.fogStart;
    lighting.fogEnd = settings_.fogEnd;
    lighting.lightColour = glm::vec3(0.0f);
    for (Light* light : scene().findObjectsOfType<Light>()) {
        if (!light->isActiveAndEnabled()) continue;
        lighting.lightDirection = light->transform().forward();
        lighting.lightColour = glm::vec3(light->colour()) * light->intensity();
        break;
    }

    const glm::vec3 eye = camera.transform().position();
    GlRenderer& gl = GlRenderer::current();
    gl.beginView(camera.viewMatrix(), projection, eye, lighting);
    const glm::mat4 viewProjection = projection * camera.viewMatrix();
    // Frustum planes (Gribb and Hartmann) for skipping meshes that are out of view.
    const glm::mat4 t = glm::transpose(viewProjection);
    const glm::vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                 t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    const auto visible = [&](const Drawable& d) {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), d.centre) + p.w < -d.radius * glm::length(glm::vec3(p))) return false;
        return true;
    };
    // Opaque meshes go in one instanced call per mesh; see-through ones after them, farthest first,
    // so what is behind them is already there to blend with.
    std::map<const Mesh*, std::vector<MeshInstance>> opaque;
    std::vector<std::pair<float, const Drawable*>> seeThrough;
    for (const Drawable& d : meshes) {
        if (!visible(d)) continue;
        if (d.colour.a >= 1.0f)
            opaque[d.mesh].push_back({d.model, d.colour});
        else
            seeThrough.emplace_back(glm::length(d.centre - eye), &d);
    }
    for (const auto& [mesh, instances] : opaque)
        gl.drawMeshes(*mesh, instances.data(), instances.size(), false);
    std::stable_sort(seeThrough.begin(), seeThrough.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [distance, d] : seeThrough) {
        const MeshInstance instance{d->model, d->colour};
        gl.drawMeshes(*d->mesh, &instance, 1, true);
    }
    for (LineRenderer* line : scene().findObjectsOfType<LineRenderer>()) {
        if (!line->isActiveAndEnabled()) continue;
        gl.drawWorldTriangles(LineRibbon::build(line->worldPositions(), line->width(), eye), line->colour());
    }
}

} // namespace engine
