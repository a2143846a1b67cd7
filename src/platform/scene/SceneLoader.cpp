/*
 * Turns a scene's JSON into a Scene, or into a list of issues and no scene. Text or a file is
 * parsed, a file's includes are put in place, and TreeSize measures the expanded object tree
 * before Builder makes any object. Builder works in passes over the same document: layers, assets,
 * objects with their components, then component fields, then system settings, so each pass can use
 * what the earlier ones made. Problems gather in the shared LoadIssues, and a single one makes
 * buildScene drop the scene. The load functions end with finishLoad, while prepareFile leaves that
 * step to its caller.
 */
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "platform/core/AssetFiles.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/JsonText.h"
#include "platform/core/Layers.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneIncludes.h"

namespace engine {

namespace {

using json = nlohmann::json;

// An object's own keys, found in one pass over its members.
struct ObjectKeys {
    // These point into the JSON the object is built from, so that JSON must outlive them. Null
    // means the key was absent, which is different from a key whose value has the wrong kind.
    const json* name = nullptr;
    const json* tag = nullptr;
    const json* layer = nullptr;
    const json* active = nullptr;
    const json* transform = nullptr;
    const json* components = nullptr;
    const json* children = nullptr;

    // False for a key that is none of them.
    bool take(std::string_view key, const json& value) {
        const json** slot = key == "name"         ? &name
                            : key == "tag"        ? &tag
                            : key == "layer"      ? &layer
                            : key == "active"     ? &active
                            : key == "transform"  ? &transform
                            : key == "components" ? &components
                            : key == "children"   ? &children
                                                  : nullptr;
        if (slot) *slot = &value;
        return slot != nullptr;
    }
};

// A component made in the object pass whose fields are still to be read. `spec` points into the
// document or into Builder::expanded_, so neither may change or move before readFields has run.
struct PendingFields {
    Component* component;
    Object* object;
    const json* spec;
    std::string_view className; // the registry's name of its class
};

// Fills one scene from one document and is used for a single build. It holds references to the
// scene, the issues and the document, so all three must outlive it.
class Builder {
public:
    Builder(Scene& scene, LoadIssues& issues, const json& doc) : scene_(scene), issues_(issues), doc_(doc) {}

    void build();

private:
    void readAssets();
    void buildObject(const json& spec, Object* parent, const std::string& parentPath);
    json expandPrefab(const json& spec);
    void applyOverrides(json& target, const json& overrides);
    void readObjectHeader(Object& o, const ObjectKeys& keys, const std::string& where);
    void readTransform(Object& o, const json& t, const std::string& where);
    void readFields();
    void readSystemSettings();
    void readLayers();

    Scene& scene_;
    LoadIssues& issues_;
    const json& doc_;
    // push_back on a deque leaves references to its elements valid, which a vector would not.
    // buildObject relies on this: it is still walking one expanded spec when a child that is an
    // instance adds the next.
    std::deque<json> expanded_; // expanded prefab specs, kept in place for the field pass
    std::vector<PendingFields> pending_;
};

// The text of a string member, or "" when it is missing or not a string; it lives as long as `j`.
std::string_view viewAt(const json& j, std::string_view key) {
    if (!j.is_object()) return {};
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>())
                                            : std::string_view();
}

std::string stringAt(const json& j, std::string_view key) {
    return std::string(viewAt(j, key));
}

// Sizes up the object tree with every prefab expanded, before anything is built, so that a prefab
// that contains itself, or a small file that expands to millions of objects or nests deeper than
// the loader can follow, is refused at once.
class TreeSize {
public:
    // A const json must not be indexed with a key it lacks, hence the contains test first. Without
    // a prefabs object prefabs_ stays null and each prefab name counts as unknown.
    explicit TreeSize(const json& doc) {
        if (doc.contains("prefabs") && doc["prefabs"].is_object()) prefabs_ = &doc["prefabs"];
    }

