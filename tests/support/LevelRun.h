#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "app/Runner.h"

namespace testsupport {

// Plays the shipped play level headless, the way a player would: a chapter, a script of inputs
// and a fresh settings file in a folder of the test's own; then reads the state dumped at the end.
class LevelRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // One folder per process too: the same test may run in another checkout at the same time.
        dir_ =
            std::filesystem::temp_directory_path() / ("gripline-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Plays `seconds` of the chapter with the script's inputs; returns the game's log.
    std::string play(int chapter, double seconds, const nlohmann::json& script,
                     std::map<std::string, int> prefs = {}) {
        app::RunOptions o;
        o.seconds = seconds;
        return run(o, chapter, script, std::move(prefs));
    }
    // The same for a whole number of frames, as a route counts them.
    std::string playFrames(int chapter, long frames, const nlohmann::json& script,
                           std::map<std::string, int> prefs = {}) {
        app::RunOptions o;
        o.frames = frames;
        return run(o, chapter, script, std::move(prefs));
    }
    const nlohmann::json& object(const std::string& path) const {
        for (auto& o : state_["objects"])
            if (o["path"] == path) return o;
        throw std::runtime_error("no " + path + " in the dump");
    }
    const nlohmann::json& fields(const std::string& path, const std::string& type) const {
        for (auto& c : object(path)["components"])
            if (c["type"] == type) return c["fields"];
        throw std::runtime_error("no " + type + " on " + path);
    }
    float height(const std::string& path) const { return object(path)["position"][1].get<float>(); }

    std::filesystem::path dir_;
    nlohmann::json state_;

private:
    std::string run(app::RunOptions& o, int chapter, const nlohmann::json& script,
                    std::map<std::string, int> prefs) {
        std::filesystem::remove(dir_ / "prefs.json");
        std::ofstream(dir_ / "script.json") << script.dump();
        o.headless = true;
        o.scene = "MC_maps";
        o.prefsPath = (dir_ / "prefs.json").string();
        o.dumpStatePath = (dir_ / "state.json").string();
        o.scriptPath = (dir_ / "script.json").string();
        prefs["chapter"] = chapter;
        for (auto& [key, value] : prefs)
            o.setPrefs.emplace_back(key, value);
        testing::internal::CaptureStdout();
        EXPECT_EQ(app::run(o), 0);
        std::string out = testing::internal::GetCapturedStdout();
        std::ifstream in(dir_ / "state.json");
        state_ = nlohmann::json::parse(in);
        return out;
    }
};

} // namespace testsupport
