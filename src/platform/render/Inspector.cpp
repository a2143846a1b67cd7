/*
 * Shows the scene's objects and components in an ImGui panel and lets their flags be changed in
 * place. frameBegin() connects the display to the input, keeps the frame length and handles the F1
 * toggle; drawOverlay() later uses that length to open an ImGui frame, walks the tree from the
 * roots through drawObject(), and hands the frame to the layer for drawing. The walk reads live
 * objects every time, so no copy of the scene is kept between frames.
 */
#include "platform/render/Inspector.h"

#include <imgui.h>

#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/render/ImGuiLayer.h"
#include "platform/render/Overlays.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {

// Initialising this constant registers the factory as a side effect; its value is not used.
[[maybe_unused]] const bool registered = [] {
    SceneSystem::registerFactory("inspector",
                                 [](Scene& scene) { return std::make_unique<Inspector>(scene); });
    return true;
}();

// Long lists (a line's points, a mesh's vertices) would swamp the panel.
std::string shortened(std::string text) {
    constexpr std::size_t kMax = 120;
    // A text of exactly 120 bytes stays whole; one of 121 is cut to 120 and gains the dots.
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

} // namespace

// No removal from the overlays: the render system that lists them belongs to the same scene and
// is gone first when the scene is torn down.
void Inspector::onSceneLoaded() {
    Overlays::add(scene(), this);
}

void Inspector::frameBegin(double dt) {
    Display* display = Display::current();
    Input* input = scene().context().get<Input>();
    if (display == nullptr || input == nullptr) return;
    // The panel hears the game's input from the next frame's events on.
    display->listenTo(input);
    // Stored ahead of the early return, so drawOverlay() has the current length even when the
    // input frame has not advanced.
    frameLength_ = dt;
    if (input->frame() == inputFrame_) return;
    inputFrame_ = input->frame();
    if (input->keyDown("F1")) display->setInspectorOpen(!display->inspectorOpen());
}

std::vector<Inspector::FieldRow> Inspector::fieldRows(Component& component) {
    const TypeInfo& type = component.type();
    // The field accessors take an untyped pointer to the concrete component, which the type's cast
    // supplies; a type without one yields no rows.
    void* self = type.cast ? type.cast(&component) : nullptr;
    std::vector<FieldRow> rows;
    if (self == nullptr) return rows;
    for (const FieldInfo& field : type.fields) {
        FieldRow row;
        row.name = field.name;
        // This points into the component itself, so a row must not outlive it. A field may get
        // both a flag and a value; the panel then shows the checkbox.
        if (field.boolRef) row.flag = field.boolRef(self);
        if (field.write) row.value = shortened(field.write(self).dump());
        rows.push_back(std::move(row));
    }
    return rows;
}

void Inspector::drawOverlay(Draw2D& draw) {
    Display* display = Display::current();
    if (display == nullptr || !display->inspectorOpen()) return;
    ImGuiLayer& layer = display->imgui();
    layer.beginFrame(display->size(), frameLength_);
    // Position and size apply only when the window first appears, so later dragging and resizing
    // hold.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 560), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector (F1)")) {
        ImGui::Text("%s  t=%.2f s  frame %ld", scene().name().c_str(), scene().time(), scene().frameCount());
        ImGui::Separator();
        for (Object* root : scene().roots())
            drawObject(*root);
    }
    // ImGui requires End() even when Begin() returned false, as for a collapsed window.
    ImGui::End();
    layer.endFrame(draw);
}

void Inspector::drawObject(Object& object) {
    // The labels below repeat for every object, so the address keeps their ids apart, even between
    // objects of the same name.
    ImGui::PushID(&object);
    bool active = object.activeSelf();
    if (ImGui::Checkbox("##active", &active)) object.setActive(active);
    ImGui::SameLine();
    if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.0f));
    const bool open = ImGui::TreeNode("object", "%s", object.name().c_str());
    // Nothing between push and pop changes the active state, so both tests agree and the style
    // stack stays balanced.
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
        // Children are visited only inside an open node, so a closed branch costs nothing, and
        // they indent beneath it until TreePop().
        for (Object* child : object.childObjects())
            drawObject(*child);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

} // namespace engine
