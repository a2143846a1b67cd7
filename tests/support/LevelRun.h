#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "app/Runner.h"
#include "support/Route.h"
#include "support/TempFolder.h"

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
        name_ = name;
    }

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
    // The end of every chapter's bot: plays the chapter along a route that ends with the completion
    // panel shown, and takes the state there (state_, for the bot's own checks). Then the player
    // presses the panel's Continue, and this checks what the game flow does with it: the stored
    // "chapter" and "TotalPassChapter" advance to the next chapter (after the last one, "chapter"
    // stays there) and the play level starts again with that chapter (afterContinue_).
    std::string finishChapter(int chapter, const Route& route, std::map<std::string, int> prefs = {}) {
        return finishChapter(chapter, route.script(), route.frame(), std::move(prefs));
    }
    // The same for a script of inputs written out that ends after `frames` frames.
    std::string finishChapter(int chapter, const nlohmann::json& script, long frames,
                              std::map<std::string, int> prefs = {}) {
        const auto completed = dir_ / "completed.json";
        nlohmann::json inputs = script;
        inputs.push_back({{"frame", frames + 1}, {"dump", completed.string()}});
        inputs.push_back({{"frame", frames + 1}, {"press", "/Canvas/LevelComplete/Continue"}});
        app::RunOptions o;
        o.frames = frames + kFramesAfterContinue;
        // Every chapter bot's session is recorded here with the state it ended in (by CI's first
        // test run, or by scripts/test-arm64), and replayed on the other processor's build, which
        // must end in the same state.
        const char* sessions = std::getenv("GRIP_BOT_SESSIONS");
        if (sessions) o.recordPath = (std::filesystem::path(sessions) / (name_ + ".session.json")).string();
        const int reached = prefs.count("TotalPassChapter") ? prefs["TotalPassChapter"] : 0;
        std::string log = run(o, chapter, inputs, std::move(prefs));
        if (sessions)
            std::filesystem::copy_file(dir_ / "state.json",
                                       std::filesystem::path(sessions) / (name_ + ".state.json"),
                                       std::filesystem::copy_options::overwrite_existing);
        afterContinue_ = std::move(state_);
        std::ifstream in(completed);
        state_ = nlohmann::json::parse(in);

        EXPECT_FLOAT_EQ(fields("/Canvas/LevelComplete", "CanvasGroup")["alpha"].get<float>(), 1.0f)
            << "the route ends with the completion panel shown";
        EXPECT_EQ(state_["settings"].value("chapter", -1), chapter) << "nothing advanced before Continue";
        // The story chapters go on to the next one; the events end at the last chapter.
        const int next = chapter < 4 ? chapter + 1 : std::min(chapter + 1, kLastChapter);
        const auto& stored = afterContinue_["settings"];
        EXPECT_EQ(stored.value("chapter", -1), next) << "Continue after chapter " << chapter;
        EXPECT_EQ(stored.value("TotalPassChapter", -1), std::max(reached, next))
            << "Continue after chapter " << chapter;
        EXPECT_EQ(afterContinue_["scene"], "MC_maps");
        EXPECT_EQ(fieldsIn(afterContinue_, "/GameManager", "GameManager")["index"], next)
            << "the play level starts again with the next chapter";
        return log;
    }

    static constexpr int kLastChapter = 6;
    // Enough for Continue's press to pulse, act and start the play level again.
    static constexpr long kFramesAfterContinue = 60;
    static long framesIn(double seconds) { return static_cast<long>(std::ceil(seconds * 60 - 1e-9)); }

    const nlohmann::json& object(const std::string& path) const { return objectIn(state_, path); }
    const nlohmann::json& fields(const std::string& path, const std::string& type) const {
        return fieldsIn(state_, path, type);
    }
    static const nlohmann::json& objectIn(const nlohmann::json& state, const std::string& path) {
        for (auto& o : state["objects"])
            if (o["path"] == path) return o;
        throw std::runtime_error("no " + path + " in the dump");
    }
    static const nlohmann::json& fieldsIn(const nlohmann::json& state, const std::string& path,
                                          const std::string& type) {
        for (auto& c : objectIn(state, path)["components"])
            if (c["type"] == type) return c["fields"];
        throw std::runtime_error("no " + type + " on " + path);
    }
    float height(const std::string& path) const { return object(path)["position"][1].get<float>(); }

    testsupport::TempFolder dir_;
    // The test's own name, as a file name.
    std::string name_;
    nlohmann::json state_;
    // The state at the end of a finishChapter run, after Continue.
    nlohmann::json afterContinue_;
    // What the run wrote to standard error (its warnings and errors).
    std::string errors_;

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
        testing::internal::CaptureStderr();
        EXPECT_EQ(app::run(o), 0);
        errors_ = testing::internal::GetCapturedStderr();
        std::string out = testing::internal::GetCapturedStdout();
        std::ifstream in(dir_ / "state.json");
        state_ = nlohmann::json::parse(in);
        return out;
    }
};

// A level run whose bot plays at each pace: a bot's, and a new player's who reads first and takes
// a second before each look and each press. Instantiate it with bothPaces() and PaceName.
template <class Run>
class AtPace : public Run, public ::testing::WithParamInterface<Pace> {};

inline auto bothPaces() {
    return ::testing::Values(Pace::Brisk, Pace::Hesitant);
}

struct PaceName {
    std::string operator()(const ::testing::TestParamInfo<Pace>& info) const { return paceName(info.param); }
};

} // namespace testsupport
