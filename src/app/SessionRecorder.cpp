/*
 * Records a session as a list of actions, each tagged with a frame, that begins with the state the
 * session started from. SessionRecorder hangs a tap on the input for its whole life, so input
 * events arrive by themselves, while its owner calls beginFrame, adClicked and end; all of them
 * append to one list, which write puts into a file. SessionStart holds the starting state: toJson
 * and fromJson carry it to JSON and back, settingsOf and restore copy the stored values out of and
 * into Settings. The input must outlive the recorder.
 */
#include "app/SessionRecorder.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

#include "app/CommandLine.h"
#include "platform/core/FileWriter.h"
#include "platform/settings/Settings.h"

namespace app {

namespace {

// Two numbers in braces become a JSON list [x, y]; nlohmann makes an object only of pairs that
// begin with a text.
nlohmann::json point(glm::vec2 p) {
    return {p.x, p.y};
}

// The order left, top, right, bottom is the one insetsFrom reads by position, so the two must
// change together.
nlohmann::json insetsJson(const engine::ScreenInsets& i) {
    return {i.left, i.top, i.right, i.bottom};
}

} // namespace

nlohmann::json SessionStart::toJson() const {
    nlohmann::json j = {{"scene", scene},
                        {"seed", seed},
                        {"screen", {screen.x, screen.y}},
                        {"mouseAsTouch", mouseAsTouch},
                        {"settings", settings}};
    // Left out when there are none; fromJson then falls back to default insets.
    if (!insets.none()) j["insets"] = insetsJson(insets);
    return j;
}

// Indexes without testing, so the value must already hold four whole numbers; fromJson calls
// insetsProblem first.
engine::ScreenInsets SessionStart::insetsFrom(const nlohmann::json& j) {
    return {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
}

namespace {

// The stored values of a hand-edited recording are held to what the settings file holds: an
// integer that does not fit 32 bits is refused, as the file's reader refuses it, and not cut down.
std::string storedValuesProblem(const nlohmann::json& values) {
    using Format = engine::SettingsFormat;
    if (values.size() > Format::kMaxKeys)
        return "\"settings\" holds " + std::to_string(values.size()) + " values, more than the " +
               std::to_string(Format::kMaxKeys) + " a settings file may hold";
    for (auto& [k, v] : values.items()) {
        const std::string key = "the stored value \"" + Format::printable(k) + "\"";
        if (auto why = Format::keyProblem(k)) return key + ": the key " + *why;
        if (v.is_number_integer()) {
            // Unsigned values are compared as unsigned: read as long long, 18446744073709551615
            // would turn into -1 and seem to fit.
            const bool fits = v.is_number_unsigned()
                                  ? v.get<unsigned long long>() <= static_cast<unsigned long long>(INT32_MAX)
                                  : v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX;
            if (!fits)
                return key + " is " + v.dump() + ", out of the range of a whole-number setting (" +
                       std::to_string(INT32_MIN) + " to " + std::to_string(INT32_MAX) + ")";
        } else if (v.is_number()) {
            // The largest float is 2^128 - 2^104, so the bound below is 2^128 - 2^103, halfway to
            // the next step. Anything smaller rounds down to the largest float, the bound itself
            // would round to infinity. The negated comparison also refuses NaN.
            const double d = v.get<double>();
            // As the file's reader: what rounds to the largest float is still one.
            if (!(std::fabs(d) < std::numeric_limits<float>::max() + 0x1p103))
                return key + " is " + v.dump() + ", out of the range of a number setting";
        } else if (!v.is_string()) {
            // Booleans, null, lists and objects must stop here, as restore would pass over them
            // without a word.
            return key + " is not a number or a text";
        }
    }
    return {};
}

} // namespace

// Every test comes before the first assignment, so out is unchanged when a problem is returned.
std::string SessionStart::fromJson(const nlohmann::json& j, SessionStart& out) {
    if (!j.is_object())
        return "\"session\" needs {\"scene\", \"seed\", \"screen\", \"mouseAsTouch\", \"settings\"}";
    // Unknown keys are refused because "insets" is optional: misspelled, it would otherwise look
    // merely absent.
    for (auto& [k, v] : j.items())
        if (k != "scene" && k != "seed" && k != "screen" && k != "insets" && k != "mouseAsTouch" &&
            k != "settings")
            return "session: unknown key \"" + k + "\"";
    if (!j.contains("scene") || !j["scene"].is_string() || j["scene"].get<std::string>().empty())
        return "session: \"scene\" names the scene the session began in";
    if (!j.contains("seed") || !j["seed"].is_number_integer() || j["seed"].get<long long>() < 0)
        return "session: \"seed\" is a whole number, 0 or more";
    // A missing "screen" becomes null and is judged by the same function as a wrong one. The
    // reference keeps the returned temporary alive until its numbers are read below.
    const nlohmann::json& s = j.value("screen", nlohmann::json());
    if (auto why = screenSizeProblem(s); !why.empty()) return "session: \"screen\": " + why;
    if (j.contains("insets"))
        if (auto why = insetsProblem(j["insets"]); !why.empty()) return "session: \"insets\": " + why;
    if (!j.contains("mouseAsTouch") || !j["mouseAsTouch"].is_boolean())
        return "session: \"mouseAsTouch\" is true or false";
    if (!j.contains("settings") || !j["settings"].is_object())
        return "session: \"settings\" is an object of stored values";
    if (auto why = storedValuesProblem(j["settings"]); !why.empty()) return "session: " + why;
    out.scene = j["scene"].get<std::string>();
    out.seed = j["seed"].get<unsigned long long>();
    out.screen = {s[0].get<int>(), s[1].get<int>()};
    out.insets = j.contains("insets") ? insetsFrom(j["insets"]) : engine::ScreenInsets{};
    out.mouseAsTouch = j["mouseAsTouch"].get<bool>();
    out.settings = j["settings"];
    return {};
}

nlohmann::json SessionStart::settingsOf(const engine::Settings& settings) {
    // Starts as an empty object and not as null, since fromJson insists on an object even when
    // nothing is stored.
    nlohmann::json out = nlohmann::json::object();
    // Each value keeps its own type in JSON, which is how restore later tells whole numbers,
    // floats and texts apart.
    for (auto& entry : settings.values())
        std::visit([&](auto& v) { out[entry.first] = v; }, entry.second);
    return out;
}

// Clears first, so that no value missing from the recording survives. Integers are tested before
// is_number, which covers them too; a float 1.0 is written as 1.0 and so comes back as a float.
// The narrowing to int relies on the range test in fromJson.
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
    : input_(input), screen_(start.screen), insets_(start.insets) {
    // Added before the tap is set, so the session is the first action in the list.
    add(1, "session", start.toJson());
    // The tap captures this, so the recorder has to stay at its address while it listens.
    input_.setTap([this](std::uint64_t frame, const engine::Input::Event& e) { heard(frame, e); });
}

SessionRecorder::~SessionRecorder() {
    // Without this the input would go on calling a destroyed recorder.
    input_.setTap(nullptr);
}

// Notes only what differs from the last frame: lengths of 1/60, 1/60 and 1/30 s add a "frameTime"
// for the third and none for the second. Lengths are compared exactly, so the smallest difference
// is kept.
void SessionRecorder::beginFrame(long frame, double dt) {
    if (input_.screenSize() != screen_) {
        screen_ = input_.screenSize();
        add(frame, "screen", {screen_.x, screen_.y});
    }
    if (input_.safeInsets() != insets_) {
        insets_ = input_.safeInsets();
        add(frame, "insets", insetsJson(insets_));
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
    // An action takes effect before its frame, so after 300 frames the end is set at 301 and the
    // last frame still runs.
    add(framesRun + 1, "end", true);
}

// The meaning of an event's fields depends on its kind: position is a place for a touch, a
// distance for MouseMoveBy, and a single value in y for the wheel or in x for a pad axis.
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
    case Kind::Background:
        add(f, "app", "background");
        break;
    case Kind::Foreground:
        add(f, "app", "foreground");
        break;
    case Kind::Joystick:
        // A joystick event with down false is recorded as null. The explicit json() gives both
        // branches the same type.
        add(f, "joystick", e.down ? point(e.position) : nlohmann::json());
        break;
    case Kind::PadAxis:
        add(f, "pad", {{"axis", e.name}, {"value", e.position.x}});
        break;
    case Kind::PadButton:
        add(f, "pad", {{"button", e.name}, {"down", e.down}});
        break;
    case Kind::PadConnected:
        add(f, "pad", {{"connected", e.down}});
        break;
    }
}

void SessionRecorder::add(long frame, const char* key, nlohmann::json body) {
    // Both inner pairs begin with a text, so the braces build an object with two members, the
    // frame and the action.
    script_.push_back({{"frame", frame}, {key, std::move(body)}});
}

bool SessionRecorder::write(const std::string& path, std::string* error) const {
    // One action a line: a recording reads, and compares, line by line.
    std::string text = "[\n";
    // dump without an indent stays on one line, as line breaks inside texts are escaped. The last
    // action gets no comma, which JSON would not allow.
    for (std::size_t i = 0; i < script_.size(); ++i)
        text += "  " + script_[i].dump() + (i + 1 < script_.size() ? ",\n" : "\n");
    text += "]\n";
    // Every write, the last flush and the close are checked: a short recording fits in one buffer,
    // and a full disk shows only when that buffer is written out.
    if (auto why = engine::writeWholeFile(path, text)) {
        // The caller may pass null when it needs no reason.
        if (error) *error = *why;
        return false;
    }
    return true;
}

} // namespace app
