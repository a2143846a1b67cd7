// The loader meets damaged scene files: every one either loads and plays or is refused with errors,
// and none crashes the game. The damage is seeded, so a failure repeats.
#include <fstream>
#include <random>

#include "platform/input/Input.h"
#include "support/SceneFixture.h"

namespace {

// Works on its own copy of doc, so the caller's level stays whole for the next case. A removal
// lets the loop go on and a replacement ends it, so the most damage is three removals, or two and
// a replacement.
nlohmann::json damaged(nlohmann::json doc, std::mt19937& rng) {
    // Walks to a random node and replaces, removes or retypes it. The nodes are gathered again
    // after each removal, since a removed member takes its children with it.
    auto gather = [](nlohmann::json& root) {
        std::vector<nlohmann::json*> nodes;
        // The root goes in first and comes out first, so it is always nodes[0]. The pointers lead
        // into the tree itself and hold only until a removal or replacement changes it.
        std::vector<nlohmann::json*> stack{&root};
        while (!stack.empty()) {
            nlohmann::json* n = stack.back();
            stack.pop_back();
            nodes.push_back(n);
            if (n->is_object())
                for (auto& [k, v] : n->items())
                    stack.push_back(&v);
            else if (n->is_array())
                for (auto& v : *n)
                    stack.push_back(&v);
        }
        return nodes;
    };
    // Mixes kinds and awkward sizes: 2147483648 is one past the largest 32-bit signed int, and {1,
    // 2} becomes an array of two numbers.
    static const nlohmann::json replacements[] = {nullptr,
                                                  true,
                                                  -1,
                                                  1e9,
                                                  "",
                                                  "/Nowhere",
                                                  "../../etc/passwd",
                                                  nlohmann::json::array(),
                                                  nlohmann::json::object(),
                                                  {1, 2},
                                                  "MC_maps",
                                                  2147483648LL,
                                                  -0.0};
    std::uniform_int_distribution<std::size_t> pickValue(0, std::size(replacements) - 1);
    for (int i = 0; i < 3; ++i) {
        std::vector<nlohmann::json*> nodes = gather(doc);
        // The pick below starts at 1 to spare the root. With the root alone its range would run
        // from 1 to 0, which the distribution does not allow.
        if (nodes.size() < 2) break;
        std::uniform_int_distribution<std::size_t> pickNode(1, nodes.size() - 1);
        nlohmann::json* n = nodes[pickNode(rng)];
        // Removal takes the picked object's first member, not the object itself. Since
        // nlohmann::json sorts its keys, that is the lowest key. Arrays, plain values and empty
        // objects are always replaced instead.
        if (n->is_object() && !n->empty() && rng() % 2) {
            n->erase(n->begin());
        } else {
            *n = replacements[pickValue(rng)];
            break;
        }
    }
    return doc;
}

TEST(LoaderRobustness, DamagedPlayLevelsLoadOrAreRefusedAndNeverCrash) {
    nlohmann::json level;
    engine::LoadIssues read;
    ASSERT_TRUE(engine::SceneLoader::readSceneJson("MC_maps", level, read));
    // One generator feeds both the chapter and the damage, so an added or dropped draw shifts
    // every later case. The C++ standard fixes the sequence of mt19937 but not how a distribution
    // maps it, so the cases can differ between standard libraries.
    std::mt19937 rng(20261229);
    int refused = 0, played = 0;
    for (int i = 0; i < 150; ++i) {
        // Log, settings, context and scene are new for each case, so one damaged load leaves
        // nothing in them for the next. They are destroyed in reverse order, the scene before the
        // context and the log last.
        engine::Log log;
        engine::Settings settings{log};
        settings.setInt("chapter", static_cast<int>(rng() % 8));
        engine::Context context{log, settings};
        context.set(std::make_unique<engine::Input>());
        auto* scenes = context.set(std::make_unique<engine::SceneManager>(context));
        engine::LoadIssues issues;
        issues.file = "damaged.json";
        auto scene = engine::SceneLoader::loadJson(context, damaged(level, rng), "MC_maps", issues);
        if (!scene) {
            ++refused;
            EXPECT_FALSE(issues.errors.empty());
            continue;
        }
        // Loading is only half the check: thirty frames of 1/60 s play half a second, so damage
        // that shows only while the scene runs is met too.
        ++played;
        for (int f = 0; f < 30; ++f)
            scene->frame(1.0 / 60, false);
        (void)scenes;
    }
    // Both outcomes occur, so the damage is neither always fatal nor always harmless.
    EXPECT_GT(refused, 0);
    EXPECT_GT(played, 0);
}

} // namespace

