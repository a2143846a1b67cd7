// Broken scene and script files, as a careless or hostile level designer might write them: each
// one is refused with an exit code and an error that says what is wrong and where, and none of
// them brings the game down (a damaged file of baked navigation meshes beside a scene is refused
// with a warning, and the mesh is built). The small files live in tests/app/broken/; the large ones are made
// here.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Runner.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/navigation/BakedNavMeshes.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/SceneLoader.h"
#include "platform/settings/Settings.h"
#include "support/OffscreenDisplay.h"
#include "support/TempFolder.h"

namespace {

// Objects inside one another, `depth` levels, one level a line (the top-level list on line 1).
std::string nestedChildren(int depth) {
    std::string text = "{\"objects\": [\n";
    for (int i = 0; i < depth; ++i)
        text += "{\"name\": \"N\", \"children\": [\n";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text + "]}";
}

// A floor with a creature on it, and the baked meshes of its geometry with `damage` done to them
// (the file's checksums made right again when `rechecked`, so that only the tile's check can tell).
const char* kCreatureLevel = R"({"objects": [
    {"name": "Floor", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Creature", "components": [{"type": "NavMeshAgent"}]}]})";

std::string bakedCreatureLevel(const std::function<void(std::string&)>& damage, bool rechecked) {
    engine::Log log;
    engine::Settings settings{log};
    engine::Context context{log, settings};
    engine::LoadIssues issues;
    auto scene = engine::SceneLoader::loadText(context, kCreatureLevel, "level", issues);
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    auto* nav = engine::NavigationSystem::of(*scene);
    nav->gatherGeometry(vertices, indices);
    std::string error;
    engine::BakedNavMesh mesh{engine::NavMesh::contentKey(vertices, indices, nav->settings()),
                              engine::NavMesh::buildTile(vertices, indices, nav->settings(), error)};
    if (!rechecked) {
        std::string file = engine::BakedNavMeshes::write({mesh});
        damage(file);
        return file;
    }
    std::string tile(mesh.tile.begin(), mesh.tile.end());
    damage(tile);
    mesh.tile.assign(tile.begin(), tile.end());
    return engine::BakedNavMeshes::write({mesh});
}

// The first polygon's first corner, made one past the tile's vertices.
void cornerPastTheVertices(std::string& tile) {
    dtMeshHeader header;
    std::memcpy(&header, tile.data(), sizeof header);
    const std::size_t polys = (sizeof header + 3) / 4 * 4 + (12 * header.vertCount + 3) / 4 * 4;
    const auto corner = static_cast<std::uint16_t>(header.vertCount);
    std::memcpy(tile.data() + polys + offsetof(dtPoly, verts), &corner, sizeof corner);
}

struct BrokenFile {
    std::string file; // under tests/app/broken/, or the name of a file made by `make`
    bool isScript = false;
    int exitCode = 1;
    std::vector<std::string> words; // the error must hold each of them
    std::function<std::string()> make = nullptr;
    // The baked navigation meshes written beside the scene ("level.navmesh" beside "level.json").
    std::function<std::string()> baked = nullptr;
};

std::ostream& operator<<(std::ostream& os, const BrokenFile& b) {
    return os << b.file;
}

class TempFolder : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text) { return dir_.write(name, text); }
    testsupport::TempFolder dir_;
};

