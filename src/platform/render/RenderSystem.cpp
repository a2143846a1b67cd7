#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Font.h"
#include "platform/render/FrameSignature.h"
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
    SceneSystem::registerFactory("render",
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
    static const char* const known[] = {"ambient",  "groundAmbient", "skyColour",      "skyTop",  "skyGround",
                                        "fog",      "fogColour",     "fogStart",       "fogEnd",  "exposure",
                                        "shadows",  "shadowSize",    "shadowDistance", "dimFrom", "dimTo",
                                        "dimLevel", "idleWhenStill"};
    for (const auto& item : block.items()) {
        const std::string& key = item.key();
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return key == k; }) ==
            std::end(known))
            issues.add("render", "unknown setting \"" + key + "\"");
    }
    readSetting(block, "ambient", settings_.ambient, issues, scene());
    readSetting(block, "groundAmbient", settings_.groundAmbient, issues, scene());
    readSetting(block, "skyColour", settings_.skyColour, issues, scene());
    readSetting(block, "skyTop", settings_.skyTop, issues, scene());
    readSetting(block, "skyGround", settings_.skyGround, issues, scene());
    readSetting(block, "fog", settings_.fog, issues, scene());
    readSetting(block, "fogColour", settings_.fogColour, issues, scene());
    readSetting(block, "fogStart", settings_.fogStart, issues, scene());
    readSetting(block, "fogEnd", settings_.fogEnd, issues, scene());
    readSetting(block, "exposure", settings_.exposure, issues, scene());
    readSetting(block, "shadows", settings_.shadows, issues, scene());
    readSetting(block, "shadowSize", settings_.shadowSize, issues, scene());
    readSetting(block, "shadowDistance", settings_.shadowDistance, issues, scene());
    readSetting(block, "dimFrom", settings_.dimFrom, issues, scene());
    readSetting(block, "dimTo", settings_.dimTo, issues, scene());
    readSetting(block, "dimLevel", settings_.dimLevel, issues, scene());
    readSetting(block, "idleWhenStill", settings_.idleWhenStill, issues, scene());
    // A scene that names only its horizon colour gets a sky and a ground light to match it.
    if (!block.contains("skyTop"))
        settings_.skyTop = settings_.skyColour * glm::vec4(0.62f, 0.72f, 0.88f, 1.0f);
    if (!block.contains("skyGround"))
        settings_.skyGround = settings_.skyColour * glm::vec4(0.6f, 0.6f, 0.6f, 1.0f);
    if (!block.contains("groundAmbient"))
        settings_.groundAmbient = settings_.ambient * glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    if (settings_.fog && settings_.fogEnd <= settings_.fogStart)
        issues.add("render", "fogEnd must be beyond fogStart");
    if (!(settings_.exposure > 0.0f && settings_.exposure <= 16.0f))
        issues.add("render", "exposure must be above 0, at most 16");
    if (settings_.shadowSize < 64 || settings_.shadowSize > 4096)
        issues.add("render", "shadowSize must be 64 to 4096 texels");
    if (!(settings_.shadowDistance > 0.0f && settings_.shadowDistance <= 1000.0f))
        issues.add("render", "shadowDistance must be above 0, at most 1000");
    if (!(settings_.dimLevel >= 0.0f && settings_.dimLevel <= 1.0f))
        issues.add("render", "dimLevel must be 0 to 1");
    if (settings_.dimLevel < 1.0f && !(settings_.dimTo < settings_.dimFrom))
        issues.add("render", "dimTo must be below dimFrom");
}

