// Broken scene and script files, as a careless or hostile level designer might write them: each
// one is refused with an exit code and an error that says what is wrong and where, and none of
// them brings the game down. The small files live in tests/app/broken/; the large ones are made
// here.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "app/Runner.h"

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

struct BrokenFile {
    std::string file; // under tests/app/broken/, or the name of a file made by `make`
    bool isScript = false;
    int exitCode = 1;
    std::vector<std::string> words; // the error must hold each of them
    std::function<std::string()> make = nullptr;
};

std::ostream& operator<<(std::ostream& os, const BrokenFile& b) {
    return os << b.file;
}

class BrokenFiles : public ::testing::TestWithParam<BrokenFile> {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("gripline-broken-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) {
        auto p = (dir_ / name).string();
        std::ofstream(p) << text;
        return p;
    }
    std::filesystem::path dir_;
    static inline int counter_ = 0;
};

TEST_P(BrokenFiles, AreRefusedWithAnErrorThatSaysWhy) {
    const BrokenFile& b = GetParam();
    std::string path = b.make ? write(b.file, b.make()) : "tests/app/broken/" + b.file;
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
        BrokenFile{".", false, 1, {"tests/app/broken/.: cannot open the scene file: it is a folder"}},
        BrokenFile{".", true, 1, {"cannot open the script tests/app/broken/.", "it is a folder"}}),
    // "3_prefab_cycle_json": the case's place in the table and its file.
    [](const ::testing::TestParamInfo<BrokenFile>& info) {
        std::string name = std::to_string(info.index) + "_" + info.param.file;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

} // namespace