class BrokenFiles : public TempFolder, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFiles, AreRefusedWithAnErrorThatSaysWhy) {
    const BrokenFile& b = GetParam();
    std::string path = b.make ? write(b.file, b.make()) : "tests/app/broken/" + b.file;
    if (b.baked) write(b.file.substr(0, b.file.rfind('.')) + ".navmesh", b.baked());
    app::RunOptions o;
    o.headless = true;
    o.frames = 3;
    o.prefsPath = (dir_ / "prefs.json").string();
    if (b.isScript) {
        o.scene = write("scene.json", R"({"objects": [{"name": "Lamp"}]})");
        o.scriptPath = path;
    } else {
        o.scene = path;
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = app::run(o);
    std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, b.exitCode) << err;
    for (auto& w : b.words)
        EXPECT_NE(err.find(w), std::string::npos) << "\"" << w << "\" not in: " << err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenFiles,
    ::testing::Values(
        BrokenFile{
            "number-too-large.json", false, 1, {"number-too-large.json: line 1", "too large", "1e310"}},
        BrokenFile{"number-too-large-in-field.json", false, 1, {"in-field.json: line 4", "too large"}},
        BrokenFile{
            "script-number-too-large.json", true, 1, {"script-number-too-large.json: line 3", "too large"}},
        BrokenFile{
            "prefab-contains-itself.json", false, 1, {"/Top/Inner", "prefab \"A\" contains itself (A -> A)"}},
        BrokenFile{"prefab-cycle.json", false, 1, {"prefab \"A\" contains itself (A -> B -> A)"}},
        BrokenFile{"prefab-chain-cycle.json", false, 1, {"(A -> B -> A)"}},
        BrokenFile{"prefab-fan-out.json", false, 1, {"more than 100000 objects"}},
        BrokenFile{"children-14400-deep.json",
                   false,
                   1,
                   {"children-14400-deep.json: line 501: the JSON nests more than 1000 deep"},
                   [] { return nestedChildren(14400); }},
        BrokenFile{"children-300-deep.json",
                   false,
                   1,
                   {"/N: objects nest more than 200 deep"},
                   [] { return nestedChildren(300); }},
        BrokenFile{
            "duplicate-key.json", false, 1, {"duplicate-key.json", "\"active\" appears twice in /objects/0"}},
        BrokenFile{
            "name-is-a-number.json", false, 1, {"/Level/?.name: expected a string, got a whole number"}},
        BrokenFile{"script-load-missing-scene.json",
                   true,
                   1,
                   {"script-load-missing-scene.json: action 1: (load): there is no scene \"Nowhere\""}},
        BrokenFile{"script-load-a-path.json",
                   true,
                   1,
                   {"action 0: (load)", "takes a scene name", "../../etc/passwd"}},
        BrokenFile{"script-call-wrong-argument.json",
                   true,
                   1,
                   {"Animator.SetTrigger takes an argument of kind string, not a whole number"}},
        BrokenFile{"script-call-argument-not-taken.json", true, 1, {"SceneSwitch.Load takes no argument"}},
        BrokenFile{"script-drag-beyond-the-screen.json",
                   true,
                   1,
                   {"script action 0 (drag)", "needs {\"from\": [x, y]"}},
        BrokenFile{"script-action-past-the-end.json",
                   true,
                   0,
                   {"warning: script action 1 (log) at frame 900 did not run: the run ended after frame 3",
                    "warning: script action 2 (log) at 60 s did not run"}},
        // A hand-edited recording: its stored values are held to what a settings file holds.
        BrokenFile{
            "recording-settings-beyond-32-bits.json",
            true,
            1,
            {"recording-settings-beyond-32-bits.json: action 0: (session)",
             "the stored value \"TotalPassChapter\" is 4294967298, out of the range"},
            [] {
                return R"([{"frame": 1, "session": {"scene": "MainScene", "seed": 1, "screen": [64, 64],
                           "mouseAsTouch": false, "settings": {"TotalPassChapter": 4294967298}}}])";
            }},
        // Baked navigation meshes beside a scene: refused with a line saying why, the mesh built.
        BrokenFile{
            "truncated-bake.json",
            false,
            0,
            {"Navigation: refused the baked navigation mesh", "truncated-bake.navmesh: it is truncated",
             "building it instead"},
            [] { return std::string(kCreatureLevel); },
            [] { return bakedCreatureLevel([](std::string& f) { f.resize(f.size() * 2 / 3); }, false); }},
        BrokenFile{
            "flipped-bake.json",
            false,
            0,
            {"flipped-bake.navmesh: the mesh fails its checksum (the file is damaged); building it instead"},
            [] { return std::string(kCreatureLevel); },
            [] { return bakedCreatureLevel([](std::string& f) { f[f.size() - 40] ^= 0x5a; }, false); }},
        BrokenFile{
            "corner-bake.json",
            false,
            0,
            {"corner-bake.navmesh: the mesh is not a tile the game can use: polygon 0 has a corner past "
             "the tile's vertices"},
            [] { return std::string(kCreatureLevel); },
            [] { return bakedCreatureLevel(cornerPastTheVertices, true); }},
        BrokenFile{".", false, 1, {"tests/app/broken/.: cannot open the scene file: it is a folder"}},
        BrokenFile{".", true, 1, {"cannot open the script tests/app/broken/.", "it is a folder"}}),
    // "3_prefab_cycle_json": the case's place in the table and its file.
    [](const ::testing::TestParamInfo<BrokenFile>& info) {
        std::string name = std::to_string(info.index) + "_" + info.param.file;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// What may stand at the stored-settings path: the run starts on defaults at once with one line
// saying why, and leaves the entry as it found it (a pipe is not waited on, a link to /dev/zero
// not read to the end, a file past the bounds moved aside whole).
struct BrokenSettingsFile {
    const char* name;
    std::function<bool(const std::string& path)> make; // false: it cannot be made here
    std::string words;
    bool setAside = false;
};

std::ostream& operator<<(std::ostream& os, const BrokenSettingsFile& b) {
    return os << b.name;
}

class BrokenSettings : public TempFolder, public ::testing::WithParamInterface<BrokenSettingsFile> {};

TEST_P(BrokenSettings, StartTheGameOnDefaultsWithALineSayingWhy) {
    const std::string prefs = (dir_ / "settings.json").string();
    if (!GetParam().make(prefs)) GTEST_SKIP() << "cannot make one here";
    struct stat before {};
    ASSERT_EQ(::lstat(prefs.c_str(), &before), 0);
    app::RunOptions o;
    o.headless = true;
    o.frames = 3;
    o.scene = write("scene.json", R"({"objects": [{"name": "Lamp"}]})");
    o.prefsPath = prefs;
    o.dumpStatePath = (dir_ / "dump.json").string();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = app::run(o);
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << err;
    EXPECT_NE(err.find("Stored settings " + prefs + " " + GetParam().words), std::string::npos) << err;
    std::ifstream dump(o.dumpStatePath);
    const nlohmann::json settings = nlohmann::json::parse(dump).at("settings");
    EXPECT_TRUE(settings.is_object() && settings.empty()) << "it plays on defaults: " << settings;
    const std::string kept = GetParam().setAside ? prefs + ".damaged" : prefs;
    struct stat after {};
    ASSERT_EQ(::lstat(kept.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
    return true;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenSettings,
    ::testing::Values(
        BrokenSettingsFile{"Fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
                           "is a pipe (FIFO), not a file; playing from defaults and leaving it untouched"},
        BrokenSettingsFile{"LinkToDevZero",
                           [](const std::string& p) {
                               return std::filesystem::exists("/dev/zero") &&
                                      ::symlink("/dev/zero", p.c_str()) == 0;
                           },
                           "is a character device, not a file; playing from defaults"},
        BrokenSettingsFile{"TooManyKeys",
                           [](const std::string& p) {
                               std::string text = R"({"version": 1, "ints": {)";
                               for (int i = 0; i <= 10000; ++i)
                                   text += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": 1";
                               return writeText(p, text + "}}");
                           },
                           "are damaged (it holds more than the 10000 keys a settings file may hold)", true},
        BrokenSettingsFile{
            "TooLarge",
            [](const std::string& p) {
                return writeText(p, R"({"version": 1})" + std::string(3 << 20, ' '));
            },
            "are damaged (it is 3145742 bytes, more than the 1048576 a settings file may hold)", true}),
    [](const ::testing::TestParamInfo<BrokenSettingsFile>& info) { return std::string(info.param.name); });

// Broken font files given to the game (--font): each is refused with a warning that says why, and
// the run goes on drawing its text in the game's own font. Drawn offscreen, since only drawing
// reads a font.
struct BrokenFont {
    std::string file; // made in the test's folder by `make`, or not at all when make is null
    std::string why;
    std::function<std::string()> make = nullptr;
};

std::ostream& operator<<(std::ostream& os, const BrokenFont& b) {
    return os << b.file;
}

std::string gameFontBytes() {
    std::string bytes;
    EXPECT_EQ(engine::JsonText::readFile("assets/fonts/DejaVuSans.ttf", bytes), std::nullopt);
    return bytes;
}

// A font's first 12 bytes and 7 table records whose tables lie far past the file's 124 bytes.
std::string badTableOffsets() {
    std::string b = {0, 1, 0, 0, 0, 7, 0, 0x40, 0, 3, 0, 0x20};
    for (const char* name : {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp"}) {
        b += name;
        b += std::string{0x12, 0x34, 0x56, 0x78, 0x7F, static_cast<char>(0xFF), 0, 0, 0, 0, 0x10, 0};
    }
    return b;
}

class BrokenFonts : public TempFolder, public ::testing::WithParamInterface<BrokenFont> {};

TEST_P(BrokenFonts, AreRefusedAndTheGameDrawsInItsOwnFont) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!testsupport::openOffscreenDisplay(64, 64))
        GTEST_SKIP() << "no offscreen GL ES 3.0 context can be made here";
    const BrokenFont& b = GetParam();
    app::RunOptions o;
    o.headless = true;
    o.frames = 2;
    o.size = glm::ivec2(320, 180);
    o.prefsPath = (dir_ / "prefs.json").string();
    o.scene = write("scene.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"},
        {"type": "RectTransform"}], "children": [{"name": "Label", "components": [{"type": "RectTransform",
        "sizeDelta": [600, 200]}, {"type": "Text", "text": "Grip the handle"}]}]}]})");
    o.fontPath = b.file == "." ? "." : (dir_ / b.file).string();
    if (b.make) write(b.file, b.make());
    o.screenshotPath = (dir_ / "shot.png").string();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = app::run(o);
    std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(code, 0) << err;
    const std::string warning = "cannot use the font " + o.fontPath + ": " + b.why;
    EXPECT_NE(err.find(warning), std::string::npos) << "\"" << warning << "\" not in: " << err;
    EXPECT_NE(err.find("the text is drawn in the game's own font"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::exists(o.screenshotPath));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenFonts,
    ::testing::Values(
        BrokenFont{"missing.ttf", "no such file"}, BrokenFont{".", "it is a folder"},
        BrokenFont{"empty.ttf", "the file is empty", [] { return std::string(); }},
        BrokenFont{"words.ttf", "it is not a TrueType or OpenType font",
                   [] { return std::string("a font, honest"); }},
        BrokenFont{"truncated.ttf",
                   "table 'GPOS' runs past the end of the file (the file is truncated or damaged)",
                   [] { return gameFontBytes().substr(0, 4000); }},
        BrokenFont{"directory-cut.ttf", "the file ends inside its table directory",
                   [] { return gameFontBytes().substr(0, 40); }},
        BrokenFont{"flipped-bytes.ttf", "table 'glyf' fails its checksum (the file is damaged)",
                   [] {
                       std::string b = gameFontBytes();
                       for (std::size_t i = b.size() / 2; i < b.size() / 2 + 64; ++i)
                           b[i] = static_cast<char>(~b[i]);
                       return b;
                   }},
        BrokenFont{"bad-table-offsets.ttf", "table 'cmap' runs past the end of the file", badTableOffsets}),
    [](const ::testing::TestParamInfo<BrokenFont>& info) {
        std::string name = std::to_string(info.index) + "_" + info.param.file;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

} // namespace
