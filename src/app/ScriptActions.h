#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Context;
class SceneManager;
} // namespace engine

namespace app {

struct ScriptContext {
    engine::Context& context;
    engine::SceneManager& scenes;
    // Frames the run has finished (and drawn, when it draws) before the actions now due.
    long framesDone = 0;
    // Set by the actions that steer the run itself: the fixed length of the frames from now on
    // (a replay's recorded frame lengths), and the end of the run before this frame.
    std::optional<double> frameLength{};
    bool ended = false;
};

// The kinds of timed action a --script may hold, by their key ("call", "set", "press", ...).
// A handler carries out one action and returns an error text, or "" when it went well.
using ScriptHandler = std::function<std::string(const nlohmann::json& action, ScriptContext& ctx)>;
// What can be known of an action before the run (a scene name, a class and its operation): an
// error text, or "" when it may run.
using ScriptCheck = std::function<std::string(const nlohmann::json& action)>;

class ScriptActions {
public:
    static void add(std::string key, ScriptHandler handler, ScriptCheck check = nullptr);
    static const ScriptHandler* find(const std::string& key);
    static const ScriptCheck* findCheck(const std::string& key);
    static std::vector<std::string> keys();
};

// A script: a JSON list of actions, each with "frame": n (before frame n, counting from 1) or
// "at": seconds of the current scene's clock (before the first frame that reaches that time; the
// clock starts again at each scene load), and one action key. With "scene": k beside them, the
// frame or the time counts in the run's k-th scene (1 is the one it starts with; its frames count
// also while it stands still, paused or behind an advertisement, its clock does not): such an
// action waits for that scene, and one whose scene was left before it fell due never runs.
// Actions due before the same frame run in the order the file lists them.
class Script {
public:
    // Checks the whole file before anything runs; returns "" or the first problem.
    std::string parse(const nlohmann::json& doc);
    std::string load(const std::string& path);

    // Runs every action due before a frame; returns "" or the first failure. Actions are kept in
    // the order they fall due, so each is looked at once however long the script is.
    std::string runDue(long frame, double timeAtEndOfFrame, ScriptContext& ctx);
    // Whether any action is of this kind ("screenshot": the run must draw).
    bool uses(const std::string& key) const;
    // The body of the first action of this kind, or null.
    const nlohmann::json* first(const std::string& key) const;
    bool done() const {
        return nextByFrame_ >= byFrame_.size() && nextByTime_ >= byTime_.size() &&
               nextBySceneFrame_ >= bySceneFrame_.size() && nextBySceneTime_ >= bySceneTime_.size();
    }
    // The actions that have not run, in words ("action 4 (log) at frame 900"), for the warning at
    // the end of a run that stopped before them.
    std::vector<std::string> notRun() const;

private:
    struct Action {
        long frame = -1;
        double at = -1;
        long scene = 0; // 0: whichever scene is current
        std::string key;
        nlohmann::json body;
        std::size_t index = 0;
    };
    std::vector<Action> actions_;
    // Indices into actions_, by frame and by time, and for actions of a named scene by scene and
    // frame or time; the next of each not yet run.
    std::vector<std::size_t> byFrame_, byTime_, bySceneFrame_, bySceneTime_;
    std::size_t nextByFrame_ = 0, nextByTime_ = 0, nextBySceneFrame_ = 0, nextBySceneTime_ = 0;
    // Actions whose scene was left before their time.
    std::vector<std::size_t> missed_;
};

} // namespace app
