#pragma once

#include <functional>
#include <nlohmann/json.hpp>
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
};

// The kinds of timed action a --script may hold, by their key ("call", "set", "press", ...).
// A handler carries out one action and returns an error text, or "" when it went well.
using ScriptHandler = std::function<std::string(const nlohmann::json& action, ScriptContext& ctx)>;

class ScriptActions {
public:
    static void add(std::string key, ScriptHandler handler);
    static const ScriptHandler* find(const std::string& key);
    static std::vector<std::string> keys();
};

// A script: a JSON list of actions, each with "frame": n (before frame n, counting from 1) or
// "at": seconds (before the first frame that reaches that time), and one action key.
class Script {
public:
    // Checks the whole file before anything runs; returns "" or the first problem.
    std::string parse(const nlohmann::json& doc);
    std::string load(const std::string& path);

    // Runs every action due before a frame; returns "" or the first failure.
    std::string runDue(long frame, double timeAtEndOfFrame, ScriptContext& ctx);
    bool done() const { return next_ >= actions_.size(); }

private:
    struct Action {
        long frame = -1;
        double at = -1;
        std::string key;
        nlohmann::json body;
        std::size_t index = 0;
    };
    std::vector<Action> actions_;
    std::size_t next_ = 0;
};

} // namespace app
