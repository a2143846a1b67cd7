// The menu scene as a player meets it, run headless from a script: choosing a chapter, playing
// it, finishing it and coming back with the progress shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Runner.h"

namespace {

class MenuFlow : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() / (std::string("gripline-menu-") + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs the menu with stored progress 2 (the intro already seen) for the given frames of the
    // script and returns the state at the end.
    nlohmann::json run(const std::string& name, long frames, const std::string& script) {
        std::ofstream(dir_ / (name + ".json")) << script;
        app::RunOptions o;
        o.headless = true;
        o.scene = "MainScene";
        o.frames = frames;
        o.prefsPath = (dir_ / (name + "-prefs.json")).string();
        o.dumpStatePath = (dir_ / (name + "-state.json")).string();
        o.scriptPath = (dir_ / (name + ".json")).string();
        o.setPrefs = {{"TotalPassChapter", 2}, {"introSeen", 1}};
        testing::internal::CaptureStderr();
        EXPECT_EQ(app::run(o), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        std::ifstream in(o.dumpStatePath);
        return nlohmann::json::parse(in);
    }
    static const nlohmann::json& find(const nlohmann::json& d, const std::string& path) {
        for (auto& o : d["objects"])
            if (o["path"] == path) return o;
        throw std::runtime_error("no " + path + " in the dump");
    }
    std::filesystem::path dir_;
};

// Chapters screen, the item labelled 3, then Play (each press pulses before it acts).
const char* kChooseAndPlay = R"(
  {"frame": 5, "press": "/Canvas/Chapters"},
  {"frame": 60, "press": "/Canvas/ChapterScreen/Item2"},
  {"frame": 90, "press": "/Canvas/ChapterScreen/Play"})";

TEST_F(MenuFlow, TheThirdChapterItemThenPlayStartsChapterTwo) {
    auto d = run("choose", 150, std::string("[") + kChooseAndPlay + "]");
    EXPECT_EQ(d["scene"], "MC_maps");
    EXPECT_EQ(d["settings"]["chapter"], 2);
    EXPECT_EQ(find(d, "/GameManager")["components"][0]["fields"]["index"], 2);
}

TEST_F(MenuFlow, FinishingChapterTwoAndGoingBackOpensTheItemLabelledFour) {
    auto d = run("finish", 300, std::string("[") + kChooseAndPlay + R"(,
      {"frame": 150, "call": "/GameManager", "type": "GameManager", "method": "ShowLevelComplete"},
      {"frame": 190, "press": "/Canvas/LevelComplete/Continue"},
      {"frame": 230, "call": "/GameManager", "type": "GameManager", "method": "MainMenu"}])");
    EXPECT_EQ(d["scene"], "MainScene");
    EXPECT_EQ(d["settings"]["TotalPassChapter"], 3);
    EXPECT_EQ(d["settings"]["chapter"], 3);
    EXPECT_EQ(find(d, "/Canvas/ChapterScreen/Item3/lock")["activeSelf"], false);
    EXPECT_EQ(find(d, "/Canvas/ChapterScreen/Item3/txtChapterNo")["components"][1]["fields"]["text"], "4");
}

} // namespace