float RenderSystem::dimAt(float height) const {
    if (settings_.dimLevel >= 1.0f || !(settings_.dimTo < settings_.dimFrom)) return 1.0f;
    const float t =
        std::clamp((settings_.dimFrom - height) / (settings_.dimFrom - settings_.dimTo), 0.0f, 1.0f);
    return 1.0f + (settings_.dimLevel - 1.0f) * t;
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

template <class T>
void RenderSystem::enrolIn(Enrolled<T> RenderSystem::*list, T& component, bool on) {
    if (RenderSystem* render = component.scene().template system<RenderSystem>())
        (render->*list).set(component, on);
}

void RenderSystem::enrol(MeshRenderer& mesh, bool on) {
    enrolIn(&RenderSystem::meshes_, mesh, on);
}
void RenderSystem::enrol(Light& light, bool on) {
    enrolIn(&RenderSystem::lights_, light, on);
}
void RenderSystem::enrol(LineRenderer& line, bool on) {
    enrolIn(&RenderSystem::lines_, line, on);
}
void RenderSystem::enrol(Camera& camera, bool on) {
    enrolIn(&RenderSystem::cameras_, camera, on);
    if (RenderSystem* render = camera.scene().system<RenderSystem>()) ++render->camerasSwitched_;
}

std::vector<Camera*> RenderSystem::camerasInDrawOrder() const {
    std::vector<Camera*> cameras;
    for (Camera* c : cameras_.items())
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
    previewRate_ = 0;
    // Made (on a new display) before any target is bound: making it binds targets of its own.
    GlRenderer& gl = display->renderer();
    const std::vector<Camera*> cameras = camerasInDrawOrder();
    const bool onScreen = std::any_of(cameras.begin(), cameras.end(),
                                      [](const Camera* c) { return c->targetTexture() == nullptr; });
    // A view drawn smaller than the screen goes into a target of its own, scaled up onto the
    // screen. A full-size one is drawn on the screen itself (GL draws a window's pixels a hair
    // differently from a texture's), and copied into the target while the game is paused: nothing
    // in it can move then, so it is shown from there until the game goes on.
    const glm::ivec2 view = display->viewSize();
    const bool keep = onScreen && scene().paused();
    const bool scaled = onScreen && view != screen;
    const std::uint64_t viewBefore = viewSignature_.get();
    viewSignature_.reset();
    viewSignature_.value(screen).value(view);
    if (keep && viewHeld(gl, view)) {
        viewSignature_ = heldSignature_;
        // A still pause that would draw what the screen shows already draws nothing at all.
        if (display->idle() && overlaysSignature(screen, GlDraw2D::Mode::SignOnly) == lastFrameSignature_) {
            display->showLastFrame();
            sameAsBefore_ = true;
            return;
        }
        gl.presentView(screen);
    } else if (scaled) {
        drawViews(cameras, {gl.viewTarget(view), view, screen});
        holdView(gl, view);
        gl.presentView(screen);
    } else {
        drawViews(cameras, {0, screen, screen});
        heldView_ = {};
        if (keep) {
            gl.keepScreenAsView(screen);
            holdView(gl, view);
        }
    }
    // The overlays go on the screen at its full size; with no camera on it, over the sky's colour.
    gl.beginTarget(0, screen, onScreen ? GlRenderer::Clear::Nothing : GlRenderer::Clear::All,
                   {settings_.skyColour.r, settings_.skyColour.g, settings_.skyColour.b});
    const std::uint64_t frame = overlaysSignature(screen, GlDraw2D::Mode::Draw);
    sameAsBefore_ = viewSignature_.get() == viewBefore && frame == lastFrameSignature_;
    lastFrameSignature_ = frame;
}

std::uint64_t RenderSystem::overlaysSignature(glm::ivec2 screen, GlDraw2D::Mode mode) {
    FrameSignature frame = viewSignature_;
    GlDraw2D draw2D(screen, Font::game(), &frame, mode);
    for (Overlay* overlay : overlaysInDrawOrder()) {
        overlay->drawOverlay(draw2D);
        draw2D.flush();
    }
    return frame.get();
}

bool RenderSystem::stillScreen() const {
    if (!sameAsBefore_ || scene().uiTweens().count() > 0) return false;
    return scene().paused() || (settings_.idleWhenStill && scene().tweens().count() == 0);
}

int RenderSystem::idleRate() const {
    return std::max(previewRate_, Display::kIdleFrameRate);
}

void RenderSystem::holdView(const GlRenderer& gl, glm::ivec2 view) {
    heldView_ = {true, Display::generation(), gl.viewTargetVersion(), view};
    heldSignature_ = viewSignature_;
}

bool RenderSystem::viewHeld(const GlRenderer& gl, glm::ivec2 view) const {
    return heldView_.inTarget && heldView_.generation == Display::generation() &&
           heldView_.version == gl.viewTargetVersion() && heldView_.size == view;
}

void RenderSystem::drawViews(const std::vector<Camera*>& cameras, const ScreenTarget& screen) {
    bool firstOnScreen = true;
    gatherMeshes();
    gatherLights();
    Camera* main = Camera::main(scene());
    if (main == nullptr && !cameras.empty()) main = cameras.back();
    drawShadowMap(main);
    // A map drawn again or mended had a caster move, maybe out of view with its shadow in it.
    viewSignature_.value(shadowStats_.work);
    if (shadowStats_.work == ShadowMapWork::Whole || shadowStats_.work == ShadowMapWork::Mended)
        viewSignature_.value(++shadowDraws_);
    for (Camera* camera : cameras) {
        const bool toScreen = camera->targetTexture() == nullptr;
        // A live preview is drawn as any camera, but what it shows stays out of the signature.
        const bool preview = !toScreen && camera->idleRate() > 0;
        const FrameSignature before = viewSignature_;
        drawCamera(*camera, screen, toScreen && firstOnScreen);
        if (toScreen) firstOnScreen = false;
        if (preview) {
            viewSignature_ = before;
            previewRate_ = std::max(previewRate_, camera->idleRate());
        }
    }
}

namespace {

// Colours are picked by eye on the screen's curve; light adds up in linear terms.
glm::vec3 linear(Color c) {
    return glm::pow(glm::max(glm::vec3(c), glm::vec3(0.0f)), glm::vec3(2.2f));
}

// A closed solid hides its back faces unless it is flattened to nothing along an axis, when both
// sides of it can be seen; a negative scale mirrors it, which turns its winding round.
Culling cullingOf(const Mesh& mesh, const glm::mat4& model, glm::vec3 scale) {
    if (!mesh.closed) return Culling::None;
    const float det = glm::determinant(glm::mat3(model));
    if (!(std::abs(det) > 1e-4f * scale.x * scale.y * scale.z)) return Culling::None;
    return det > 0.0f ? Culling::Back : Culling::BackMirrored;
}

} // namespace

void RenderSystem::gatherMeshes() {
    drawables_.clear();
    reach_.beginFrame(scene().objectsVersion());
    for (MeshRenderer* renderer : meshes_.items()) {
        const Mesh* mesh = renderer->mesh();
        if (!renderer->isActiveAndEnabled() || mesh == nullptr || mesh->ensureUploaded() == 0) continue;
        const glm::mat4 model = renderer->transform().localToWorldMatrix();
        const glm::vec3 scale(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                              glm::length(glm::vec3(model[2])));
        const Material* material = renderer->drawMaterial();
        const Color colour = material ? material->colour : Color(1.0f);
        const Color emission = material ? material->emission : Color(0.0f);
        const float tile = material ? std::max(material->tileSize, 0.01f) : 1.0f;
        const Texture* texture = material ? material->texture.get() : nullptr;
        MeshInstance instance{
            model, glm::vec4(linear(colour), std::clamp(colour.a, 0.0f, 1.0f)),
            glm::vec4(linear(emission), material ? std::clamp(material->specular, 0.0f, 1.0f) : 0.1f),
            scale / tile};
        glm::mat3 axes(1.0f);
        glm::vec3 half(0.0f);
        if (scale.x > 0.0f && scale.y > 0.0f && scale.z > 0.0f) {
            axes = glm::mat3(glm::vec3(model[0]) / scale.x, glm::vec3(model[1]) / scale.y,
                             glm::vec3(model[2]) / scale.z);
            if (std::abs(glm::dot(axes[0], axes[1])) < 1e-3f &&
                std::abs(glm::dot(axes[1], axes[2])) < 1e-3f && std::abs(glm::dot(axes[0], axes[2])) < 1e-3f)
                half = mesh->boundsHalfSize() * scale;
        }
        const bool castsShadow = renderer->castShadows() && colour.a >= 1.0f;
        // Blocks that stop light: solid boxes, not the thin rails and blades that would stop little.
        const float middle = half.x + half.y + half.z - std::max({half.x, half.y, half.z}) -
                             std::min({half.x, half.y, half.z});
        if (mesh->solidBox && castsShadow && middle >= 0.25f)
            reach_.addBlock(renderer, {glm::vec3(model * glm::vec4(mesh->boundsCentre(), 1.0f)), axes, half});
        drawables_.push_back({renderer, mesh, texture, instance,
                              glm::vec3(model * glm::vec4(mesh->boundsCentre(), 1.0f)),
                              mesh->boundsRadius() * std::max({scale.x, scale.y, scale.z}), axes, half,
                              castsShadow, cullingOf(*mesh, model, scale)});
    }
}

void RenderSystem::gatherLights() {
    sun_ = nullptr;
    lamps_.clear();
    for (Light* light : lights_.items()) {
        if (!light->isActiveAndEnabled()) continue;
        if (light->lightType() == LightType::Directional) {
            if (sun_ == nullptr) sun_ = light;
        } else if (light->range() > 0.0f && light->intensity() > 0.0f) {
            lamps_.push_back(light);
        }
    }
}

SceneLighting RenderSystem::lightingFor(glm::vec3 eye) const {
    SceneLighting lighting;
    const float dim = dimAt(eye.y);
    lighting.skyAmbient = linear(settings_.ambient) * dim;
    lighting.groundAmbient = linear(settings_.groundAmbient) * dim;
    lighting.fog = settings_.fog;
    lighting.fogColour = linear(settings_.fogColour) * dim;
    lighting.fogStart = settings_.fogStart;
    lighting.fogEnd = settings_.fogEnd;
    lighting.exposure = settings_.exposure;
    lighting.skyTop = linear(settings_.skyTop) * dim;
    lighting.skyHorizon = linear(settings_.skyColour) * dim;
    lighting.skyBelow = linear(settings_.skyGround) * dim;
    lighting.sunColour = glm::vec3(0.0f);
    if (sun_ != nullptr) {
        lighting.sunDirection = sun_->transform().forward();
        lighting.sunColour = linear(sun_->colour()) * sun_->intensity() * dim;
    }
    lighting.shadows = shadowsDrawn_;
    lighting.shadowMatrix = shadowMatrix_;
    lighting.shadowWorldTexel = shadowTexel_;

    // The lamps that matter most to this view: nearest first, by how far their light falls short.
    std::vector<std::pair<float, const Light*>> near;
    near.reserve(lamps_.size());
    for (const Light* light : lamps_)
        near.emplace_back(glm::length(light->transform().position() - eye) - light->range(), light);
    const std::size_t keep = std::min<std::size_t>(near.size(), SceneLighting::maxLights);
    std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(keep), near.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keep; ++i) {
        const Light& light = *near[i].second;
        LightSource source;
        source.position = light.transform().position();
        source.direction = light.transform().forward();
        source.colour = linear(light.colour()) * light.intensity();
        source.range = light.range();
        source.spot = light.lightType() == LightType::Spot;
        const float half = glm::radians(std::clamp(light.spotAngle(), 1.0f, 179.0f) * 0.5f);
        source.cosOuter = std::cos(half);
        source.cosInner = std::cos(half * 0.75f);
        source.owner = &light;
        lighting.lights.push_back(source);
    }
    return lighting;
}

