#include "platform/render/Inspector.h"

#include <imgui.h>

#include "platform/render/Display.h"
#include "platform/render/GlDraw2D.h"
#include "platform/render/ImGuiLayer.h"
#include "platform/render/Overlays.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {

[[maybe_unused]] const bool registered = [] {
    SceneSystem::registerFactory("inspector",
                                 [](Scene& scene) { return std::make_unique<Inspector>(scene); });
    return true;
}();

bool& shown() {
    static bool on = false;
    return on;
}

// Long lists (a line's points, a mesh's vertices) would swamp the panel.
std::string shortened(std::string text) {
    constexpr std::size_t kMax = 120;
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

} // namespace

bool Inspector::visible() {
    return shown();
}

void Inspector::setVisible(bool on) {
    shown() = on;
}

// No removal from the overlays: the render system that lists them belongs to the same scene and
// is gone first when the scene is torn down.
Inspector::~Inspector() {
    if (filterId_ != 0 && Display::current() != nullptr && Display::generation() == filterGeneration_)
        Display::current()->removeEventFilter(filterId_);
}

void Inspector::onSceneLoaded() {
    Overlays::add(scene(), this);
    Display* display = Display::current();
    if (display == nullptr || filterId_ != 0) return;
    filterId_ = display->addEventFilter([this](const SDL_Event& e) { return handleEvent(e); });
    filterGeneration_ = Display::generation();
}

bool Inspector::handleEvent(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1) {
        if (e.key.repeat == 0) setVisible(!visible());
        return true;
    }
    if (!visible()) return false;
    ImGuiLayer* layer = ImGuiLayer::current();
    return layer != nullptr && layer->handleEvent(e);
}

std::vector<Inspector::FieldRow> Inspector::fieldRows(Component& component) {
    const TypeInfo& type = component.type();
    void* self = type.cast ? type.cast(&component) : nullptr;
    std::vector<FieldRow> rows;
    if (self == nullptr) return rows;
    for (const FieldInfo& field : type.fields) {
        FieldRow row;
        row.name = field.name;
        if (field.boolRef) row.flag = field.boolRef(self);
        if (field.write) row.value = shortened(field.write(self).dump());
        rows.push_back(std::move(row));
    }
    return rows;
}

void Inspector::drawOverlay(Draw2D& draw) {
    if (!visible()) return;
    auto* gl = dynamic_cast<GlDraw2D*>(&draw);
    ImGuiLayer* layer = ImGuiLayer::current();
    if (gl == nullptr || layer == nullptr) return;
    layer->beginFrame();
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 560), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector (F1)")) {
        ImGui::Text("%s  t=%.2f s  frame %ld", scene().name().c_str(), scene().time(), scene().frameCount());
        ImGui::Separator();
        for (Object* root : scene().roots())
            drawObject(*root);
    }
    ImGui::End();
    layer->endFrame(*gl);
}

void Inspector::drawObject(Object& object) {
    ImGui::PushID(&object);
    bool active = object.activeSelf();
    if (ImGui::Checkbox("##active", &active)) object.setActive(active);
    ImGui::SameLine();
    if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.0f));
    const bool open = ImGui::TreeNode("object", "%s", object.name().c_str());
    if (!object.activeInHierarchy()) ImGui::PopStyleColor();
    if (open) {
        if (object.tag() != "Untagged") ImGui::TextDisabled("tag %s", object.tag().c_str());
        for (const auto& owned : object.components()) {
            Component& component = *owned;
            ImGui::PushID(&component);
            bool enabled = component.enabled();
            if (ImGui::Checkbox("##enabled", &enabled)) component.setEnabled(enabled);
            ImGui::SameLine();
            if (ImGui::TreeNode("component", "%s", component.type().name.c_str())) {
                for (FieldRow& row : fieldRows(component)) {
                    if (row.flag != nullptr)
                        ImGui::Checkbox(row.name.c_str(), row.flag);
                    else
                        ImGui::TextWrapped("%s: %s", row.name.c_str(), row.value.c_str());
                }
                ImGui::TreePop();
            }
            ImGui::PopID();
        }
        for (Object* child : object.childObjects())
            drawObject(*child);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

} // namespace engine
