#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/input/Input.h"

namespace engine {
class Settings;
}

namespace app {

// How a recorded session began: the scene, the seed, the screen, whether the mouse played the
// first finger, and the stored settings as they were. A replay starts from the same place.
struct SessionStart {
    std::string scene;
    unsigned long long seed = 1;
    glm::ivec2 screen{0, 0};
    engine::ScreenInsets insets; // written only when there are some (a phone's cut-out)
    bool mouseAsTouch = false;
    nlohmann::json settings = nlohmann::json::object();

    nlohmann::json toJson() const;
    // "" or what is wrong with a "session" action's body.
    static std::string fromJson(const nlohmann::json& j, SessionStart& out);
    static nlohmann::json settingsOf(const engine::Settings& settings);
    // A checked [left, top, right, bottom].
    static engine::ScreenInsets insetsFrom(const nlohmann::json& j);
    static void restore(const nlohmann::json& values, engine::Settings& settings);
};

// Writes what a player did as a script that --script plays back: every input event the game heard,
// in the frame it heard it (touches, mouse, keys, the joystick stand-in, a lost focus), a press on
// an advertisement, each change of the screen's size, its insets and the frames' length, and the frame the
// session ended before. It listens on the engine's input, so it records what reached the game,
// whether from the window or from a script driving it.
class SessionRecorder {
public:
    SessionRecorder(engine::Input& input, const SessionStart& start);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Before each frame's input is applied: its number and its length.
    void beginFrame(long frame, double dt);
    void adClicked(long frame);
    // The session ended after this many frames.
    void end(long framesRun);

    const nlohmann::json& script() const { return script_; }
    bool write(const std::string& path, std::string* error) const;

private:
    void heard(std::uint64_t frame, const engine::Input::Event& e);
    void add(long frame, const char* key, nlohmann::json body);

    engine::Input& input_;
    nlohmann::json script_ = nlohmann::json::array();
    glm::ivec2 screen_{0, 0};
    engine::ScreenInsets insets_;
    std::optional<double> frameLength_;
};

} // namespace app