void RenderSystem::drawShadowMap(const Camera* around) {
    shadowsDrawn_ = false;
    shadowStats_ = {};
    if (!settings_.shadows || sun_ == nullptr || !sun_->shadows() || around == nullptr) return;
    const float reach = settings_.shadowDistance;
    const int size = settings_.shadowSize;
    const glm::vec3 dir = glm::normalize(sun_->transform().forward());
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The map is centred on the camera, moved in whole texels so that edges stand still as the
    // player walks instead of crawling.
    glm::mat4 view = glm::lookAt(glm::vec3(0.0f), dir, up);
    glm::vec3 centre = glm::vec3(view * glm::vec4(around->transform().position(), 1.0f));
    shadowTexel_ = 2.0f * reach / float(size);
    centre.x = std::floor(centre.x / shadowTexel_) * shadowTexel_;
    centre.y = std::floor(centre.y / shadowTexel_) * shadowTexel_;
    const float depth = reach * 4.0f;
    const glm::mat4 projection = glm::ortho(centre.x - reach, centre.x + reach, centre.y - reach,
                                            centre.y + reach, -centre.z - depth, -centre.z + depth);
    const glm::mat4 lightViewProjection = projection * view;
    const glm::mat4 toMap =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    shadowMatrix_ = toMap * lightViewProjection;

    const glm::mat4 t = glm::transpose(lightViewProjection);
    const glm::vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                 t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    shadowVisible_.clear();
    shadowCasters_.clear();
    for (const Drawable& d : drawables_) {
        if (!d.castsShadow) continue;
        bool inside = true;
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), d.centre) + p.w < -d.radius * glm::length(glm::vec3(p))) {
                inside = false;
                break;
            }
        if (!inside) continue;
        shadowVisible_.push_back(&d);
        shadowCasters_.push_back({d.mesh, d.instance.model, d.centre, d.radius});
    }
    GlRenderer& gl = Display::current()->renderer();
    shadowsDrawn_ = true;
    shadowStats_ = {ShadowMapWork::Kept, 0, 0};
    // The map from an earlier frame still holds if the renderer drew no other since, over the
    // same box, with every caster where it was; with the same casters and only some moved, it is
    // mended where they were and are.
    const bool sameBox = lastShadowGeneration_ == Display::generation() &&
                         lastShadowVersion_ == gl.shadowMapVersion() && lastShadowSize_ == size &&
                         lastShadowViewProjection_ == lightViewProjection;
    if (sameBox && lastShadowCasters_ == shadowCasters_) return;
    // Draws the casters into the map's region (x, y, width, height; none: the whole map), cleared
    // first.
    const auto drawCasters = [&](const std::vector<const Drawable*>& casters, glm::ivec4 region) {
        batch(casters);
        gl.beginShadowMap(size, lightViewProjection, region);
        for (std::size_t i = 0; i < batchesUsed_; ++i)
            gl.drawShadowCasters(*batches_[i].mesh, batches_[i].instances.data(),
                                 batches_[i].instances.size());
        gl.endShadowMap();
    };
    if (sameBox && shadowRegionsToMend(size, lightViewProjection)) {
        shadowStats_.work = ShadowMapWork::Mended;
        shadowTexelsOf_.clear();
        for (const ShadowCaster& caster : shadowCasters_)
            shadowTexelsOf_.push_back(shadowTexels(caster, lightViewProjection, size));
        for (const glm::ivec4& r : shadowRegions_) {
            // Every caster that can reach the region, moved or not: the still ones share its texels.
            shadowInRegion_.clear();
            for (std::size_t i = 0; i < shadowCasters_.size(); ++i) {
                const glm::ivec4 c = shadowTexelsOf_[i];
                if (c.x < r.z && r.x < c.z && c.y < r.w && r.y < c.w)
                    shadowInRegion_.push_back(shadowVisible_[i]);
            }
            drawCasters(shadowInRegion_, glm::ivec4(r.x, r.y, r.z - r.x, r.w - r.y));
            shadowStats_.texels += long(r.z - r.x) * long(r.w - r.y);
            shadowStats_.casters += int(shadowInRegion_.size());
        }
    } else {
        shadowStats_ = {ShadowMapWork::Whole, long(size) * long(size), int(shadowVisible_.size())};
        drawCasters(shadowVisible_, glm::ivec4(0));
    }
    lastShadowGeneration_ = Display::generation();
    lastShadowVersion_ = gl.shadowMapVersion();
    lastShadowSize_ = size;
    lastShadowViewProjection_ = lightViewProjection;
    std::swap(lastShadowCasters_, shadowCasters_);
}

