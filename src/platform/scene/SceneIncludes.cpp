/*
 * Replaces the include entries of a parsed scene with the objects of the files they name, editing
 * the JSON in place. Two functions call each other: one walks a list and its children, the other
 * checks, reads and parses a single file, then passes its objects back through the first before
 * they are spliced in. Prefabs go straight into the document's own table instead. A refused
 * include is recorded as an issue and yields no objects, so the walk carries on with the rest.
 */
#include "platform/scene/SceneIncludes.h"

#include <cctype>
#include <map>
#include <set>
#include <vector>

#include "platform/core/JsonText.h"

namespace engine {

namespace {

using json = nlohmann::json;

bool isIncludeEntry(const json& entry) {
    return entry.is_object() && entry.contains("include");
}

// Lives for one expand call, so the files seen and the prefab owners start empty for each scene.
class Expander {
public:
    Expander(json& doc, const FileReader& read, LoadIssues& issues)
        : doc_(doc), read_(read), issues_(issues) {}

    void run() {
        if (!doc_.is_object()) return; // the loader says what a scene must be
        auto objects = doc_.find("objects");
        if (objects != doc_.end() && objects->is_array()) expandList(*objects, "");
    }

private:
    // Replaces the include entries of a list of objects, and looks inside every object for more.
    void expandList(json& list, const std::string& from) {
        bool any = false;
        for (const auto& entry : list)
            any = any || isIncludeEntry(entry);
        // The list is rebuilt only if it holds an include; otherwise its entries stay where they
        // are.
        if (any) {
            json out = json::array();
            for (auto& entry : list) {
                if (!isIncludeEntry(entry)) {
                    out.push_back(std::move(entry));
                    continue;
                }
                for (auto& included : readIncluded(entry, from))
                    out.push_back(std::move(included));
            }
            list = std::move(out);
        }
        // Spliced objects are walked again here, but their own includes were already replaced or
        // dropped, so no issue is reported twice.
        for (auto& entry : list) {
            if (!entry.is_object()) continue;
            auto children = entry.find("children");
            if (children != entry.end() && children->is_array()) expandList(*children, from);
        }
    }

    // The objects of one included file, with its own includes in place; nothing on a problem.
    json readIncluded(const json& entry, const std::string& from) {
        // Issue locations grow with nesting: b.json included from a.json is reported as include
        // "a.json": include "b.json".
        const std::string where = from.empty() ? "include" : from + ": include";
        const json& name = entry["include"];
        if (entry.size() != 1 || !name.is_string()) {
            issues_.add(where, "an include is {\"include\": \"file name\"} and nothing else");
            return json::array();
        }
        const std::string file = name.get<std::string>();
        const std::string here = where + " \"" + file + "\"";
        if (!SceneIncludes::validName(file)) {
            issues_.add(here,
                        "an included file is named inside the scenes folder: letters, digits, '_' and '-' "
                        "between '/', ending in \".json\"");
            return json::array();
        }
        // Must come before the seen_ check: an open file is also in seen_, and a loop would
        // otherwise be reported as a second include.
        for (const auto& open : chain_)
            if (open == file) {
                issues_.add(here, "includes itself (" + chainText(file) + ")");
                return json::array();
            }
        // The scene itself is not in chain_, so with eight included files open a ninth level is
        // refused.
        if (static_cast<int>(chain_.size()) >= SceneIncludes::kMaxDepth) {
            issues_.add(here, "includes nest more than " + std::to_string(SceneIncludes::kMaxDepth) +
                                  " files deep");
            return json::array();
        }
        if (!seen_.insert(file).second) {
            issues_.add(here, "is included twice; a file's objects belong in one place");
            return json::array();
        }
        if (static_cast<int>(seen_.size()) > SceneIncludes::kMaxFiles) {
            issues_.add(here,
                        "a scene includes at most " + std::to_string(SceneIncludes::kMaxFiles) + " files");
            return json::array();
        }

        std::string text;
        if (auto problem = read_(file, text)) {
            issues_.add(here, "cannot open the file: " + *problem);
            return json::array();
        }
        json part;
        if (auto problem = JsonText::parse(text, part)) {
            issues_.add(here, *problem);
            return json::array();
        }
        if (!part.is_object()) {
            issues_.add(here, "an included file is a JSON object with \"objects\" and \"prefabs\"");
            return json::array();
        }
        // Collects every shape problem before giving up; a file with any of them adds neither
        // prefabs nor objects.
        bool ok = true;
        for (auto& [key, value] : part.items())
            if (key != "objects" && key != "prefabs") {
                issues_.add(here, "unknown key \"" + key +
                                      "\" (an included file holds \"objects\" and \"prefabs\")");
                ok = false;
            }
        if (part.contains("objects") && !part["objects"].is_array()) {
            issues_.add(here, "\"objects\" must be a list of objects");
            ok = false;
        }
        if (part.contains("prefabs") && !part["prefabs"].is_object()) {
            issues_.add(here, "\"prefabs\" must be an object of prefabs by name");
            ok = false;
        }
        if (!ok) return json::array();

        // Runs before the nested includes are expanded, so on a name clash this file's prefab
        // stays and the nested file's is reported.
        if (part.contains("prefabs")) addPrefabs(part["prefabs"], here, file);
        json objects = part.contains("objects") ? std::move(part["objects"]) : json::array();
        chain_.push_back(file);
        expandList(objects, here);
        chain_.pop_back();
        return objects;
    }