    // The first problem found, with the path of the object where it shows, or nothing.
    std::optional<std::string> check(const json& objects) {
        // The running total is capped at one above the limit, so it can't overflow and still shows
        // that the limit was passed. With a limit of 100000, 60000 + 60000 is kept as 100001,
        // which the test after the loop refuses.
        long long total = 0;
        for (auto& entry : objects) {
            Size s = ofObject(entry, 1, nullptr);
            if (problem_) return problem_;
            total = std::min(total + s.objects, SceneLoader::kMaxObjects + 1);
        }
        if (total > SceneLoader::kMaxObjects)
            return "the scene holds more than " + std::to_string(SceneLoader::kMaxObjects) +
                   " objects once its prefabs are expanded";
        return std::nullopt;
    }

private:
    // The measure of one object with everything below it. It doesn't depend on where the object
    // sits, which is what lets done_ reuse it for each instance of a prefab.
    struct Size {
        long long objects = 0;
        int depth = 0; // levels of objects, the object itself being 1
    };

    // Where an object sits: its name and the place of its parent. The path is written out only for
    // a problem, so sizing a large scene makes no strings.
    struct Where {
        // Points at the caller's Where, a local further up the recursion, so the chain is valid
        // only while the sizing calls are still on the stack.
        const Where* parent;
        std::string_view name;

        std::string path() const {
            std::string out = parent ? parent->path() : std::string();
            return out.append("/").append(name);
        }
        // Only the outermost object's name. An object that is too deep has some two hundred
        // ancestors, and its full path would swamp the message.
        std::string topPath() const { return parent ? parent->topPath() : std::string("/").append(name); }
    };

    const json* prefab(std::string_view name) const {
        if (!prefabs_) return nullptr;
        auto it = prefabs_->find(name);
        return it == prefabs_->end() ? nullptr : &*it;
    }

    // Works out the name an entry is shown by, then sizes it. An instance without a name borrows
    // its prefab's, and "?" stands in when neither has one. An entry that is not an object counts
    // as nothing here, since buildObject reports it.
    Size ofObject(const json& entry, int level, const Where* parent) {
        if (problem_ || !entry.is_object()) return {};
        std::string_view name = viewAt(entry, "name");
        if (name.empty())
            if (const json* p = prefab(viewAt(entry, "prefab"))) name = viewAt(*p, "name");
        const Where here{parent, name.empty() ? std::string_view("?") : name};
        return ofObjectAt(entry, level, here);
    }

    // The same, for the object at `where` (an instance's name replaces its prefab's).
    Size ofObjectAt(const json& entry, int level, const Where& where) {
        if (problem_ || !entry.is_object()) return {};
        // Stops the descent as soon as the limit is passed, so this recursion stays bounded.
        // buildObject recurses over the same tree later and has no depth test of its own.
        if (level > SceneLoader::kMaxObjectDepth) {
            tooDeep(where);
            return {};
        }
        Size s{1, 1};
        // The prefab's size replaces {1, 1} instead of adding to it, because an instance and its
        // prefab's root become one object. Children written on the instance are then added, as
        // expandPrefab appends them: a prefab of 3 objects with 1 extra child on the instance
        // makes 4.
        if (entry.contains(std::string_view("prefab"))) s = ofPrefab(stringAt(entry, "prefab"), level, where);
        if (auto children = entry.find(std::string_view("children"));
            children != entry.end() && children->is_array()) {
            for (auto& child : *children) {
                Size c = ofObject(child, level + 1, &where);
                if (problem_) return {};
                s.objects = std::min(s.objects + c.objects, SceneLoader::kMaxObjects + 1);
                // A child's depth counts from the child, so it gains one level here. An object
                // with a single childless child gets max(1, 1 + 1) = 2.
                s.depth = std::max(s.depth, c.depth + 1);
            }
        }
        return s;
    }

    void tooDeep(const Where& where) {
        fail(where.topPath()
                 .append(": objects nest more than ")
                 .append(std::to_string(SceneLoader::kMaxObjectDepth))
                 .append(" deep"));
    }