glm::ivec4 RenderSystem::shadowTexels(const ShadowCaster& caster, const glm::mat4& lightViewProjection,
                                      int size) const {
    // The bounding sphere seen along the light is a circle (the projection is orthographic); its
    // square, widened by two texels for rounding and rasterisation rules, holds every texel whose
    // centre a triangle of the caster can cover.
    const glm::vec4 p = lightViewProjection * glm::vec4(caster.centre, 1.0f);
    const float half = 0.5f * float(size);
    const glm::vec2 centre = (glm::vec2(p) / p.w + 1.0f) * half;
    const glm::vec2 reach =
        caster.radius * half *
        glm::vec2(glm::length(glm::vec3(lightViewProjection[0][0], lightViewProjection[1][0],
                                        lightViewProjection[2][0])),
                  glm::length(glm::vec3(lightViewProjection[0][1], lightViewProjection[1][1],
                                        lightViewProjection[2][1])));
    constexpr float margin = 2.0f;
    const glm::vec2 low = glm::clamp(glm::floor(centre - reach) - margin, 0.0f, float(size));
    const glm::vec2 high = glm::clamp(glm::ceil(centre + reach) + margin, 0.0f, float(size));
    return glm::ivec4(int(low.x), int(low.y), int(high.x), int(high.y));
}

