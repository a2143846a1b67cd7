#pragma once

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace testsupport {

// The pace a route is played at: a bot's, frame-exact, or a new player's, who first reads the
// screen for six seconds and then takes a second before each look and each press.
enum class Pace { Brisk, Hesitant };

inline const char* paceName(Pace pace) {
    return pace == Pace::Brisk ? "Brisk" : "Hesitant";
}

// A player's route through a chapter as a script of inputs: walks (the joystick held for a
// distance at the player's ten units a second), turns and pitches (drags on the right half of the
// screen: a tenth of a degree per pixel), presses of on-screen buttons by path, and waits.
class Route {
public:
    static constexpr int kReadingFrames = 360, kHesitationFrames = 60;

    explicit Route(int firstFrame = 5, Pace pace = Pace::Brisk)
        : frame_(firstFrame + (pace == Pace::Hesitant ? kReadingFrames : 0)),
          hesitation_(pace == Pace::Hesitant ? kHesitationFrames : 0) {}

    // The same route played on a game controller in the default layout: walks on the left stick,
    // turns and pitches on the right one, and each on-screen button's press on the pad's button
    // for it. Nothing of the route touches the screen.
    Route& onPad() {
        pad_ = true;
        return *this;
    }

    // Positive: turn right.
    Route& turn(int degrees) { return pad_ ? padLook(degrees, 0) : drag(degrees, 0); }
    // Positive: look up.
    Route& pitch(int degrees) { return pad_ ? padLook(0, degrees) : drag(0, degrees); }
    // The joystick at (x, y) (x right, y forward) for as long as `units` take to walk.
    Route& walk(double x, double y, double units) {
        auto stick = [&](double sx, double sy) {
            if (pad_) return nlohmann::json{{"frame", frame_}, {"pad", {{"left", {sx, sy}}}}};
            return nlohmann::json{{"frame", frame_}, {"joystick", {sx, sy}}};
        };
        script_.push_back(stick(x, y));
        frame_ += static_cast<int>(units * 6 + 0.5);
        script_.push_back(stick(0, 0));
        frame_ += 4;
        return *this;
    }
    Route& press(const std::string& path, int wait = 20) {
        frame_ += hesitation_;
        if (!pad_) {
            script_.push_back({{"frame", frame_}, {"press", path}});
        } else {
            const nlohmann::json pad = padPress(path);
            script_.push_back({{"frame", frame_}, {"pad", pad}});
            // A trigger pulled is let go the frame after, as a button tapped is.
            for (const char* trigger : {"lefttrigger", "righttrigger"})
                if (pad.contains(trigger))
                    script_.push_back({{"frame", frame_ + 1}, {"pad", {{trigger, 0}}}});
        }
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
    // The pad's buttons for the play level's on-screen ones, as the default layout has them.
    static nlohmann::json padPress(const std::string& path) {
        auto button = [](const char* name) { return nlohmann::json{{"button", name}}; };
        if (path == "/Canvas/LeftHandButton") return {{"lefttrigger", 1}};
        if (path == "/Canvas/RightHandButton") return {{"righttrigger", 1}};
        if (path == "/Canvas/ReleaseButton") return button("leftshoulder");
        if (path == "/Canvas/JumpButton") return button("b");
        if (path == "/Canvas/CrouchButton") return button("x");
        if (path == "/Canvas/MessageBox/Take" || path == "/Canvas/GetButton") return button("a");
        if (path == "/Canvas/Pause/PauseButton") return button("start");
        throw std::invalid_argument("no pad button stands for " + path);
    }

    // The right stick turns three degrees a frame at full deflection (180 a second at 60 frames),
    // on a square curve past its dead zone of 0.2: held for n frames at the deflection that turns
    // the route's degrees in even steps. A pulled trigger is let go the frame after.
    Route& padLook(int yaw, int pitch) {
        frame_ += hesitation_;
        const int degrees = yaw != 0 ? yaw : pitch;
        const int frames = std::max(1, (std::abs(degrees) + 2) / 3);
        const double perFrame = std::abs(degrees) / static_cast<double>(frames);
        const double v = (0.2 + 0.8 * std::sqrt(perFrame / 3.0)) * (degrees < 0 ? -1 : 1);
        const nlohmann::json on = yaw != 0 ? nlohmann::json{v, 0} : nlohmann::json{0, v};
        script_.push_back({{"frame", frame_}, {"pad", {{"right", on}}}});
        frame_ += frames;
        script_.push_back({{"frame", frame_}, {"pad", {{"right", {0, 0}}}}});
        frame_ += 5;
        return *this;
    }

    // Where look drags go: on the look half (the right half of the screen), where a finger turns
    // the view only while it is there, and down clear of every on-screen control of the play
    // level, since a finger that lands on a control never turns the view. Turns run along a row
    // between the hand buttons and the pause button, from its left end to turn right and from its
    // right end to turn left; pitches run along a column between the message box's Take button and
    // the hand buttons, from above the Take button to look up and from under the top edge to look
    // down.
    static constexpr int kScreenWidth = 1920, kScreenHeight = 1080, kLookHalfFrom = 960;
    static constexpr int kTurnRow = 800, kTurnRightFrom = 1000, kTurnLeftFrom = 1900;
    static constexpr int kPitchColumn = 1120, kPitchUpFrom = 330, kPitchDownFrom = 1050;
    // Each drag spans this many steps; its first step only puts the finger down, so a drag of s
    // pixels a step turns the view by 30 s pixels, a tenth of a degree each.
    static constexpr int kDragFrames = 31;

    // A turn or pitch too long for one drag from its place is played as several drags as alike
    // as can be, each one a whole number of pixels a step, so that together they turn the view
    // exactly as far as one long drag would.
    Route& drag(int yaw, int pitch) {
        frame_ += hesitation_;
        const int degrees = yaw != 0 ? yaw : pitch;
        const int perStep = degrees * 10 / (kDragFrames - 1);
        const int room = yaw > 0     ? kScreenWidth - kTurnRightFrom
                         : yaw < 0   ? kTurnLeftFrom - kLookHalfFrom
                         : pitch > 0 ? kScreenHeight - kPitchUpFrom
                                     : kPitchDownFrom;
        const int maxPerStep = room / kDragFrames;
        const int steps = perStep < 0 ? -perStep : perStep;
        const int drags = std::max(1, (steps + maxPerStep - 1) / maxPerStep);
        for (int k = 0; k < drags; ++k) {
            const int part = steps / drags + (k < steps % drags ? 1 : 0);
            const int d = (perStep < 0 ? -part : part) * kDragFrames;
            int x = kPitchColumn, y = kTurnRow, dx = 0, dy = 0;
            if (yaw != 0) {
                x = yaw > 0 ? kTurnRightFrom : kTurnLeftFrom;
                dx = d;
            } else {
                y = pitch > 0 ? kPitchUpFrom : kPitchDownFrom;
                dy = d;
            }
            script_.push_back(
                {{"frame", frame_},
                 {"drag", {{"from", {x, y}}, {"to", {x + dx, y + dy}}, {"frames", kDragFrames}}}});
            frame_ += kDragFrames + 5;
        }
        return *this;
    }

    nlohmann::json script_ = nlohmann::json::array();
    bool pad_ = false;
    int frame_;
    int hesitation_;
};

} // namespace testsupport