    // Sizes a prefab once and remembers the result, so prefabs that use each other many times over
    // cost no more than their written size. The body is sized at the instance's own level, since
    // the instance takes the place of the prefab's root.
    Size ofPrefab(const std::string& name, int level, const Where& where) {
        const json* found = prefab(name);
        if (!found) return {1, 1}; // the builder names the unknown prefab
        if (auto known = done_.find(name); known != done_.end()) {
            // The remembered size holds at any level, but the depth limit must be tested again for
            // each place. At level 150 a prefab 51 levels deep reaches 150 + 51 - 1 = 200 and
            // fits, while one of 52 reaches 201 and is refused.
            if (level + known->second.depth - 1 > SceneLoader::kMaxObjectDepth) tooDeep(where);
            return known->second;
        }
        // open_ lists the prefabs being sized right now, outermost first, so meeting one of them
        // again is a cycle. With X, A, B open and A met again, the message shows "A -> B -> A" and
        // leaves out X, which only led there.
        if (std::find(open_.begin(), open_.end(), name) != open_.end()) {
            auto from = std::find(open_.begin(), open_.end(), name);
            std::string cycle;
            for (auto it = from; it != open_.end(); ++it)
                cycle += *it + " -> ";
            fail(where.path() + ": prefab \"" + name + "\" contains itself (" + cycle + name + ")");
            return {};
        }
        // Prefabs can wrap one another without adding a level of objects, so the depth limit alone
        // would not stop a long chain. The test comes before the push: 16 may be open, and a 17th
        // is refused.
        if (static_cast<int>(open_.size()) >= SceneLoader::kMaxPrefabNesting) {
            std::string chain;
            for (auto& n : open_)
                chain += n + " -> ";
            fail(where.path() + ": prefabs nest more than " + std::to_string(SceneLoader::kMaxPrefabNesting) +
                 " deep (" + chain + name + ")");
            return {};
        }
        open_.push_back(name);
        Size s = ofObjectAt(*found, level, where);
        open_.pop_back();
        // After a problem the sizing returns early with a partial size, which must not be
        // remembered as the prefab's.
        if (!problem_) done_[name] = s;
        return s;
    }

    // Keeps the first problem. The callers test problem_ as they unwind and stop there, so the
    // reported path is where the trouble first showed.
    void fail(std::string why) {
        if (!problem_) problem_ = std::move(why);
    }