bool RenderSystem::shadowRegionsToMend(int size, const glm::mat4& lightViewProjection) {
    // Only the same casters in the same order: one that came or went, or a list in another order,
    // draws the map whole.
    if (lastShadowCasters_.size() != shadowCasters_.size()) return false;
    for (std::size_t i = 0; i < shadowCasters_.size(); ++i)
        if (lastShadowCasters_[i].mesh != shadowCasters_[i].mesh) return false;
    shadowRegions_.clear();
    const auto add = [&](glm::ivec4 r) {
        if (r.z <= r.x || r.w <= r.y) return;
        // Regions that overlap or touch become one, so no texel is drawn twice.
        for (std::size_t i = 0; i < shadowRegions_.size();) {
            const glm::ivec4 o = shadowRegions_[i];
            if (o.x <= r.z && r.x <= o.z && o.y <= r.w && r.y <= o.w) {
                r = glm::ivec4(glm::min(glm::ivec2(r), glm::ivec2(o)),
                               glm::max(glm::ivec2(r.z, r.w), glm::ivec2(o.z, o.w)));
                shadowRegions_.erase(shadowRegions_.begin() + std::ptrdiff_t(i));
                i = 0;
            } else {
                ++i;
            }
        }
        shadowRegions_.push_back(r);
    };
    for (std::size_t i = 0; i < shadowCasters_.size(); ++i) {
        if (lastShadowCasters_[i] == shadowCasters_[i]) continue;
        add(shadowTexels(lastShadowCasters_[i], lightViewProjection, size));
        add(shadowTexels(shadowCasters_[i], lightViewProjection, size));
    }
    // Many scattered regions, or most of the map, cost more mended than drawn whole.
    constexpr std::size_t maxRegions = 8;
    if (shadowRegions_.size() > maxRegions) {
        glm::ivec4 all = shadowRegions_[0];
        for (const glm::ivec4& r : shadowRegions_)
            all = glm::ivec4(glm::min(glm::ivec2(all), glm::ivec2(r)),
                             glm::max(glm::ivec2(all.z, all.w), glm::ivec2(r.z, r.w)));
        shadowRegions_.assign(1, all);
    }
    long texels = 0;
    for (const glm::ivec4& r : shadowRegions_)
        texels += long(r.z - r.x) * long(r.w - r.y);
    return texels <= long(size) * long(size) / 2;
}

