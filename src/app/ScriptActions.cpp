/*
 * Runs timed actions from a JSON list against a running game. One table maps an action key to its
 * handler and an optional check; the built-in keys enter it during static initialisation, others
 * through ScriptActions::add. Script::parse validates the list and sorts the indices of its
 * actions into four queues, by frame or time, with or without a scene number. Script::runDue moves
 * a cursor along each queue, puts what is due back into file order and calls the handlers, and
 * notRun words what is left. A key must be registered before parse, which looks it up there.
 */
#include "app/ScriptActions.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/StateDump.h"
#include "platform/ads/AdService.h"
#include "platform/core/FileWriter.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/JsonText.h"
#include "platform/render/Display.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

namespace app {

namespace {
struct Entry {
    ScriptHandler handler;
    ScriptCheck check;
};

// Built on first use, because add is called from static initialisers: a map at namespace scope
// might not be constructed yet when one in another source file runs.
std::map<std::string, Entry>& table() {
    static std::map<std::string, Entry> entries;
    return entries;
}

// The kind of constant a script passes as an argument, as an operation sees it.
engine::ArgKind argKindOf(const nlohmann::json& j, engine::ArgKind wanted) {
    // The integer test has to come before is_number, which is true for integers too.
    if (j.is_boolean()) return engine::ArgKind::Bool;
    if (j.is_number_integer()) return engine::ArgKind::Int;
    if (j.is_number()) return engine::ArgKind::Float;
    // A text is ambiguous, so the wanted kind decides: "/Door" counts as an object where an object
    // is wanted and as a string anywhere else.
    if (j.is_string())
        return wanted == engine::ArgKind::Object ? engine::ArgKind::Object : engine::ArgKind::String;
    if (j.is_null() && wanted == engine::ArgKind::Object) return engine::ArgKind::Object; // no object
    // Lists, JSON objects and a null where no object is wanted end here, and checkCall refuses
    // them.
    return engine::ArgKind::None;
}

// A call names a class, one of its operations (or an assignable field, or "enabled") and an
// argument of the kind it takes: all of that is known before the run.
std::string checkCall(const nlohmann::json& a) {
    // The contains test comes first in each condition, because reading a missing key of a const
    // JSON object is undefined in nlohmann.
    if (!a.contains("type") || !a["type"].is_string()) return "needs a \"type\" (the component's class)";
    if (!a.contains("method") || !a["method"].is_string()) return "needs a \"method\"";
    const std::string typeName = a["type"].get<std::string>();
    const std::string method = a["method"].get<std::string>();
    const engine::TypeInfo* type = engine::TypeRegistry::instance().find(typeName);
    if (!type || type->isRecord) return "unknown class \"" + typeName + "\"";
    engine::ArgKind wanted = engine::ArgKind::None;
    // The first match wins: an operation hides a field of the same name, and a field without
    // assign is reported as if the name did not exist.
    if (const engine::OpInfo* op = type->op(method))
        wanted = op->arg;
    else if (method == "enabled")
        wanted = engine::ArgKind::Bool;
    else if (const engine::FieldInfo* f = type->field(method); f && f->assign)
        wanted = f->assignKind;
    else
        return typeName + " has no operation \"" + method + "\"";
    // A missing argument passes for every kind; the handler then invokes the operation with an
    // empty Value.
    if (!a.contains("arg")) return {};
    const std::string what = typeName + "." + method;
    // Even "arg": null is refused here, since the key is present.
    if (wanted == engine::ArgKind::None) return what + " takes no argument";
    const engine::ArgKind given = argKindOf(a["arg"], wanted);
    if (given == engine::ArgKind::None || !engine::argFits(wanted, given))
        return what + " takes an argument of kind " + engine::argKindName(wanted) + ", not " +
               engine::jsonTypeName(a["arg"]);
    return {};
}

// A scene the script loads is one of the game's, by name, and it is there.
std::string checkLoad(const nlohmann::json& a) {
    // The key itself needs no contains test: parse picked this check because the action holds
    // "load".
    if (!a["load"].is_string()) return "\"load\" needs a scene name";
    const std::string name = a["load"].get<std::string>();
    // The form of the name is tested first, so exists and shownName are asked only about a name
    // that validSceneName accepted.
    if (!engine::SceneLoader::validSceneName(name))
        return "\"load\" takes a scene name (letters, digits, '_' and '-'), not \"" + name + "\"";
    if (!engine::SceneLoader::exists(name))
        return "there is no scene \"" + name + "\" (" + engine::SceneLoader::shownName(name) + ")";
    return {};
}

// Resolves against the live scene what could not be known before the run: the object at the path
// under key, and its component of the class in "type". An empty result means that out points at a
// component and that a scene is current, so callers may then dereference ctx.scenes.current().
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

// Turns a JSON constant into the Value an operation receives. The order matters: integers are
// tried before floats, so 3 stays an integer where jsonInt takes it, and a number that neither
// helper takes gives an empty Value. So do null, lists and JSON objects.
engine::Value argFrom(const nlohmann::json& j, engine::Scene& scene) {
    if (j.is_boolean()) return engine::Value(j.get<bool>());
    if (auto i = engine::jsonInt(j)) return engine::Value(*i);
    if (auto f = engine::jsonFloat(j)) return engine::Value(*f);
    if (j.is_number()) return {}; // beyond what the game's numbers hold
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Only a text with a leading slash is looked up as an object, and it stays a text when
        // nothing is found there: "/Door" gives the object if the scene has one, "Door" is passed
        // on as a string.
        if (!s.empty() && s.front() == '/')
            if (engine::Object* o = scene.find(s)) return engine::Value(o);
        return engine::Value(s);
    }
    return {};
}

// A picture goes to the file named, as a plain path: nothing in it is run or expanded.
std::string checkScreenshot(const nlohmann::json& a) {
    // The type test must come first, since get<std::string>() throws on a value that is not a
    // text.
    if (!a["screenshot"].is_string() || a["screenshot"].get<std::string>().empty())
        return "\"screenshot\" needs the path of the PNG file to write";
    return {};
}

// The actions every run knows; services add theirs (input: press, touch, drag, ...).
const bool builtins = [] {
    // Registration happens as a side effect of initialising builtins; the value true serves only
    // to give the lambda a result to store.
    ScriptActions::add(
        "call",
        [](const nlohmann::json& a, ScriptContext& ctx) -> std::string {
            engine::Component* c = nullptr;
            if (auto e = targetOf(a, "call", ctx, c); !e.empty()) return e;
            if (!a.contains("method") || !a["method"].is_string()) return "needs a \"method\"";
            // Reading current() here relies on targetOf having succeeded, as it fails when no
            // scene is running.
            engine::Value arg =
                a.contains("arg") ? argFrom(a["arg"], *ctx.scenes.current()) : engine::Value{};
            // An operation that takes a component is given an object that carries one.
            const std::string method = a["method"].get<std::string>();
            // The check before the run could see only that a path was given. Which components the
            // object carries can be asked only now, with the path resolved.
            if (const engine::OpInfo* op = c->type().op(method);
                op && op->arg == engine::ArgKind::Object && op->accepts && !op->accepts(arg))
                return c->type().name + "." + method + " takes an object with a " + op->assetType + ", not " +
                       a["arg"].dump();
            if (!engine::invokeByName(*c, a["method"].get<std::string>(), arg))
                return c->type().name + " has no operation \"" + a["method"].get<std::string>() + "\"";
            return {};
        },
        checkCall);
    // Registered without a check, so a wrong class, field or value comes to light only when the
    // action falls due, not in parse.
    ScriptActions::add("set", [](const nlohmann::json& a, ScriptContext& ctx) -> std::string {
        engine::Component* c = nullptr;
        if (auto e = targetOf(a, "set", ctx, c); !e.empty()) return e;
        if (!a.contains("field") || !a["field"].is_string() || !a.contains("value"))
            return "needs a \"field\" and a \"value\"";
        std::string field = a["field"].get<std::string>();
        // Handled ahead of the field lookup because the switch goes through setEnabled and not
        // through a field's reader.
        if (field == "enabled") {
            if (!a["value"].is_boolean()) return "enabled takes true or false";
            c->setEnabled(a["value"].get<bool>());
            return {};
        }
        const engine::FieldInfo* f = c->type().field(field);
        if (!f) return c->type().name + " has no field \"" + field + "\"";
        if (f->readOnly) return engine::readOnlyRefusal(c->type().name, field);
        engine::Scene& scene = *ctx.scenes.current();
        // The value goes through the field's own reader, which gets the scene, its assets and the
        // owning object as its surroundings.
        engine::LoadContext lc{scene, &scene.assets(), &c->object()};
        // A reader reports a bad value by throwing. The exception becomes an error text here, so
        // the handler keeps to its contract and runDue can name the action that failed.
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
    // Looks and changes nothing: the state --dump-state writes at the end, taken before this frame.
    ScriptActions::add("dump", [](const nlohmann::json& a, ScriptContext& ctx) -> std::string {
        if (!a["dump"].is_string() || a["dump"].get<std::string>().empty())
            return "\"dump\" needs a file path";
        engine::Scene* scene = ctx.scenes.current();
        if (!scene) return "dump: no scene is running";
        const std::string path = a["dump"].get<std::string>();
        // The result holds a reason when the write failed and nothing when it went well, so the
        // condition is true on failure.
        if (auto why = engine::writeWholeFile(path, dumpState(*scene, ctx.context.settings()).dump(2) + "\n"))
            return "dump failed: " + *why;
        return {};
    });
    ScriptActions::add("ad", [](const nlohmann::json& a, ScriptContext& ctx) -> std::string {
        // Comparing the JSON value directly needs no type test: a number or null is simply unequal
        // to the text.
        if (a["ad"] != "click") return "\"ad\" takes \"click\" (a press on the advertisement panel)";
        auto* ads = ctx.context.get<engine::AdService>();
        if (!ads) return "no ad service to click";
        ads->click();
        return {};
    });
    ScriptActions::add(
        "screenshot",
        [](const nlohmann::json& a, ScriptContext& ctx) -> std::string {
            // Checked again because find hands the handler to any caller, not only to one that
            // went through parse.
            if (auto e = checkScreenshot(a); !e.empty()) return e;
            engine::Display* display = engine::Display::current();
            if (!display) return "this run draws nothing to take a picture of";
            // Actions run before their frame. One at frame 1 finds framesDone at 0 and is refused;
            // one at frame 2 finds 1 and has a picture to take.
            if (ctx.framesDone < 1)
                return "nothing is drawn before the first frame (give \"frame\": 2 or later)";
            const std::string path = a["screenshot"].get<std::string>();
            std::string why;
            if (!display->screenshot(path, &why)) return "screenshot failed: " + why;
            return {};
        },
        checkScreenshot);
    ScriptActions::add("context", [](const nlohmann::json& a, ScriptContext&) -> std::string {
        if (a["context"] != "lost")
            return "\"context\" takes \"lost\" (the GL context is taken away and made again)";
        engine::Display* display = engine::Display::current();
        if (!display) return "this run draws nothing, so it has no GL context to lose";
        std::string why;
        if (!display->remakeContext(&why)) return "the GL context could not be made again: " + why;
        return {};
    });
    ScriptActions::add(
        "load",
        [](const nlohmann::json& a, ScriptContext& ctx) -> std::string {
            // Repeated at run time, as the answer exists gave before the run may no longer hold.
            if (auto e = checkLoad(a); !e.empty()) return e;
            ctx.scenes.requestLoad(a["load"].get<std::string>());
            return {};
        },
        checkLoad);
    return true;
}();
} // namespace

// Adding a key that is already there replaces its handler and its check together; a check left out
// clears the earlier one.
void ScriptActions::add(std::string key, ScriptHandler handler, ScriptCheck check) {
    table()[std::move(key)] = {std::move(handler), std::move(check)};
}

// The pointer leads into the map and outlives later additions, since std::map does not move its
// entries. Adding the same key again changes the handler it points at.
const ScriptHandler* ScriptActions::find(const std::string& key) {
    auto it = table().find(key);
    return it == table().end() ? nullptr : &it->second.handler;
}

// Null stands both for an unknown key and for a key registered without a check, so it cannot tell
// whether a key exists; find does that.
const ScriptCheck* ScriptActions::findCheck(const std::string& key) {
    auto it = table().find(key);
    return it == table().end() || !it->second.check ? nullptr : &it->second.check;
}

std::vector<std::string> ScriptActions::keys() {
    std::vector<std::string> out;
    for (auto& [k, v] : table())
        out.push_back(k);
    return out;
}

// Stops at the first problem. The actions before it are then already stored and their queues not
// yet sorted, so a script that failed to parse must not be run. A document that is not a list is
// refused before the previous script is cleared.
std::string Script::parse(const nlohmann::json& doc) {
    if (!doc.is_array()) return "a script is a JSON list of actions";
    actions_.clear();
    byFrame_.clear();
    byTime_.clear();
    bySceneFrame_.clear();
    bySceneTime_.clear();
    missed_.clear();
    // The cursors go back together with the queues; otherwise a second parse would skip the first
    // actions of the new script.
    nextByFrame_ = nextByTime_ = nextBySceneFrame_ = nextBySceneTime_ = 0;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const auto& a = doc[i];
        std::string where = "action " + std::to_string(i) + ": ";
        if (!a.is_object()) return where + "expected an object";
        Action act;
        act.index = i;
        act.body = a;
        // When both are given, "frame" wins and "at" is ignored.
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
        if (a.contains("scene")) {
            if (!a["scene"].is_number_integer() || a["scene"].get<long>() < 1)
                return where + "\"scene\" counts the run's scenes from 1";
            act.scene = a["scene"].get<long>();
        }
        // Only names in the table count as the action; others are skipped as its operands. In
        // {"frame": 5, "call": "/Door", "type": "Door", "method": "open"} the key becomes "call",
        // provided none of the other names is registered.
        for (auto& [k, v] : a.items()) {
            if (k == "frame" || k == "at" || k == "scene") continue;
            if (ScriptActions::find(k)) {
                if (!act.key.empty())
                    return where + "holds two actions (\"" + act.key + "\" and \"" + k + "\")";
                act.key = k;
            }
        }
        // A misspelled action key was skipped above as an operand and surfaces here.
        if (act.key.empty()) {
            std::string known;
            for (auto& k : ScriptActions::keys())
                known += (known.empty() ? "" : ", ") + k;
            return where + "no action; known actions: " + known;
        }
        if (const ScriptCheck* check = ScriptActions::findCheck(act.key))
            if (auto e = (*check)(a); !e.empty()) return where + "(" + act.key + "): " + e;
        // The defaults tell the cases apart: frame stays -1 when "at" was given, and scene stays 0
        // when none was named. {"scene": 2, "at": 1.5} therefore goes to bySceneTime_.
        auto& queue = act.scene > 0 ? (act.frame >= 0 ? bySceneFrame_ : bySceneTime_)
                                    : (act.frame >= 0 ? byFrame_ : byTime_);
        // The current size is the index the action gets on the next line. Queues hold indices and
        // not pointers because actions_ reallocates as it grows.
        queue.push_back(actions_.size());
        actions_.push_back(std::move(act));
    }
    auto byFrame = [this](std::size_t x, std::size_t y) { return actions_[x].frame < actions_[y].frame; };
    auto byTime = [this](std::size_t x, std::size_t y) { return actions_[x].at < actions_[y].at; };
    // runDue stops at the first entry that is not due, which is right only while the queues are
    // sorted.
    std::stable_sort(byFrame_.begin(), byFrame_.end(), byFrame);
    std::stable_sort(byTime_.begin(), byTime_.end(), byTime);
    // The scene outranks the frame: frame 900 of scene 1 comes before frame 1 of scene 2. takeDue
    // needs this to drop the actions of past scenes before it reaches the current one.
    auto bySceneFrame = [this](std::size_t x, std::size_t y) {
        const Action &a = actions_[x], &b = actions_[y];
        return a.scene != b.scene ? a.scene < b.scene : a.frame < b.frame;
    };
    auto bySceneTime = [this](std::size_t x, std::size_t y) {
        const Action &a = actions_[x], &b = actions_[y];
        return a.scene != b.scene ? a.scene < b.scene : a.at < b.at;
    };
    std::stable_sort(bySceneFrame_.begin(), bySceneFrame_.end(), bySceneFrame);
    std::stable_sort(bySceneTime_.begin(), bySceneTime_.end(), bySceneTime);
    return {};
}

bool Script::uses(const std::string& key) const {
    return std::any_of(actions_.begin(), actions_.end(), [&](const Action& a) { return a.key == key; });
}

// Searches in file order. The pointer leads into actions_ and is good only until the next parse.
const nlohmann::json* Script::first(const std::string& key) const {
    for (const Action& a : actions_)
        if (a.key == key) return &a.body[key];
    return nullptr;
}

std::string Script::load(const std::string& path) {
    std::string text;
    if (auto problem = engine::JsonText::readFile(path, text))
        return "cannot open the script " + path + ": " + *problem;
    nlohmann::json doc;
    if (auto problem = engine::JsonText::parse(text, doc)) return path + ": " + *problem;
    auto e = parse(doc);
    // Success is returned without the path in front, since callers take an empty text to mean no
    // problem.
    return e.empty() ? e : path + ": " + e;
}

// Collects from all queues first, then runs. The cursors advance while collecting, so an action
// taken here is not offered again, even when a handler fails before its turn.
std::string Script::runDue(long frame, double timeAtEndOfFrame, ScriptContext& ctx) {
    // Allows for rounding in a clock summed from frame lengths: at 0.9999999999 s an action at 1 s
    // is due in this frame and not one frame late.
    constexpr double epsilon = 1e-9;
    std::vector<std::size_t> due;
    while (nextByFrame_ < byFrame_.size() && actions_[byFrame_[nextByFrame_]].frame <= frame)
        due.push_back(byFrame_[nextByFrame_++]);
    // Compared with the clock of whichever scene is current, so an action at 10 s waits through a
    // scene left after 8 s.
    while (nextByTime_ < byTime_.size() && actions_[byTime_[nextByTime_]].at <= timeAtEndOfFrame + epsilon)
        due.push_back(byTime_[nextByTime_++]);
    // The actions of one scene: due when it is the current one and their moment has come; missed
    // when the run has moved past it.
    const long scene = ctx.scenes.loads();
    // The number of the frame about to run, counted from 1. Without a scene it is 0, which no
    // "frame" value reaches. It is read before any handler runs, so a handler cannot change what
    // is due in this call.
    const long sceneFrame = ctx.scenes.current() ? ctx.scenes.current()->frameCount() + 1 : 0;
    // With scene 2 at frame 5 and a queue of scene 1 frame 300, scene 2 frame 5 and scene 2 frame
    // 40, the first goes to missed_, the second to due and the third ends the loop. Whatever
    // follows it in the sorted queue is later still.
    auto takeDue = [&](const std::vector<std::size_t>& queue, std::size_t& next, auto reached) {
        while (next < queue.size()) {
            const Action& a = actions_[queue[next]];
            if (a.scene < scene)
                missed_.push_back(queue[next++]);
            else if (a.scene == scene && reached(a))
                due.push_back(queue[next++]);
            else
                break;
        }
    };
    takeDue(bySceneFrame_, nextBySceneFrame_, [&](const Action& a) { return a.frame <= sceneFrame; });
    takeDue(bySceneTime_, nextBySceneTime_,
            [&](const Action& a) { return a.at <= timeAtEndOfFrame + epsilon; });
    // An index is the place in the file, so sorting merges the four queues back into the listed
    // order: action 1, due by time, runs before action 3, due by frame.
    std::sort(due.begin(), due.end());
    for (std::size_t i : due) {
        Action& a = actions_[i];
        // Not null, because parse accepts only keys in the table and nothing removes them.
        const ScriptHandler* h = ScriptActions::find(a.key);
        if (auto e = (*h)(a.body, ctx); !e.empty())
            return "script action " + std::to_string(a.index) + " (" + a.key + "): " + e;
    }
    return {};
}

// Gathers the tail of each queue from its cursor on, adds the missed actions and sorts by index,
// so the list follows the file.
std::vector<std::string> Script::notRun() const {
    std::vector<std::size_t> left(byFrame_.begin() + static_cast<std::ptrdiff_t>(nextByFrame_),
                                  byFrame_.end());
    left.insert(left.end(), byTime_.begin() + static_cast<std::ptrdiff_t>(nextByTime_), byTime_.end());
    left.insert(left.end(), bySceneFrame_.begin() + static_cast<std::ptrdiff_t>(nextBySceneFrame_),
                bySceneFrame_.end());
    left.insert(left.end(), bySceneTime_.begin() + static_cast<std::ptrdiff_t>(nextBySceneTime_),
                bySceneTime_.end());
    left.insert(left.end(), missed_.begin(), missed_.end());
    std::sort(left.begin(), left.end());
    std::vector<std::string> out;
    for (std::size_t i : left) {
        const Action& a = actions_[i];
        std::ostringstream when;
        // A frame of -1 marks an action given by time. One at 2.5 s in scene 3 reads "action 4
        // (log) at 2.5 s of scene 3", with actions counted from 0.
        if (a.frame >= 0)
            when << "frame " << a.frame;
        else
            when << a.at << " s";
        if (a.scene > 0) when << " of scene " << a.scene;
        out.push_back("action " + std::to_string(a.index) + " (" + a.key + ") at " + when.str());
    }
    return out;
}

} // namespace app
