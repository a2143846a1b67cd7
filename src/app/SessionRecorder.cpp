#include "app/SessionRecorder.h"

#include <fstream>
#include <variant>

#include "platform/settings/Settings.h"

namespace app {

namespace {

nlohmann::json point(glm::vec2 p) {
    return {p.x, p.y};
}

} // namespace

nlohmann::json SessionStart::toJson() const {
    return {{"scene", scene},
            {"seed", seed},
            {"screen", {screen.x, screen.y}},
            {"mouseAsTouch", mouseAsTouch},
            {"settings", settings}};
}

std::string SessionStart::fromJson(const nlohmann::json& j, SessionStart& out) {
    if (!j.is_object())
        return "\"session\" needs {\"scene\", \"seed\", \"screen\", \"mouseAsTouch\", \"settings\"}";
    for (auto& [k, v] : j.items())
        if (k != "scene" && k != "seed" && k != "screen" && k != "mouseAsTouch" && k != "settings")
            return "session: unknown key \"" + k + "\"";
    if (!j.contains("scene") || !j["scene"].is_string() || j["scene"].get<std::string>().empty())
        return "session: \"scene\" names the scene the session began in";
    if (!j.contains("seed") || !j["seed"].is_number_integer() || j["seed"].get<long long>() < 0)
        return "session: \"seed\" is a whole number, 0 or more";
    const nlohmann::json& s = j.value("screen", nlohmann::json());
    if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer() ||
        s[0].get<int>() < 16 || s[1].get<int>() < 16 || s[0].get<int>() > 16384 || s[1].get<int>() > 16384)
        return "session: \"screen\" is [width, height] in pixels, each from 16 to 16384";
    if (!j.contains("mouseAsTouch") || !j["mouseAsTouch"].is_boolean())
        return "session: \"mouseAsTouch\" is true or false";
    if (!j.contains("settings") || !j["settings"].is_object())
        return "session: \"settings\" is an object of stored values";
    for (auto& [k, v] : j["settings"].items())
        if (!v.is_number() && !v.is_string())
            return "session: the stored value \"" + k + "\" is not a number or a text";
    out.scene = j["scene"].get<std::string>();
    out.seed = j["seed"].get<unsigned long long>();
    out.screen = {s[0].get<int>(), s[1].get<int>()};
    out.mouseAsTouch = j["mouseAsTouch"].get<bool>();
    out.settings = j["settings"];
    return {};
}

nlohmann::json SessionStart::settingsOf(const engine::Settings& settings) {
    nlohmann::json out = nlohmann::json::object();
    for (auto& entry : settings.values())
        std::visit([&](auto& v) { out[entry.first] = v; }, entry.second);
    return out;
}

void SessionStart::restore(const nlohmann::json& values, engine::Settings& settings) {
    settings.deleteAll();
    for (auto& [k, v] : values.items()) {
        if (v.is_number_integer())
            settings.setInt(k, v.get<int>());
        else if (v.is_number())
            settings.setFloat(k, v.get<float>());
        else if (v.is_string())
            settings.setString(k, v.get<std::string>());
    }
}

SessionRecorder::SessionRecorder(engine::Input& input, const SessionStart& start)
    : input_(input), screen_(start.screen) {
    add(1, "session", start.toJson());
    input_.setTap([this](std::uint64_t frame, const engine::Input::Event& e) { heard(frame, e); });
}

SessionRecorder::~SessionRecorder() {
    input_.setTap(nullptr);
}

void SessionRecorder::beginFrame(long frame, double dt) {
    if (input_.screenSize() != screen_) {
        screen_ = input_.screenSize();
        add(frame, "screen", {screen_.x, screen_.y});
    }
    if (frameLength_ != dt) {
        frameLength_ = dt;
        add(frame, "frameTime", dt);
    }
}

void SessionRecorder::adClicked(long frame) {
    add(frame, "ad", "click");
}

void SessionRecorder::end(long framesRun) {
    add(framesRun + 1, "end", true);
}

void SessionRecorder::heard(std::uint64_t frame, const engine::Input::Event& e) {
    using Kind = engine::Input::EventKind;
    const long f = static_cast<long>(frame);
    switch (e.kind) {
    case Kind::TouchDown:
        add(f, "touch", {{"id", e.id}, {"phase", "down"}, {"pos", point(e.position)}});
        break;
    case Kind::TouchMove:
        add(f, "touch", {{"id", e.id}, {"phase", "move"}, {"pos", point(e.position)}});
        break;
    case Kind::TouchUp:
        add(f, "touch", {{"id", e.id}, {"phase", "up"}, {"pos", point(e.position)}});
        break;
    case Kind::TouchCancel:
        add(f, "touch", {{"id", e.id}, {"phase", "cancel"}});
        break;
    case Kind::MouseMove:
        add(f, "mouse", {{"pos", point(e.position)}});
        break;
    case Kind::MouseMoveBy:
        add(f, "mouse", {{"move", point(e.position)}});
        break;
    case Kind::MouseWheel:
        add(f, "mouse", {{"wheel", e.position.y}});
        break;
    case Kind::MouseButton:
        add(f, "mouse", {{"button", e.id}, {"down", e.down}});
        break;
    case Kind::Key:
        add(f, "key", {{"name", e.name}, {"down", e.down}});
        break;
    case Kind::FocusLost:
        add(f, "focus", "lost");
        break;
    case Kind::Joystick:
        add(f, "joystick", e.down ? point(e.position) : nlohmann::json());
        break;
    }
}

void SessionRecorder::add(long frame, const char* key, nlohmann::json body) {
    script_.push_back({{"frame", frame}, {key, std::move(body)}});
}

bool SessionRecorder::write(const std::string& path, std::string* error) const {
    // One action a line: a recording reads, and compares, line by line.
    std::string text = "[\n";
    for (std::size_t i = 0; i < script_.size(); ++i)
        text += "  " + script_[i].dump() + (i + 1 < script_.size() ? ",\n" : "\n");
    text += "]\n";
    std::ofstream out(path, std::ios::binary);
    if (out) out << text;
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace app