void RenderSystem::batch(const std::vector<const Drawable*>& visible) {
    // Sorted by texture, mesh and lamps, so each instanced call binds its texture once and a
    // texture is bound once for all its meshes, and nearest first within a call.
    visible_ = visible;
    std::sort(visible_.begin(), visible_.end(), [](const Drawable* a, const Drawable* b) {
        if (a->texture != b->texture) return std::less<const Texture*>()(a->texture, b->texture);
        if (a->mesh != b->mesh) return std::less<const Mesh*>()(a->mesh, b->mesh);
        if (a->lights != b->lights) return a->lights < b->lights;
        if (a->culling != b->culling) return a->culling < b->culling;
        if (a->sunlit != b->sunlit) return a->sunlit;
        return a->distance < b->distance;
    });
    batchesUsed_ = 0;
    for (const Drawable* d : visible_) {
        if (batchesUsed_ == 0 || batches_[batchesUsed_ - 1].mesh != d->mesh ||
            batches_[batchesUsed_ - 1].texture != d->texture ||
            batches_[batchesUsed_ - 1].lights != d->lights ||
            batches_[batchesUsed_ - 1].culling != d->culling ||
            batches_[batchesUsed_ - 1].sunlit != d->sunlit) {
            if (batchesUsed_ == batches_.size()) batches_.emplace_back();
            Batch& b = batches_[batchesUsed_++];
            b.mesh = d->mesh;
            b.texture = d->texture;
            b.lights = d->lights;
            b.culling = d->culling;
            b.sunlit = d->sunlit;
            b.nearest = d->distance;
            b.instances.clear();
        }
        batches_[batchesUsed_ - 1].instances.push_back(d->instance);
    }
    batchOrder_.resize(batchesUsed_);
    for (std::size_t i = 0; i < batchesUsed_; ++i)
        batchOrder_[i] = i;
    std::stable_sort(batchOrder_.begin(), batchOrder_.end(),
                     [&](std::size_t a, std::size_t b) { return batches_[a].nearest < batches_[b].nearest; });
}

