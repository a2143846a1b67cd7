#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace testsupport {

// A player's route through a chapter as a script of inputs: walks (the joystick held for a
// distance at the player's ten units a second), turns and pitches (drags on the right half of the
// screen: a tenth of a degree per pixel), presses of on-screen buttons by path, and waits.
class Route {
public:
    explicit Route(int firstFrame = 5) : frame_(firstFrame) {}

    // Positive: turn right.
    Route& turn(int degrees) { return drag(degrees, 0); }
    // Positive: look up.
    Route& pitch(int degrees) { return drag(0, degrees); }
    // The joystick at (x, y) (x right, y forward) for as long as `units` take to walk.
    Route& walk(double x, double y, double units) {
        script_.push_back({{"frame", frame_}, {"joystick", {x, y}}});
        frame_ += static_cast<int>(units * 6 + 0.5);
        script_.push_back({{"frame", frame_}, {"joystick", {0, 0}}});
        frame_ += 4;
        return *this;
    }
    Route& press(const std::string& path, int wait = 20) {
        script_.push_back({{"frame", frame_}, {"press", path}});
        frame_ += wait;
        return *this;
    }
    Route& wait(int frames) {
        frame_ += frames;
        return *this;
    }
    const nlohmann::json& script() const { return script_; }
    // The same inputs for a route that starts with the run's `scene`-th scene (after a load, such
    // as Play in the menu): timed on that scene's clock, so each falls before the same frame of
    // the scene as in a run that starts there, and an advertisement that holds the clock delays
    // the rest of the route with it.
    nlohmann::json inScene(int scene) const {
        nlohmann::json out = nlohmann::json::array();
        for (auto action : script_) {
            const long frame = action["frame"].get<long>();
            action.erase("frame");
            action["scene"] = scene;
            // Half a frame early: due in that frame, whichever way the clock's sum rounds.
            action["at"] = (frame - 0.5) / 60.0;
            out.push_back(std::move(action));
        }
        return out;
    }
    int frame() const { return frame_; }
    double seconds() const { return frame_ / 60.0; }

private:
    Route& drag(int yaw, int pitch) {
        // The drag's first step only puts the finger down, so it spans one step more.
        const int frames = 31;
        const int dx = yaw * 10 / (frames - 1) * frames;
        const int dy = pitch * 10 / (frames - 1) * frames;
        const int x = 1440 - dx / 2, y = 540 - dy / 2;
        script_.push_back(
            {{"frame", frame_}, {"drag", {{"from", {x, y}}, {"to", {x + dx, y + dy}}, {"frames", frames}}}});
        frame_ += frames + 5;
        return *this;
    }

    nlohmann::json script_ = nlohmann::json::array();
    int frame_;
};

} // namespace testsupport
