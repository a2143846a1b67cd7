// The runner's --script actions for input. Each posts to the app-wide Input before the frame it is
// due in, so the game sees it exactly as it would see a finger, the mouse or the keyboard.
//   {"press": "/Canvas/Button"}                       down and up at the element's centre
//   {"touch": {"id": 1, "phase": "down", "pos": [x, y]}} phase down, move, up or cancel
//   {"drag": {"from": [x, y], "to": [x, y], "frames": n, "id": 0}}
//   {"joystick": [x, y]}  or  {"joystick": null}       stand in for the on-screen joystick
//   {"mouse": {"pos": [x, y], "move": [dx, dy], "button": 0, "down": true, "wheel": 1}}  (any of them)
//   {"key": "H"}  or  {"key": {"name": "H", "down": true}}  a tap, or a hold and a release
//   {"focus": "lost"}                                  the window lost the focus
//   {"pad": {"left": [x, y], "right": [x, y], "lefttrigger": t, "righttrigger": t,
//            "axis": "leftx", "value": v, "button": "a", "down": true, "connected": false}}
//       a game controller: sticks -1..1 (y up: forward, look up), triggers 0..1, a button by SDL's
//       name held ("down": true), let go (false) or tapped (no "down"); any of them at once. With
//       --virtual-pad they drive SDL's virtual controller, whose events come back as a pad's.
//   {"app": "background"} / {"app": "foreground"}      the app goes to the background, comes back
//   {"app": "killed"}                                  the system ends the app at once, as a phone
//                                                      may once it is in the background
// Positions are screen pixels, origin bottom-left, y up.

#include <cmath>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/ScriptActions.h"
#include "platform/core/JsonNumber.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualPad.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {

// Fingers that scripts use for presses and drags unless told otherwise; real ones count from 0.
constexpr int pressFinger = 90;
constexpr int dragFinger = 91;

bool readPoint(const nlohmann::json& j, glm::vec2& out) {
    if (!j.is_array() || j.size() != 2) return false;
    const auto x = engine::jsonFloat(j[0]), y = engine::jsonFloat(j[1]);
    if (!x || !y) return false;
    out = {*x, *y};
    return true;
}

std::string press(const nlohmann::json& a, app::ScriptContext& ctx) {
    if (!a["press"].is_string()) return "\"press\" needs an object path";
    const std::string path = a["press"].get<std::string>();
    Scene* scene = ctx.scenes.current();
    Input* input = ctx.context.get<Input>();
    if (!scene || !input) return "press " + path + ": no scene or no input";
    Object* o = scene->find(path);
    if (!o) return "press: no object at \"" + path + "\"";
    if (!o->activeInHierarchy()) return "press " + path + ": the object is inactive";
    const RectTransform* rect = o->getComponent<RectTransform>();
    UiSystem* ui = scene->system<UiSystem>();
    if (!rect || !ui) return "press " + path + ": not a UI element (no RectTransform)";
    ui->layout();
    const glm::vec2 centre = rect->screenRect().centre();
    input->postTouchDown(pressFinger, centre);
    input->postTouchUp(pressFinger, centre);
    return {};
}

std::string touch(const nlohmann::json& a, app::ScriptContext& ctx) {
    const nlohmann::json& t = a["touch"];
    Input* input = ctx.context.get<Input>();
    if (!input) return "touch: no input";
    if (!t.is_object() || !t.contains("id") || !t["id"].is_number_integer() || !t.contains("phase") ||
        !t["phase"].is_string())
        return "\"touch\" needs {\"id\": n, \"phase\": \"down\"|\"move\"|\"up\"|\"cancel\", \"pos\": [x, y]}";
    const auto touchId = engine::jsonInt(t["id"]);
    if (!touchId) return "touch: \"id\" is a finger number";
    const int id = *touchId;
    const std::string phase = t["phase"].get<std::string>();
    glm::vec2 pos(0.0f);
    if (phase != "cancel" && (!t.contains("pos") || !readPoint(t["pos"], pos)))
        return "touch: \"pos\" must be [x, y] in pixels";
    if (phase == "down")
        input->postTouchDown(id, pos);
    else if (phase == "move")
        input->postTouchMove(id, pos);
    else if (phase == "up")
        input->postTouchUp(id, pos);
    else if (phase == "cancel")
        input->postTouchCancel(id);
    else
        return "touch: unknown phase \"" + phase + "\" (down, move, up or cancel)";
    return {};
}