// One camera's view, top to bottom: its target, what it sees, then the passes in the order they
// paint. Opaque meshes go in one instanced call per texture, mesh and set of lamps, nearest first:
// first the depth of the big ones alone, then lit, so each pixel is lit once, for the surface that
// is seen. The sky fills what they left; see-through ones after them, farthest first, so what is
// behind them is there to blend with; the lines last.
void RenderSystem::drawCamera(Camera& camera, const ScreenTarget& screen, bool firstOnScreen) {
    GlRenderer& gl = Display::current()->renderer();
    const std::optional<View> view = beginTarget(camera, screen, firstOnScreen, gl);
    if (!view) return;
    gl.beginView(view->view, view->projection, view->eye, view->lighting);
    sortVisible(*view);
    sign(camera, *view);
    drawOccluderDepth(gl);
    drawOpaque(gl);
    if (!view->ownClear) gl.drawSky();
    drawSeeThrough(gl);
    drawLines(view->eye, gl);
}

// Binds the camera's target (its render texture, or the screen) and clears it: colour and depth
// for a texture or the first camera on the screen, depth alone for a later one drawn over it.
std::optional<RenderSystem::View> RenderSystem::beginTarget(Camera& camera, const ScreenTarget& screen,
                                                            bool firstOnScreen, GlRenderer& gl) {
    RenderTexture* target = camera.targetTexture().get();
    glm::ivec2 size = screen.size;
    // A view drawn smaller than the screen keeps the screen's shape.
    glm::ivec2 shape = screen.shape;
    if (target != nullptr) {
        if (!target->ensureFramebuffer()) return std::nullopt;
        size = shape = {target->width, target->height};
    }
    // A camera with its own clear colour shows that colour instead of the sky.
    const bool ownClear = camera.clearColour().a > 0.0f;
    const Color clear = ownClear ? camera.clearColour() : settings_.skyColour;
    gl.beginTarget(target ? target->framebuffer : screen.framebuffer, size,
                   target != nullptr || firstOnScreen ? GlRenderer::Clear::All : GlRenderer::Clear::Depth,
                   {clear.r, clear.g, clear.b});

    View view;
    view.ownClear = ownClear;
    view.projection = camera.projectionMatrix(float(shape.x) / float(std::max(shape.y, 1)));
    // Textures are read with their first row at the top (the UI samples them that way), so a
    // camera drawing into one draws upside down in GL's bottom-up terms.
    if (target != nullptr)
        view.projection = glm::scale(glm::mat4(1.0f), glm::vec3(1, -1, 1)) * view.projection;
    view.view = camera.viewMatrix();
    view.eye = camera.transform().position();
    view.lighting = lightingFor(view.eye);
    // Frustum planes (Gribb and Hartmann) for skipping meshes that are out of view.
    const glm::mat4 t = glm::transpose(view.projection * view.view);
    view.planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    return view;
}

bool RenderSystem::View::sees(const Drawable& d) const {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), d.centre) + p.w < -d.radius * glm::length(glm::vec3(p))) return false;
    return true;
}

// Which of the view's lamps reach a mesh's bounds: a lamp adds nothing beyond its range. A long
// wall's sphere reaches far past its sides, so its box is measured where it has one.
unsigned RenderSystem::View::lampsReaching(const Drawable& d) const {
    const bool boxed = d.boxHalfSize != glm::vec3(0.0f);
    unsigned mask = 0;
    for (std::size_t i = 0; i < lighting.lights.size() && i < SceneLighting::maxLights; ++i) {
        const LightSource& l = lighting.lights[i];
        const glm::vec3 apart = l.position - d.centre;
        const float reach = l.range + d.radius;
        if (glm::dot(apart, apart) >= reach * reach) continue;
        if (boxed) {
            const glm::vec3 inBox = glm::transpose(d.boxAxes) * apart;
            const glm::vec3 outside = glm::max(glm::abs(inBox) - d.boxHalfSize, glm::vec3(0.0f));
            if (glm::dot(outside, outside) >= l.range * l.range) continue;
        }
        mask |= 1u << i;
    }
    return mask;
}