    const json* prefabs_ = nullptr;
    std::map<std::string, Size> done_;
    std::vector<std::string> open_;
    std::optional<std::string> problem_;
};

// The same seven keys as ObjectKeys::take, and the two must change together. A key known only to
// take would work on a plain object but be refused on a prefab instance.
bool isObjectKey(std::string_view key) {
    for (std::string_view k : {"name", "tag", "layer", "active", "transform", "components", "children"})
        if (key == k) return true;
    return false;
}

void Builder::build() {
    if (!doc_.is_object()) {
        issues_.add("", "a scene file is a JSON object with \"objects\"");
        return;
    }
    // The settings keys come from the systems this scene has, so a block for a system it lacks is
    // reported as an unknown key.
    std::set<std::string> known{"objects", "assets", "prefabs", "layers"};
    for (auto& s : scene_.systems())
        if (!s->settingsKey().empty()) known.insert(std::string(s->settingsKey()));
    for (auto& [key, value] : doc_.items())
        if (!known.count(key)) issues_.add("", "unknown top-level key \"" + key + "\"");
    if (doc_.contains("prefabs") && !doc_["prefabs"].is_object())
        issues_.add("prefabs", "must be an object of prefabs by name");

    const bool hasObjects = doc_.contains("objects") && doc_["objects"].is_array();
    if (hasObjects) {
        // Must come before the passes below: expandPrefab and buildObject recurse without limits
        // of their own and count on this check.
        if (auto problem = TreeSize(doc_).check(doc_["objects"])) {
            issues_.add("", *problem);
            return;
        }
    }
    // Layers come before the objects because readObjectHeader looks layer names up in the scene.
    readLayers();
    readAssets();
    // Reported only now, so that problems in the layers and assets show up in the same load.
    if (!hasObjects) {
        issues_.add("objects", "the scene needs a list of \"objects\"");
        return;
    }
    for (auto& spec : doc_["objects"])
        buildObject(spec, nullptr, "");
    // By now the scene in LoadContext holds the objects and components of the whole file, so
    // reading a field doesn't depend on whether an object it needs stands earlier or later.
    readFields();
    readSystemSettings();
}

void Builder::readLayers() {
    if (!doc_.contains("layers")) return;
    const json& block = doc_["layers"];
    if (!block.is_object()) {
        issues_.add("layers", "expected the layer numbers by name: {\"Interactable\": 8}");
        return;
    }
    for (auto& [name, value] : block.items()) {
        auto n = jsonInt(value);
        // define answers with the reason for a refusal, and empty text means the layer was
        // accepted.
        std::string why = n ? scene_.layers().define(name, *n) : "expected a layer number 0..31";
        if (!why.empty()) issues_.add("layers." + name, why);
    }
}

// Makes the assets in two passes: create for all of them, then fill for the types that have it.
// json walks an object's members in key order, not file order, so an asset can't count on another
// being made before it. By the time fill runs, the scene's asset table holds each asset that could
// be made.
void Builder::readAssets() {
    if (!doc_.contains("assets")) return;
    const json& assets = doc_["assets"];
    if (!assets.is_object()) {
        issues_.add("assets", "must be an object of assets by id");
        return;
    }
    LoadContext ctx{scene_, &scene_.assets(), nullptr};
    std::vector<std::pair<std::shared_ptr<Asset>, const json*>> made;
    for (auto& [id, entry] : assets.items()) {
        std::string where = "assets/" + id;
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            issues_.add(where, "an asset is an object with a \"type\"");
            continue;
        }
        std::string typeName = entry["type"].get<std::string>();
        const AssetType* type = AssetTypes::find(typeName);
        if (!type) {
            issues_.add(where, "unknown asset type \"" + typeName + "\"");
            continue;
        }
        try {
            auto a = type->create(entry, ctx);
            // Thrown so that a create that returns nothing is reported by the same handler as one
            // that throws.
            if (!a) throw LoadError("could not be made");
            a->id = id;
            a->typeName = typeName;
            scene_.assets()[id] = a;
            if (type->fill) made.emplace_back(a, &entry);
        } catch (const LoadError& e) {
            issues_.add(where, e.what());
        } catch (const std::exception& e) {
            issues_.add(where, e.what());
        }
    }
    for (auto& [asset, entry] : made) {
        try {
            // The type is not tested for null again, since only assets whose type was found and
            // has a fill were put in `made`.
            AssetTypes::find(asset->typeName)->fill(*asset, *entry, ctx);
        } catch (const std::exception& e) {
            issues_.add("assets/" + asset->id, e.what());
        }
    }
}

// Returns a merged copy: the prefab's own base first, then the prefab, then the instance's keys,
// then its overrides. Children that are instances keep their "prefab" key and are expanded when
// buildObject reaches them. Errors are thrown, not added to the issues, so buildObject drops the
// whole instance and names it.
json Builder::expandPrefab(const json& spec) {
    std::string name = stringAt(spec, "prefab");
    if (!doc_.contains("prefabs") || !doc_["prefabs"].is_object() || !doc_["prefabs"].contains(name))
        throw LoadError("unknown prefab \"" + name + "\"");
    json out = doc_["prefabs"][name];
    if (out.contains("prefab")) out = expandPrefab(out); // TreeSize has ruled out cycles
    for (auto& [key, value] : spec.items()) {
        if (key == "prefab" || key == "overrides") continue;
        // Transforms merge key by key. A prefab with position [0,1,0] and scale [2,2,2], placed
        // with position [5,0,0], keeps its scale and takes the new position.
        if (key == "transform" && out.contains("transform") && value.is_object() &&
            out["transform"].is_object()) {
            for (auto& [tk, tv] : value.items())
                out["transform"][tk] = tv;
        } else if ((key == "components" || key == "children") && out.contains(key) && value.is_array() &&
                   out[key].is_array()) {
            for (auto& v : value)
                out[key].push_back(v);
        } else if (isObjectKey(key)) {
            out[key] = value;
        } else {
            throw LoadError("unknown key \"" + key + "\" on a prefab instance");
        }
    }
    // Applied last, so overrides win over the instance's own transform and can also reach the
    // children and components it has just added.
    if (spec.contains("overrides")) applyOverrides(out, spec["overrides"]);
    return out;
}

