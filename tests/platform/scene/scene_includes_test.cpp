// A level written as several files: included objects land in place, with their prefabs, and a
// bad include is refused with the include named.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/SceneIncludes.h"
#include "platform/scene/SceneLoader.h"
#include "support/SceneFixture.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The temporary folder plays the scenes folder: Scene.json lies at its root, and includes are
// named from that root even when the including file is itself in Level.
class SceneIncludesTest : public testsupport::SceneFixture {
protected:
    void SetUp() override { fs::create_directories(dir_ / "Level"); }

    void write(const std::string& name, const std::string& text) { dir_.write(name, text); }

    std::unique_ptr<engine::Scene> loadScene(engine::LoadIssues& issues) {
        return engine::SceneLoader::loadFile(context, (dir_ / "Scene.json").string(), issues);
    }

    // Turns a scene text that must fail into one searchable string. The failed load is expected,
    // not asserted, so the messages still come back if a scene loads by mistake, and joining them
    // lets a test look for a piece without knowing which error holds it.
    std::string errorsOf(const std::string& scene) {
        write("Scene.json", scene);
        engine::LoadIssues issues;
        EXPECT_FALSE(loadScene(issues));
        std::string all;
        for (auto& e : issues.errors)
            all += e + "\n";
        return all;
    }

    testsupport::TempFolder dir_;
};

TEST_F(SceneIncludesTest, IncludedObjectsTakeTheirPlaceAndBringTheirPrefabs) {
    write("Scene.json", R"({"objects": [
        {"name": "First"},
        {"name": "Rooms", "children": [{"include": "Level/Rooms.json"}, {"name": "Last"}]}]})");
    write("Level/Rooms.json", R"({"prefabs": {"Room": {"name": "Room", "children": [{"name": "Lamp"}]}},
        "objects": [{"prefab": "Room", "name": "RoomA"}, {"include": "Level/Hall.json"}]})");
    write("Level/Hall.json", R"({"objects": [{"name": "Hall"}, {"prefab": "Room", "name": "RoomB"}]})");
    engine::LoadIssues issues;
    auto loaded = loadScene(issues);
    ASSERT_TRUE(loaded) << issues.errors.front();
    std::vector<std::string> names;
    for (auto* child : loaded->find("/Rooms")->transform().children())
        names.push_back(child->object().name());
    EXPECT_EQ(names, (std::vector<std::string>{"RoomA", "Hall", "RoomB", "Last"}));
    // The name given beside the prefab replaces Room, while the prefab's child comes along.
    EXPECT_TRUE(loaded->find("/Rooms/RoomB/Lamp"));
}

struct BadInclude {
    const char* name;
    const char* scene;    // the scene file's objects
    const char* rooms;    // Level/Rooms.json, when the case needs it
    const char* expected; // a piece of the error
};

class BadIncludes : public SceneIncludesTest, public ::testing::WithParamInterface<BadInclude> {};

TEST_P(BadIncludes, AreRefusedNamingTheInclude) {
    const BadInclude& c = GetParam();
    if (*c.rooms) write("Level/Rooms.json", c.rooms);
    // The case supplies only the objects array; the wrapper around it defines a prefab Room in
    // every scene, which is what prefab_twice collides with.
    const std::string errors =
        errorsOf(std::string(R"({"prefabs": {"Room": {"name": "Room"}}, "objects": )") + c.scene + "}");
    EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
    EXPECT_NE(errors.find("include"), std::string::npos) << errors;
}

// The texts are matched as pieces of the message, so rewording an error breaks its row here. In
// itself, Rooms.json names Rooms.json, and the expected chain shows both ends of the loop; in
// twice, two neighbours name the same file without a loop and are refused all the same. The name
// field becomes part of the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    SceneIncludes, BadIncludes,
    ::testing::Values(
        BadInclude{"missing", R"([{"include": "Level/Nowhere.json"}])", "", "cannot open the file"},
        BadInclude{"up_the_tree", R"([{"include": "../Scene.json"}])", "", "named inside the scenes folder"},
        BadInclude{"absolute", R"([{"include": "/etc/passwd.json"}])", "", "named inside the scenes folder"},
        BadInclude{"not_json_name", R"([{"include": "Level/Rooms.txt"}])", "",
                   "named inside the scenes folder"},
        BadInclude{"not_a_name", R"([{"include": 3}])", "", "nothing else"},
        BadInclude{"extra_key", R"([{"include": "Level/Rooms.json", "name": "X"}])", "{\"objects\": []}",
                   "nothing else"},
        BadInclude{"malformed", R"([{"include": "Level/Rooms.json"}])", "{\"objects\": [", "line 1"},
        BadInclude{"unknown_key", R"([{"include": "Level/Rooms.json"}])", R"({"objects": [], "physics": {}})",
                   "unknown key \"physics\""},
        BadInclude{"itself", R"([{"include": "Level/Rooms.json"}])",
                   R"({"objects": [{"include": "Level/Rooms.json"}]})",
                   "includes itself (Level/Rooms.json -> Level/Rooms.json)"},
        BadInclude{"twice", R"([{"include": "Level/Rooms.json"}, {"include": "Level/Rooms.json"}])",
                   R"({"objects": [{"name": "A"}]})", "included twice"},
        BadInclude{"prefab_twice", R"([{"include": "Level/Rooms.json"}])",
                   R"({"prefabs": {"Room": {"name": "Room"}}, "objects": []})",
                   "prefab \"Room\" is already defined in the scene file"}),
    [](const ::testing::TestParamInfo<BadInclude>& info) { return std::string(info.param.name); });

TEST(SceneIncludeNames, StayInsideTheScenesFolder) {
    for (const char* good : {"MC_maps/Chapter5.json", "a.json", "a-b/c_d/e1.json"})
        EXPECT_TRUE(engine::SceneIncludes::validName(good)) << good;
    // The entries cover no name before the extension, a leading or doubled slash, a . or .. part,
    // no file after the folder, another ending, and characters such as a space, colon or
    // backslash.
    for (const char* bad : {"", ".json", "/a.json", "a//b.json", "a/../b.json", "a/.json", "a/b/",
                            "a.json.txt", "a b.json", "C:\\a.json", "a/./b.json"})
        EXPECT_FALSE(engine::SceneIncludes::validName(bad)) << bad;
}

} // namespace