// The meshes in view, each with its distance and its lamps: the opaque ones into visible_, the
// see-through ones into seeThrough_ with their distance to the eye.
void RenderSystem::sortVisible(const View& view) {
    visible_.clear();
    seeThrough_.clear();
    for (Drawable& d : drawables_) {
        if (!view.sees(d)) continue;
        d.distance = std::max(glm::length(d.centre - view.eye) - d.radius, 0.0f);
        d.lights = view.lampsReaching(d);
        // A lamp the level's blocks hide the whole mesh from lights none of it; nor does the sun
        // where they keep it in shadow (underground, deep indoors).
        const ReachBox box = d.boxHalfSize != glm::vec3(0.0f)
                                 ? ReachBox{d.centre, d.boxAxes, d.boxHalfSize}
                                 : ReachBox{d.centre, glm::mat3(1.0f), glm::vec3(d.radius)};
        for (unsigned bits = d.lights; bits != 0; bits &= bits - 1) {
            const int i = std::countr_zero(bits);
            const LightSource& l = view.lighting.lights[std::size_t(i)];
            if (reach_.hidden(l.owner, l.position, l.range, d.owner, box)) d.lights &= ~(1u << i);
        }
        d.sunlit = sun_ == nullptr || view.lighting.sunColour == glm::vec3(0.0f) ||
                   !reach_.shaded(sun_, view.lighting.sunDirection, d.owner, box);
        if (d.instance.colour.a >= 1.0f)
            visible_.push_back(&d);
        else
            seeThrough_.emplace_back(glm::length(d.centre - view.eye), &d);
    }
}

// The depth goes first only for meshes big on screen (walls, floors, the hands), which hide the
// most; small ones drawn nearest first hide enough without being transformed twice.
void RenderSystem::drawOccluderDepth(GlRenderer& gl) {
    occluders_.clear();
    for (const Drawable* d : visible_)
        if (d->radius > 0.1f * d->distance) occluders_.push_back(d);
    std::sort(occluders_.begin(), occluders_.end(), [](const Drawable* a, const Drawable* b) {
        if (a->mesh != b->mesh) return std::less<const Mesh*>()(a->mesh, b->mesh);
        if (a->culling != b->culling) return a->culling < b->culling;
        return a->distance < b->distance;
    });
    occluderInstances_.clear();
    for (std::size_t i = 0; i < occluders_.size(); ++i) {
        occluderInstances_.push_back(occluders_[i]->instance);
        if (i + 1 == occluders_.size() || occluders_[i + 1]->mesh != occluders_[i]->mesh ||
            occluders_[i + 1]->culling != occluders_[i]->culling) {
            gl.drawDepth(*occluders_[i]->mesh, occluderInstances_.data(), occluderInstances_.size(),
                         occluders_[i]->culling);
            occluderInstances_.clear();
        }
    }
}

void RenderSystem::drawOpaque(GlRenderer& gl) {
    batch(visible_);
    for (std::size_t i : batchOrder_)
        gl.drawMeshes(*batches_[i].mesh, batches_[i].instances.data(), batches_[i].instances.size(),
                      batches_[i].texture, false, batches_[i].lights, batches_[i].culling,
                      batches_[i].sunlit);
}

void RenderSystem::drawSeeThrough(GlRenderer& gl) {
    std::stable_sort(seeThrough_.begin(), seeThrough_.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [distance, d] : seeThrough_)
        gl.drawMeshes(*d->mesh, &d->instance, 1, d->texture, true, d->lights, Culling::None, d->sunlit);
}

void RenderSystem::drawLines(glm::vec3 eye, GlRenderer& gl) {
    for (LineRenderer* line : lines_.items()) {
        if (!line->isActiveAndEnabled()) continue;
        const Color c = line->colour();
        const std::vector<glm::vec3> ribbon = LineRibbon::build(line->worldPositions(), line->width(), eye);
        viewSignature_.value(c).bytes(ribbon.data(), ribbon.size() * sizeof(glm::vec3));
        gl.drawWorldTriangles(ribbon, glm::vec4(linear(c), c.a));
    }
}

// What one camera shows, into the view's signature: where it looks from and how, its light, and
// every mesh it sees as it is drawn.
void RenderSystem::sign(const Camera& camera, const View& view) {
    const SceneLighting& l = view.lighting;
    viewSignature_.value(&camera).value(view.view).value(view.projection).value(view.ownClear);
    viewSignature_.value(l.sunDirection).value(l.sunColour).value(l.skyAmbient).value(l.groundAmbient);
    viewSignature_.value(l.fogColour).value(l.exposure).value(l.shadows).value(l.skyHorizon);
    for (const LightSource& lamp : l.lights)
        viewSignature_.value(lamp.position).value(lamp.direction).value(lamp.colour).value(lamp.range);
    const auto mesh = [&](const Drawable& d) {
        viewSignature_.value(d.mesh).value(d.mesh->changes()).value(d.texture).value(d.instance);
    };
    for (const Drawable* d : visible_)
        mesh(*d);
    for (const auto& [distance, d] : seeThrough_)
        mesh(*d);
}

} // namespace engine
