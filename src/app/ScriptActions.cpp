#include "app/ScriptActions.h"

#include <algorithm>
#include <map>

#include "platform/ads/LocalAdService.h"
#include "platform/core/JsonText.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"

namespace app {

namespace {
std::map<std::string, ScriptHandler>& table() {
    static std::map<std::string, ScriptHandler> handlers;
    return handlers;
}

std::string targetOf(const nlohmann::json& a, const char* key, ScriptContext& ctx, engine::Component*& out) {
    engine::Scene* scene = ctx.scenes.current();
    if (!scene) return "no scene is running";
    if (!a[key].is_string()) return std::string("\"") + key + "\" needs an object path";
    std::string path = a[key].get<std::string>();
    engine::Object* o = scene->find(path);
    if (!o) return "no object at \"" + path + "\"";
    if (!a.contains("type") || !a["type"].is_string()) return "needs a \"type\" (the component's class)";
    out = o->componentOfType(a["type"].get<std::string>());
    if (!out) return path + " has no " + a["type"].get<std::string>();
    return {};
}

engine::Value argFrom(const nlohmann::json& j, engine::Scene& scene) {
    if (j.is_boolean()) return engine::Value(j.get<bool>());
    if (j.is_number_integer()) return engine::Value(j.get<int>());
    if (j.is_number()) return engine::Value(j.get<float>());
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s.front() == '/')
            if (engine::Object* o = scene.find(s)) return engine::Value(o);
        return engine::Value(s);
    }
    return {};
}

// The actions every run knows; services add theirs (input: press, touch, drag, ...).
const bool builtins = [] {
    ScriptActions::add("call", [](const nlohmann::json& a, ScriptContext& ctx) -> std::string {
        engine::Component* c = nullptr;
        if (auto e = targetOf(a, "call", ctx, c); !e.empty()) return e;
        if (!a.contains("method") || !a["method"].is_string()) return "needs a \"method\"";
        engine::Value arg = a.contains("arg") ? argFrom(a["arg"], *ctx.scenes.current()) : engine::Value{};
        if (!engine::invokeByName(*c, a["method"].get<std::string>(), arg))
            return c->type().name + " has no operation \"" + a["method"].get<std::string>() + "\"";
        return {};
    });
    ScriptActions::add("set", [](const nlohmann::json& a, ScriptContext& ctx) -> std::string {
        engine::Component* c = nullptr;
        if (auto e = targetOf(a, "set", ctx, c); !e.empty()) return e;
        if (!a.contains("field") || !a["field"].is_string() || !a.contains("value"))
            return "needs a \"field\" and a \"value\"";
        std::string field = a["field"].get<std::string>();
        if (field == "enabled") {
            if (!a["value"].is_boolean()) return "enabled takes true or false";
            c->setEnabled(a["value"].get<bool>());
            return {};
        }
        const engine::FieldInfo* f = c->type().field(field);
        if (!f) return c->type().name + " has no field \"" + field + "\"";
        engine::Scene& scene = *ctx.scenes.current();
        engine::LoadContext lc{scene, &scene.assets(), &c->object()};
        try {
            f->read(c->type().cast(c), a["value"], lc);
        } catch (const std::exception& e) {
            return field + ": " + e.what();
        }
        return {};
    });
    ScriptActions::add("log", [](const nlohmann::json& a, ScriptContext& ctx) -> std::string {
        if (!a["log"].is_string()) return "\"log\" needs a text";
        ctx.context.log().info(a["log"].get<std::string>());
        return {};
    });
    ScriptActions::add("ad", [](const nlohmann::json& a, ScriptContext& ctx) -> std::string {
        if (a["ad"] != "click") return "\"ad\" takes \"click\" (a press on the advertisement panel)";
        auto* local = dynamic_cast<engine::LocalAdService*>(ctx.context.get<engine::AdService>());
        if (!local) return "no local ad service to click";
        local->click();
        return {};
    });
    ScriptActions::add("load", [](const nlohmann::json& a, ScriptContext& ctx) -> std::string {
        if (!a["load"].is_string()) return "\"load\" needs a scene name";
        ctx.scenes.requestLoad(a["load"].get<std::string>());
        return {};
    });
    return true;
}();
} // namespace

void ScriptActions::add(std::string key, ScriptHandler handler) {
    table()[std::move(key)] = std::move(handler);
}

const ScriptHandler* ScriptActions::find(const std::string& key) {
    auto it = table().find(key);
    return it == table().end() ? nullptr : &it->second;
}

std::vector<std::string> ScriptActions::keys() {
    std::vector<std::string> out;
    for (auto& [k, v] : table())
        out.push_back(k);
    return out;
}

std::string Script::parse(const nlohmann::json& doc) {
    if (!doc.is_array()) return "a script is a JSON list of actions";
    actions_.clear();
    next_ = 0;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const auto& a = doc[i];
        std::string where = "action " + std::to_string(i) + ": ";
        if (!a.is_object()) return where + "expected an object";
        Action act;
        act.index = i;
        act.body = a;
        if (a.contains("frame")) {
            if (!a["frame"].is_number_integer() || a["frame"].get<long>() < 1)
                return where + "\"frame\" counts from 1";
            act.frame = a["frame"].get<long>();
        } else if (a.contains("at")) {
            if (!a["at"].is_number() || a["at"].get<double>() < 0)
                return where + "\"at\" is seconds, 0 or more";
            act.at = a["at"].get<double>();
        } else {
            return where + "needs \"frame\" or \"at\"";
        }
        for (auto& [k, v] : a.items()) {
            if (k == "frame" || k == "at") continue;
            if (ScriptActions::find(k)) {
                if (!act.key.empty())
                    return where + "holds two actions (\"" + act.key + "\" and \"" + k + "\")";
                act.key = k;
            }
        }
        if (act.key.empty()) {
            std::string known;
            for (auto& k : ScriptActions::keys())
                known += (known.empty() ? "" : ", ") + k;
            return where + "no action; known actions: " + known;
        }
        actions_.push_back(std::move(act));
    }
    return {};
}

std::string Script::load(const std::string& path) {
    std::string text;
    if (auto problem = engine::JsonText::readFile(path, text))
        return "cannot open the script " + path + ": " + *problem;
    nlohmann::json doc;
    if (auto problem = engine::JsonText::parse(text, doc)) return path + ": " + *problem;
    auto e = parse(doc);
    return e.empty() ? e : path + ": " + e;
}

std::string Script::runDue(long frame, double timeAtEndOfFrame, ScriptContext& ctx) {
    constexpr double epsilon = 1e-9;
    for (auto& a : actions_) {
        if (a.key.empty()) continue; // already ran
        bool due = a.frame >= 0 ? a.frame <= frame : a.at <= timeAtEndOfFrame + epsilon;
        if (!due) continue;
        std::string key = std::move(a.key);
        a.key.clear();
        ++next_;
        const ScriptHandler* h = ScriptActions::find(key);
        if (auto e = (*h)(a.body, ctx); !e.empty())
            return "script action " + std::to_string(a.index) + " (" + key + "): " + e;
    }
    return {};
}

} // namespace app