std::string drag(const nlohmann::json& a, app::ScriptContext& ctx) {
    const nlohmann::json& d = a["drag"];
    Input* input = ctx.context.get<Input>();
    if (!input) return "drag: no input";
    glm::vec2 from(0.0f), to(0.0f);
    if (!d.is_object() || !d.contains("from") || !d.contains("to") || !readPoint(d["from"], from) ||
        !readPoint(d["to"], to))
        return "\"drag\" needs {\"from\": [x, y], \"to\": [x, y], \"frames\": n}";
    int frames = 1;
    if (d.contains("frames")) {
        const auto n = engine::jsonInt(d["frames"]);
        if (!n || *n < 1 || *n > 100000) return "drag: \"frames\" is a whole number of frames, 1 or more";
        frames = *n;
    }
    int id = dragFinger;
    if (d.contains("id")) {
        const auto finger = engine::jsonInt(d["id"]);
        if (!finger) return "drag: \"id\" is a finger number";
        id = *finger;
    }
    // Down in the coming frame, then an even step of the way in each of the next frames, and up
    // where it ends in the last of them.
    input->postTouchDown(id, from);
    for (int i = 1; i <= frames; ++i) {
        const glm::vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
        const bool last = i == frames;
        input->schedule(i, [id, at, last](Input& in) {
            in.postTouchMove(id, at);
            if (last) in.postTouchUp(id, at);
        });
    }
    return {};
}

std::string joystick(const nlohmann::json& a, app::ScriptContext& ctx) {
    Input* input = ctx.context.get<Input>();
    if (!input) return "joystick: no input";
    if (a["joystick"].is_null()) {
        input->setJoystickOverride(std::nullopt);
        return {};
    }
    glm::vec2 d(0.0f);
    if (!readPoint(a["joystick"], d)) return "\"joystick\" needs [x, y] (each -1..1) or null";
    input->setJoystickOverride(d);
    return {};
}

std::string mouse(const nlohmann::json& a, app::ScriptContext& ctx) {
    const nlohmann::json& m = a["mouse"];
    Input* input = ctx.context.get<Input>();
    if (!input) return "mouse: no input";
    if (!m.is_object() || m.empty())
        return "\"mouse\" needs any of \"pos\", \"move\", \"button\" with \"down\", \"wheel\"";
    for (auto& [k, v] : m.items())
        if (k != "pos" && k != "move" && k != "button" && k != "down" && k != "wheel")
            return "mouse: unknown key \"" + k + "\"";
    glm::vec2 p(0.0f);
    if (m.contains("pos")) {
        if (!readPoint(m["pos"], p)) return "mouse: \"pos\" must be [x, y] in pixels";
        input->postMouseMove(p);
    }
    if (m.contains("move")) {
        if (!readPoint(m["move"], p)) return "mouse: \"move\" must be [dx, dy] in pixels";
        input->postMouseMoveBy(p);
    }
    if (m.contains("button") != m.contains("down")) return "mouse: \"button\" and \"down\" go together";
    if (m.contains("button")) {
        const auto button = engine::jsonInt(m["button"]);
        if (!button || *button < 0 || *button > 31 || !m["down"].is_boolean())
            return "mouse: \"button\" is 0 (left), 1 (right) or 2 (middle), \"down\" true or false";
        input->postMouseButton(*button, m["down"].get<bool>());
    }
    if (m.contains("wheel")) {
        if (!m["wheel"].is_number()) return "mouse: \"wheel\" is the steps turned (positive away)";
        input->postMouseWheel(m["wheel"].get<float>());
    }
    return {};
}

std::string key(const nlohmann::json& a, app::ScriptContext& ctx) {
    const nlohmann::json& k = a["key"];
    Input* input = ctx.context.get<Input>();
    if (!input) return "key: no input";
    if (k.is_string() && !k.get<std::string>().empty()) {
        const std::string name = k.get<std::string>();
        input->postKey(name, true);
        input->schedule(1, [name](Input& in) { in.postKey(name, false); });
        return {};
    }
    if (k.is_object() && k.contains("name") && k["name"].is_string() && k.contains("down") &&
        k["down"].is_boolean()) {
        input->postKey(k["name"].get<std::string>(), k["down"].get<bool>());
        return {};
    }
    return "\"key\" needs a key name such as \"H\", or {\"name\": \"H\", \"down\": true}";
}

std::string focus(const nlohmann::json& a, app::ScriptContext& ctx) {
    Input* input = ctx.context.get<Input>();
    if (!input) return "focus: no input";
    if (a["focus"] != "lost") return "\"focus\" takes \"lost\" (the window lost the focus)";
    input->postFocusLost();
    return {};
}

