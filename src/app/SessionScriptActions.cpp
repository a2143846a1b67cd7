// The runner's --script actions that a recorded session holds besides its input (see
// SessionRecorder): how the session began, the screen's size and the frames' length as they
// changed, and the frame it ended before.
//   {"frame": 1, "session": {"scene": "MC_maps", "seed": 1, "screen": [w, h], "mouseAsTouch": true,
//                            "settings": {...}}}
//   {"screen": [w, h]}        the screen's size in pixels from this frame on
//   {"insets": [l, t, r, b]}  the screen's insets in pixels from this frame on (the session's
//                             "insets" are those it began with; absent, none)
//   {"frameTime": seconds}    the length of this frame and the next ones (fixed frames from then on)
//   {"end": true}             the run ends before this frame

#include <string>

#include "app/CommandLine.h"
#include "app/ScriptActions.h"
#include "app/SessionRecorder.h"
#include "platform/input/Input.h"
#include "platform/scene/Context.h"

namespace app {

namespace {

std::string checkSession(const nlohmann::json& a) {
    if (!a.contains("frame") || a["frame"] != 1) return "a session begins at frame 1";
    SessionStart start;
    return SessionStart::fromJson(a["session"], start);
}

std::string checkScreen(const nlohmann::json& a) {
    if (auto why = screenSizeProblem(a["screen"]); !why.empty()) return "\"screen\": " + why;
    return {};
}

std::string checkInsets(const nlohmann::json& a) {
    if (auto why = insetsProblem(a["insets"]); !why.empty()) return "\"insets\": " + why;
    return {};
}

std::string checkFrameTime(const nlohmann::json& a) {
    const nlohmann::json& t = a["frameTime"];
    if (!t.is_number() || !(t.get<double>() > 0.0) || t.get<double>() > 1.0)
        return "\"frameTime\" is a frame's length in seconds, more than 0 and at most 1";
    return {};
}

std::string checkEnd(const nlohmann::json& a) {
    if (a["end"] != true) return "\"end\" takes true";
    return {};
}

[[maybe_unused]] const bool sessionActionsRegistered = [] {
    // Read by the runner before the scene loads; when its frame comes there is nothing left to do.
    ScriptActions::add(
        "session", [](const nlohmann::json&, ScriptContext&) { return std::string(); }, checkSession);
    ScriptActions::add(
        "screen",
        [](const nlohmann::json& a, ScriptContext& ctx) -> std::string {
            if (auto e = checkScreen(a); !e.empty()) return e;
            engine::Input* input = ctx.context.get<engine::Input>();
            if (!input) return "screen: no input";
            input->setScreenSize({a["screen"][0].get<int>(), a["screen"][1].get<int>()});
            return {};
        },
        checkScreen);
    ScriptActions::add(
        "insets",
        [](const nlohmann::json& a, ScriptContext& ctx) -> std::string {
            if (auto e = checkInsets(a); !e.empty()) return e;
            engine::Input* input = ctx.context.get<engine::Input>();
            if (!input) return "insets: no input";
            input->setSafeInsets(SessionStart::insetsFrom(a["insets"]));
            return {};
        },
        checkInsets);
    ScriptActions::add(
        "frameTime",
        [](const nlohmann::json& a, ScriptContext& ctx) -> std::string {
            if (auto e = checkFrameTime(a); !e.empty()) return e;
            ctx.frameLength = a["frameTime"].get<double>();
            return {};
        },
        checkFrameTime);
    ScriptActions::add(
        "end",
        [](const nlohmann::json& a, ScriptContext& ctx) -> std::string {
            if (auto e = checkEnd(a); !e.empty()) return e;
            ctx.ended = true;
            return {};
        },
        checkEnd);
    return true;
}();

} // namespace

} // namespace app