namespace {

// "P" and a number (appended, which keeps GCC's string warnings quiet).
std::string numbered(const char* prefix, int i) {
    std::string s = prefix;
    s += std::to_string(i);
    return s;
}

// `depth` objects, each inside the one before.
std::string nestedObjects(int depth) {
    // Depth 2 gives two opened N objects, one in the other's children, then two closings. The
    // innermost has an empty children list.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i)
        text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text + "]}";
}

// A scene of `hundreds` instances of a 100-object prefab, plus `extra` plain objects.
std::string manyObjects(int hundreds, int extra) {
    // T and its nine t children make 10 objects. H, nine h children and nine instances of Ten make
    // 1 + 9 + 90 = 100, so 1000 hundreds give exactly 100000 and one extra goes over.
    nlohmann::json ten = {{"name", "T"}, {"children", nlohmann::json::array()}};
    nlohmann::json hundred = {{"name", "H"}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < 9; ++i) {
        ten["children"].push_back({{"name", numbered("t", i)}});
        hundred["children"].push_back({{"name", numbered("h", i)}});
        hundred["children"].push_back({{"prefab", "Ten"}, {"name", numbered("T", i)}});
    }
    nlohmann::json doc = {{"prefabs", {{"Ten", ten}, {"Hundred", hundred}}},
                          {"objects", nlohmann::json::array()}};
    for (int i = 0; i < hundreds; ++i)
        doc["objects"].push_back({{"prefab", "Hundred"}, {"name", numbered("H", i)}});
    for (int i = 0; i < extra; ++i)
        doc["objects"].push_back({{"name", numbered("X", i)}});
    return doc.dump();
}

// Prefabs P1 .. Pn, each holding the next.
std::string nestedPrefabs(int n) {
    nlohmann::json prefabs = nlohmann::json::object();
    for (int i = 1; i <= n; ++i) {
        nlohmann::json p = {{"name", numbered("P", i)}};
        // The innermost braces are a key and its value, the next make the object and the outermost
        // the array around it. The last prefab gets no children, which ends the chain.
        if (i < n) p["children"] = {{{"prefab", numbered("P", i + 1)}}};
        prefabs[numbered("P", i)] = p;
    }
    return nlohmann::json{{"prefabs", prefabs}, {"objects", {{{"prefab", "P1"}}}}}.dump();
}

class LoadLimits : public testsupport::SceneFixture {};

// The limits in the messages, the sixteen-part path and the 1000 hundreds are written out by hand,
// so a changed limit in SceneLoader needs them changed as well.
TEST_F(LoadLimits, AtEachLimitTheSceneLoadsAndOnePastIsRefused) {
    engine::Scene& deep = load(nestedObjects(engine::SceneLoader::kMaxObjectDepth));
    step(3);
    std::string path;
    for (int i = 0; i < engine::SceneLoader::kMaxObjectDepth; ++i)
        path += "/N";
    EXPECT_NE(deep.find(path), nullptr);
    EXPECT_NE(
        loadErrors(nestedObjects(engine::SceneLoader::kMaxObjectDepth + 1)).find("nest more than 200 deep"),
        std::string::npos);

    engine::Scene& nested = load(nestedPrefabs(engine::SceneLoader::kMaxPrefabNesting));
    EXPECT_NE(nested.find("/P1/P2/P3/P4/P5/P6/P7/P8/P9/P10/P11/P12/P13/P14/P15/P16"), nullptr);
    EXPECT_NE(loadErrors(nestedPrefabs(engine::SceneLoader::kMaxPrefabNesting + 1))
                  .find("prefabs nest more than 16 deep (P1 -> P2 -> P3"),
              std::string::npos);

    engine::Scene& many = load(manyObjects(1000, 0));
    EXPECT_NE(many.find("/H999/T8/t8"), nullptr);
    EXPECT_NE(loadErrors(manyObjects(1000, 1)).find("more than 100000 objects"), std::string::npos);
}

} // namespace

namespace {

// A number beyond what the game's floats and ints hold is refused where it is read, instead of
// turning into an infinity or a wrapped whole number that the game then runs with.
struct HugeNumber {
    const char* name;
    const char* scene;
    // A part of the error text, enough to show which value was refused without fixing the whole
    // message.
    const char* expected;
};

class HugeNumbers : public testsupport::SceneFixture, public ::testing::WithParamInterface<HugeNumber> {};

TEST_P(HugeNumbers, AreRefusedWhereTheyAreRead) {
    const std::string errors = loadErrors(GetParam().scene);
    EXPECT_NE(errors.find(GetParam().expected), std::string::npos) << errors;
}

// 1e39 fits a double, so the JSON itself reads, but it is past a float's largest value of about
// 3.4e38 and would become infinity. The layer 4294967299 is 2^32 + 3: cut to 32 bits it would pass
// as layer 3, inside 0..31.
INSTANTIATE_TEST_SUITE_P(
    LoaderRobustness, HugeNumbers,
    ::testing::Values(
        HugeNumber{"gravity", R"({"physics": {"gravity": [0, -1e39, 0]}, "objects": []})", "physics.gravity"},
        HugeNumber{"contact_offset", R"({"physics": {"contactOffset": 1e39}, "objects": []})",
                   "physics.contactOffset"},
        HugeNumber{"layer_number", R"({"objects": [{"name": "A", "layer": 4294967299}]})", "0..31"},
        HugeNumber{"hook_argument", R"({"objects": [{"name": "T", "components": [{"type": "StepRecorder"}]},
            {"name": "H", "components": [{"type": "Hooked",
             "onDone": [{"target": "/T", "type": "StepRecorder", "method": "SetValue", "arg": 1e39}]}]}]})",
                   "beyond a number's range"},
        HugeNumber{"clip_key_time", R"({"assets": {"C": {"type": "AnimationClip", "tracks": [{"path": "",
            "position": [{"time": 1e39, "value": [0, 0, 0]}]}]}}, "objects": []})",
                   "time"},
        HugeNumber{"clip_key_value", R"({"assets": {"C": {"type": "AnimationClip", "tracks": [{"path": "",
            "position": [{"time": 0, "value": [0, 1e39, 0]}]}]}}, "objects": []})",
                   "three numbers"}),
    [](const ::testing::TestParamInfo<HugeNumber>& info) { return std::string(info.param.name); });

} // namespace