// {"Child/Path": {"ClassName": {"field": value}, "active": false}, ".": {...}}
void Builder::applyOverrides(json& target, const json& overrides) {
    if (!overrides.is_object())
        throw LoadError("\"overrides\" maps object paths inside the prefab to changes");
    for (auto& [path, changes] : overrides.items()) {
        json* at = &target;
        std::string_view rest = path;
        // Walks one name at a time: "Child/Path" steps to Child, then to Path. An empty path or
        // "." stays at the root, and empty parts are skipped, so "A//B" is the same as "A/B".
        while (!rest.empty() && rest != ".") {
            auto slash = rest.find('/');
            std::string part(rest.substr(0, slash));
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            if (part.empty() || part == ".") continue;
            json* next = nullptr;
            // The first child with the name is taken when several share it. A child that is itself
            // an instance isn't expanded yet, so a path can step only into children written on
            // that instance.
            if (at->contains("children") && (*at)["children"].is_array())
                for (auto& c : (*at)["children"])
                    if (stringAt(c, "name") == part) {
                        next = &c;
                        break;
                    }
            if (!next) throw LoadError("override \"" + path + "\": the prefab has no child \"" + part + "\"");
            at = next;
        }
        if (!changes.is_object()) throw LoadError("override \"" + path + "\" must be an object");
        for (auto& [key, value] : changes.items()) {
            // Keys of the object itself are set here. Other keys, "components" and "children"
            // among them, are taken as the class name of a component.
            if (isObjectKey(key) && key != "components" && key != "children") {
                if (key == "transform" && at->contains("transform") && value.is_object())
                    for (auto& [tk, tv] : value.items())
                        (*at)["transform"][tk] = tv;
                else
                    (*at)[key] = value;
                continue;
            }
            json* comp = nullptr;
            if (at->contains("components") && (*at)["components"].is_array())
                for (auto& c : (*at)["components"])
                    if (stringAt(c, "type") == key) {
                        comp = &c;
                        break;
                    }
            if (!comp) throw LoadError("override \"" + path + "\": no component \"" + key + "\" there");
            if (!value.is_object())
                throw LoadError("override \"" + path + "\" " + key + ": expected an object of fields");
            // Fields are merged without checking their names. A misspelt one is reported by
            // readFields, which sees the merged spec.
            for (auto& [fk, fv] : value.items())
                (*comp)[fk] = fv;
        }
    }
}

void Builder::readTransform(Object& o, const json& t, const std::string& where) {
    if (!t.is_object()) {
        issues_.add(where + ".transform", "expected {\"position\", \"rotation\", \"scale\"}");
        return;
    }
    LoadContext ctx{scene_, &scene_.assets(), &o};
    for (auto& [key, value] : t.items()) {
        // Each key has its own handler, so one bad value doesn't hide problems in the others.
        try {
            glm::vec3 v;
            // The value is read before the key is looked at, so an unknown key whose value is not
            // a vector is reported for its value.
            Codec<glm::vec3>::read(v, value, ctx);
            if (key == "position")
                o.transform().setLocalPosition(v);
            else if (key == "rotation")
                o.transform().setLocalEulerAngles(v);
            else if (key == "scale")
                o.transform().setLocalScale(v);
            else
                throw LoadError("unknown key (position, rotation or scale)");
        } catch (const LoadError& e) {
            issues_.add(where + ".transform." + key, e.what());
        }
    }
}

