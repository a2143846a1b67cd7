/*
 * Builds one JSON snapshot of a running scene by walking the tree below each root and flattening
 * it into a list. Each object's entry carries its components, whose fields are read through the
 * registered type information, so a newly registered field appears here without a change to this
 * code. Settings and interface focus are added at the top level.
 */
#include "app/StateDump.h"

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/ui/UiSystem.h"

namespace app {

nlohmann::json dumpState(engine::Scene& scene, const engine::Settings& settings) {
    nlohmann::json prefs = nlohmann::json::object();
    // Each setting holds one of several types, and visiting it stores the value as its own JSON
    // type rather than as text.
    for (auto& entry : settings.values())
        std::visit([&](auto& v) { prefs[entry.first] = v; }, entry.second);

    // An array rather than a map keyed by path, so objects that share a path each keep an entry.
    nlohmann::json objects = nlohmann::json::array();
    for (engine::Object* root : scene.roots()) {
        root->visit(true, [&](const engine::Object& o) {
            const engine::Transform& t = o.transform();
            glm::vec3 p = t.position();
            glm::vec3 r = t.eulerAngles();
            glm::vec3 lp = t.localPosition();
            glm::vec3 lr = t.localEulerAngles();
            glm::vec3 s = t.localScale();
            nlohmann::json comps = nlohmann::json::array();
            for (auto& c : o.components()) {
                const engine::TypeInfo& type = c->type();
                nlohmann::json fields = nlohmann::json::object();
                // The field writers take an untyped pointer, so they must get the address the
                // type's own cast returns, not the component base pointer.
                const void* self = type.cast(c.get());
                for (auto& f : type.fields)
                    fields[f.name] = f.write(self);
                comps.push_back(
                    {{"type", type.name}, {"enabled", c->enabled()}, {"fields", std::move(fields)}});
            }
            objects.push_back({{"path", o.path()},
                               {"active", o.activeInHierarchy()},
                               {"activeSelf", o.activeSelf()},
                               {"tag", o.tag()},
                               {"position", {p.x, p.y, p.z}},
                               {"rotation", {r.x, r.y, r.z}},
                               {"localPosition", {lp.x, lp.y, lp.z}},
                               {"localRotation", {lr.x, lr.y, lr.z}},
                               {"scale", {s.x, s.y, s.z}},
                               {"components", std::move(comps)}});
            return true;
        });
    }
    // The control the keys' and the pad's focus is on, while a menu walks it.
    const engine::UiSystem* ui = scene.system<engine::UiSystem>();
    // Without an interface system or a focused control, "focus" is written as null, so the key is
    // present in each dump.
    const engine::Object* focus = ui ? ui->focused() : nullptr;
    return {
        {"scene", scene.name()},        {"focus", focus ? nlohmann::json(focus->path()) : nlohmann::json()},
        {"frame", scene.frameCount()},  {"time", scene.time()},
        {"settings", std::move(prefs)}, {"objects", std::move(objects)}};
}

} // namespace app