constexpr const char* kPadAxes[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
constexpr const char* kPadButtons[] = {"a",
                                       "b",
                                       "x",
                                       "y",
                                       "back",
                                       "guide",
                                       "start",
                                       "leftstick",
                                       "rightstick",
                                       "leftshoulder",
                                       "rightshoulder",
                                       "dpup",
                                       "dpdown",
                                       "dpleft",
                                       "dpright"};

template <std::size_t N>
bool named(const char* const (&names)[N], const std::string& name) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

std::string pad(const nlohmann::json& a, app::ScriptContext& ctx) {
    const nlohmann::json& p = a["pad"];
    Input* input = ctx.context.get<Input>();
    if (!input) return "pad: no input";
    if (!p.is_object() || p.empty())
        return "\"pad\" needs any of \"left\", \"right\", \"lefttrigger\", \"righttrigger\", \"axis\" with "
               "\"value\", \"button\" (with \"down\" to hold or let go), \"connected\"";
    for (auto& [k, v] : p.items())
        if (k != "left" && k != "right" && k != "lefttrigger" && k != "righttrigger" && k != "axis" &&
            k != "value" && k != "button" && k != "down" && k != "connected")
            return "pad: unknown key \"" + k + "\"";
    // Checked whole before anything is posted, so a bad action changes nothing.
    std::vector<std::pair<std::string, float>> axes;
    auto stick = [&](const char* key, const char* x, const char* y) -> bool {
        if (!p.contains(key)) return true;
        glm::vec2 v(0.0f);
        if (!readPoint(p[key], v) || std::abs(v.x) > 1.0f || std::abs(v.y) > 1.0f) return false;
        axes.emplace_back(x, v.x);
        axes.emplace_back(y, v.y);
        return true;
    };
    if (!stick("left", "leftx", "lefty")) return "pad: \"left\" is [x, y], each -1..1";
    if (!stick("right", "rightx", "righty")) return "pad: \"right\" is [x, y], each -1..1";
    for (const char* trigger : {"lefttrigger", "righttrigger"}) {
        if (!p.contains(trigger)) continue;
        const auto t = engine::jsonFloat(p[trigger]);
        if (!t || *t < 0.0f || *t > 1.0f) return std::string("pad: \"") + trigger + "\" is 0..1";
        axes.emplace_back(trigger, *t);
    }
    if (p.contains("axis") != p.contains("value")) return "pad: \"axis\" and \"value\" go together";
    if (p.contains("axis")) {
        const auto v = engine::jsonFloat(p["value"]);
        if (!p["axis"].is_string() || !named(kPadAxes, p["axis"].get<std::string>()) || !v ||
            std::abs(*v) > 1.0f)
            return "pad: \"axis\" is leftx, lefty, rightx, righty, lefttrigger or righttrigger, \"value\" "
                   "-1..1";
        axes.emplace_back(p["axis"].get<std::string>(), *v);
    }
    std::string button;
    if (p.contains("button")) {
        if (!p["button"].is_string() || !named(kPadButtons, p["button"].get<std::string>()))
            return "pad: \"button\" is one of a, b, x, y, back, guide, start, leftstick, rightstick, "
                   "leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright";
        button = p["button"].get<std::string>();
    }
    if (p.contains("down") && (button.empty() || !p["down"].is_boolean()))
        return "pad: \"down\" is true or false, beside a \"button\"";
    if (p.contains("connected") && !p["connected"].is_boolean()) return "pad: \"connected\" is true or false";

    VirtualPad* device = ctx.context.get<VirtualPad>();
    if (p.contains("connected") && !device) input->postPadConnected(p["connected"].get<bool>());
    for (const auto& [axis, value] : axes)
        if (device)
            device->setAxis(axis, value);
        else
            input->postPadAxis(axis, value);
    if (button.empty()) return {};
    const bool tap = !p.contains("down");
    const bool down = tap || p["down"].get<bool>();
    if (device) {
        device->setButton(button, down);
        // SDL reads the device once a frame, when the window's events are taken: let go within the
        // same frame, the press would never be seen. It is held for one of those reads.
        if (tap) input->schedule(2, [device, button](Input&) { device->setButton(button, false); });
    } else {
        input->postPadButton(button, down);
        if (tap) input->schedule(1, [button](Input& in) { in.postPadButton(button, false); });
    }
    return {};
}

std::string checkApp(const nlohmann::json& a) {
    if (a["app"] != "background" && a["app"] != "foreground" && a["app"] != "killed")
        return "\"app\" takes \"background\", \"foreground\" or \"killed\"";
    return {};
}

std::string appState(const nlohmann::json& a, app::ScriptContext& ctx) {
    Input* input = ctx.context.get<Input>();
    if (!input) return "app: no input";
    if (auto e = checkApp(a); !e.empty()) return e;
    if (a["app"] == "background") {
        input->postBackground();
    } else if (a["app"] == "foreground") {
        input->postForeground();
    } else {
        // Nothing more runs: no frame, no flush of the settings, no exit of the program's own.
        std::fflush(nullptr);
        std::raise(SIGKILL);
    }
    return {};
}

[[maybe_unused]] const bool inputActionsRegistered = [] {
    app::ScriptActions::add("app", appState, checkApp);
    app::ScriptActions::add("press", press);
    app::ScriptActions::add("touch", touch);
    app::ScriptActions::add("drag", drag);
    app::ScriptActions::add("joystick", joystick);
    app::ScriptActions::add("mouse", mouse);
    app::ScriptActions::add("key", key);
    app::ScriptActions::add("focus", focus);
    app::ScriptActions::add("pad", pad);
    return true;
}();

} // namespace

} // namespace engine