// Sets what belongs to the object itself. A value of the wrong kind is reported and the object
// keeps its default, so the rest can still be checked.
void Builder::readObjectHeader(Object& o, const ObjectKeys& keys, const std::string& where) {
    if (keys.tag) {
        if (keys.tag->is_string())
            o.setTag(keys.tag->get<std::string>());
        else
            issues_.add(where + ".tag", "expected a string");
    }
    if (keys.layer) {
        const json& l = *keys.layer;
        if (l.is_string()) {
            auto idx = scene_.layers().index(l.get_ref<const std::string&>());
            if (idx)
                o.setLayer(*idx);
            else
                issues_.add(where + ".layer", Layers::unknown(l.get<std::string>()));
        } else if (auto n = jsonInt(l); n && *n >= 0 && *n < Layers::count) {
            o.setLayer(*n);
        } else {
            issues_.add(where + ".layer", "expected a layer name or a number 0..31");
        }
    }
    if (keys.active) {
        if (keys.active->is_boolean())
            o.setActive(keys.active->get<bool>());
        else
            issues_.add(where + ".active", "expected true or false");
    }
    if (keys.transform) readTransform(o, *keys.transform, where);
}

// Makes one object, then its components, then its children, so a parent exists before its children
// are attached. An object refused before createObject takes its whole subtree with it, and
// problems inside that subtree are not reported.
void Builder::buildObject(const json& input, Object* parent, const std::string& parentPath) {
    const json* spec = &input;
    // Where the object is named in a problem before its own name is known to be good.
    auto provisional = [&] {
        std::string_view name = viewAt(input, "name");
        return parentPath + "/" + std::string(name.empty() ? "?" : name);
    };
    if (!input.is_object()) {
        issues_.add(provisional(), "an object is written as {\"name\", ...}");
        return;
    }
    if (input.contains(std::string_view("prefab"))) {
        try {
            expanded_.push_back(expandPrefab(input));
            spec = &expanded_.back();
        } catch (const LoadError& e) {
            issues_.add(provisional(), e.what());
            // A prefab that is a list, for instance, makes json throw its own type error when a
            // key is set on it. It is caught here so that the other objects are still checked.
            return;
        } catch (const json::exception& e) {
            issues_.add(provisional(), e.what());
            return;
        }
    }
    ObjectKeys keys;
    // Held back until the name is known to be good, so the message can carry the final path.
    // "overrides" on an object without a prefab ends up here too.
    std::vector<std::string_view> unknown;
    for (auto& [key, value] : spec->items())
        if (!keys.take(key, value)) unknown.push_back(key);
    if (keys.name && !keys.name->is_string()) {
        issues_.add(provisional() + ".name", "expected a string, got " + jsonTypeName(*keys.name));
        return;
    }
    if (!keys.name || keys.name->get_ref<const std::string&>().empty()) {
        issues_.add(provisional(), "every object needs a \"name\"");
        return;
    }
    const std::string& name = keys.name->get_ref<const std::string&>();
    // '/' separates the names in a path. A child named "B/C" under A would have the same path as C
    // inside B inside A.
    if (name.find('/') != std::string::npos) {
        issues_.add(provisional(), "an object's name cannot contain '/'");
        return;
    }
    std::string where = parentPath + "/" + name;
    // pending_ and the recursion below keep this object's address, so the scene must not move its
    // objects as more are created.
    Object& o = scene_.createObject(name, parent);
    for (std::string_view key : unknown)
        issues_.add(where, "unknown key \"" + std::string(key) + "\"");
    readObjectHeader(o, keys, where);

    if (keys.components) {
        const json& comps = *keys.components;
        if (!comps.is_array()) {
            issues_.add(where + ".components", "expected a list");
        } else {
            for (auto& c : comps) {
                std::string_view cls = viewAt(c, "type");
                // viewAt gives "" both for a missing type and for one written as "". The second
                // test tells them apart, and a type written as "" goes on to the registry lookup.
                if (cls.empty() && !(c.is_object() && c.contains("type") && c["type"].is_string())) {
                    issues_.add(where, "a component is written as {\"type\": \"ClassName\", ...}");
                    continue;
                }
                const TypeInfo* type = TypeRegistry::instance().find(cls);
                // The registry also holds records, which are not components, so they get the same
                // message as an unknown class.
                if (!type || type->isRecord) {
                    issues_.add(where, "unknown class \"" + std::string(cls) + "\"");
                    continue;
                }
                if (!type->create) {
                    issues_.add(where, "class \"" + std::string(cls) + "\" is abstract and cannot be placed");
                    continue;
                }
                Component& made = o.addComponent(*type);
                // Takes the registry's name and not `cls`, so later messages don't depend on the
                // text in the JSON.
                pending_.push_back({&made, &o, &c, type->name});
            }
        }
    }
    if (keys.children) {
        const json& kids = *keys.children;
        if (!kids.is_array()) {
            issues_.add(where + ".children", "expected a list");
            return;
        }
        for (auto& k : kids)
            buildObject(k, &o, where);
    }
}