    void addPrefabs(json& prefabs, const std::string& here, const std::string& file) {
        // Creates the key as null if absent. Callers up the stack still hold references into the
        // document's "objects"; they survive the insertion because nlohmann::json keeps object
        // members in a std::map by default.
        json& table = doc_["prefabs"];
        if (table.is_null()) table = json::object();
        if (!table.is_object()) return; // the loader reports the scene's own bad "prefabs"
        for (auto& [name, prefab] : prefabs.items()) {
            if (table.contains(name)) {
                // A name in the table with no recorded file came with the scene itself.
                auto owner = prefabFile_.find(name);
                issues_.add(here, "prefab \"" + name + "\" is already defined in " +
                                      (owner == prefabFile_.end() ? "the scene file" : owner->second));
                continue;
            }
            table[name] = std::move(prefab);
            prefabFile_[name] = file;
        }
    }

    std::string chainText(const std::string& again) const {
        std::string text;
        for (const auto& f : chain_)
            text += f + " -> ";
        return text + again;
    }

    json& doc_;
    const FileReader& read_;
    LoadIssues& issues_;
    std::vector<std::string> chain_; // the files being expanded, outermost first
    // Unlike chain_, never shrinks, so it also catches a repeat in a separate branch.
    std::set<std::string> seen_;
    std::map<std::string, std::string> prefabFile_;
};

} // namespace

bool SceneIncludes::validName(std::string_view name) {
    constexpr std::string_view ext = ".json";
    if (name.size() <= ext.size() || name.size() > 256 || name.substr(name.size() - ext.size()) != ext)
        return false;
    // With the extension cut off, a dot anywhere is refused, which rules out "../x.json".
    std::string_view stem = name.substr(0, name.size() - ext.size());
    bool segmentEmpty = true;
    for (char c : stem) {
        if (c == '/') {
            if (segmentEmpty) return false; // a leading '/' or "//"
            segmentEmpty = true;
            continue;
        }
        // The cast matters: std::isalnum is undefined for negative char values.
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
        segmentEmpty = false;
    }
    // Still true after a trailing slash, so "maps/.json" is refused.
    return !segmentEmpty;
}

void SceneIncludes::expand(nlohmann::json& doc, const FileReader& read, LoadIssues& issues) {
    Expander(doc, read, issues).run();
}

} // namespace engine