// Reads the fields of each pending component, in the order the components were made. A failing
// field is reported and the next one is still read, so one load can show many problems.
void Builder::readFields() {
    for (auto& p : pending_) {
        const TypeInfo& type = p.component->type();
        // Written out only for a problem: the path of every component's object would cost a large
        // scene more than reading its fields.
        auto where = [&p] { return p.object->path() + ": " + std::string(p.className); };
        LoadContext ctx{scene_, &scene_.assets(), p.object};
        // The field readers take an untyped pointer. Going through the type's own cast matters
        // because, with multiple inheritance, the component's address and its base's can differ.
        void* self = type.cast(p.component);
        // json hands out members sorted by key, so fields are set in that order and not as
        // written. "type" and "enabled" are dealt with before the lookup, so a class can't have
        // its own field of either name read here.
        for (auto& [key, value] : p.spec->items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (value.is_boolean())
                    p.component->setEnabled(value.get<bool>());
                else
                    issues_.add(where() + ".enabled", "expected true or false");
                continue;
            }
            const FieldInfo* f = type.field(key);
            if (!f) {
                issues_.add(where(), "unknown field \"" + key + "\"");
                continue;
            }
            if (f->readOnly) {
                issues_.add(where() + "." + key, readOnlyRefusal(p.className, key));
                continue;
            }
            try {
                f->read(self, value, ctx);
            } catch (const LoadError& e) {
                issues_.add(where() + "." + key, e.what());
            } catch (const std::exception& e) {
                issues_.add(where() + "." + key, e.what());
            }
        }
    }
}

// Gives each system the top-level block named by its settings key. A missing block is not a
// problem, and systems that share a key each get the same block.
void Builder::readSystemSettings() {
    for (auto& s : scene_.systems()) {
        std::string_view key = s->settingsKey();
        if (key.empty() || !doc_.contains(std::string(key))) continue;
        try {
            s->readSettings(doc_[std::string(key)], issues_);
        } catch (const std::exception& e) {
            issues_.add(std::string(key), e.what());
        }
    }
}

} // namespace

namespace {
// The builder lives only for this call, so the pending fields and expanded prefabs are gone when
// it returns. A null result means there are issues to show.
std::unique_ptr<Scene> buildScene(Context& context, const nlohmann::json& doc, const std::string& sceneName,
                                  LoadIssues& issues) {
    auto scene = std::make_unique<Scene>(context, sceneName);
    scene->beginLoad();
    Builder builder(*scene, issues, doc);
    // Catches what the passes let through, such as an exception from a transform's value that is
    // not a LoadError, and turns it into an issue without a path.
    try {
        builder.build();
    } catch (const std::exception& e) {
        issues.add("", e.what());
    }
    // Returning null destroys the half-built scene before finishLoad has run on it.
    if (!issues.ok()) return nullptr;
    return scene;
}

// Works on the text alone: includes are put in place only by readSceneJson, so they take effect
// only for scenes loaded by name or path.
std::unique_ptr<Scene> parseAndBuild(Context& context, std::string_view text, const std::string& sceneName,
                                     LoadIssues& issues) {
    json doc;
    if (auto problem = JsonText::parse(text, doc)) {
        issues.add("", *problem);
        return nullptr;
    }
    return buildScene(context, doc, sceneName, issues);
}

std::unique_ptr<Scene> readAndBuild(Context& context, const std::string& path, LoadIssues& issues) {
    json doc;
    if (!SceneLoader::readSceneJson(path, doc, issues)) return nullptr;
    if (SceneLoader::validSceneName(path)) return buildScene(context, doc, path, issues);
    std::string name = path;
    // The folder is cut off before the extension, so a dot in a folder name does no harm.
    // "levels/test.v2.json" becomes "test.v2.json" and then "test.v2", as only the last dot
    // counts.
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos) name = name.substr(0, dot);
    return buildScene(context, doc, name, issues);
}

// Records the source before finishLoad, so steps that run there can already see it. A null scene
// passes straight through, here and in finished.
std::unique_ptr<Scene> readFrom(const std::string& path, std::unique_ptr<Scene> scene) {
    if (scene) scene->setSourceFile(path);
    return scene;
}

std::unique_ptr<Scene> finished(std::unique_ptr<Scene> scene) {
    if (scene) scene->finishLoad();
    return scene;
}
} // namespace

std::unique_ptr<Scene> SceneLoader::loadJson(Context& context, const nlohmann::json& doc,
                                             const std::string& sceneName, LoadIssues& issues) {
    return finished(buildScene(context, doc, sceneName, issues));
}

std::unique_ptr<Scene> SceneLoader::loadText(Context& context, std::string_view text,
                                             const std::string& sceneName, LoadIssues& issues) {
    return finished(parseAndBuild(context, text, sceneName, issues));
}

std::unique_ptr<Scene> SceneLoader::loadFile(Context& context, const std::string& path, LoadIssues& issues) {
    return finished(readFrom(path, readAndBuild(context, path, issues)));
}

// The same as loadFile without the finishing step. The scene must not be run until finishLoad has
// been called on it.
std::unique_ptr<Scene> SceneLoader::prepareFile(Context& context, const std::string& path,
                                                LoadIssues& issues) {
    return readFrom(path, readAndBuild(context, path, issues));
}

bool SceneLoader::readSceneJson(const std::string& path, nlohmann::json& doc, LoadIssues& issues) {
    // A file name the caller has already set is kept, so messages go on naming the scene that was
    // asked for.
    if (issues.file.empty()) issues.file = shownName(path);
    // A named scene and the files it includes are the game's assets; a scene given by its path is
    // a file on disk, and so are its includes, beside it.
    const bool named = validSceneName(path);
    const auto slash = path.find_last_of('/');
    // "levels/a.json" gives "levels", and a bare "a.json" gives "." so that its includes are
    // looked for in the working directory.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    // Two lambdas have different types, so both sides are wrapped in FileReader to give the
    // conditional one type.
    const FileReader read = named ? FileReader([](const std::string& name, std::string& out) {
        return AssetFiles::read("scenes/" + name, out);
    })
                                  : FileReader([folder](const std::string& name, std::string& out) {
                                        return JsonText::readFile(folder + "/" + name, out);
                                    });
    std::string text;
    if (auto problem = named ? AssetFiles::read(assetForName(path), text) : JsonText::readFile(path, text)) {
        issues.add("", "cannot open the scene file: " + *problem);
        return false;
    }
    if (auto problem = JsonText::parse(text, doc)) {
        issues.add("", *problem);
        return false;
    }
    // Comes after the parse and before any building, so Builder sees one whole document. Problems
    // with the includes go into `issues`, which decides the result.
    SceneIncludes::expand(doc, read, issues);
    return issues.ok();
}

// Also decides between asset and disk file. "a.json" is a path because of its dot, while a disk
// file called plain "a" has to be given as "./a".
bool SceneLoader::validSceneName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// Doesn't check the name. Callers test validSceneName first, which keeps '/' and '.' out of the
// result.
std::string SceneLoader::assetForName(std::string_view sceneName) {
    return "scenes/" + std::string(sceneName) + ".json";
}

std::string SceneLoader::shownName(const std::string& nameOrPath) {
    return validSceneName(nameOrPath) ? AssetFiles::shown(assetForName(nameOrPath)) : nameOrPath;
}

// Answers for the game's assets only: a path to a file on disk gives false even when the file is
// there.
bool SceneLoader::exists(std::string_view sceneName) {
    return validSceneName(sceneName) && AssetFiles::has(assetForName(sceneName));
}

} // namespace engine
