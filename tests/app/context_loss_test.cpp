// A phone may take the GL context away while the game is in the background: the play level, paused
// with its panel up, is drawn the same after its context was dropped and made again (meshes,
// surface textures, the sun's shadow map, the font atlas of the panel's labels, the UI's pictures).

#include <filesystem>
#include <fstream>

#include "platform/render/Texture.h"
#include "support/LevelRun.h"
#include "support/OffscreenDisplay.h"

namespace {

class ContextLoss : public testsupport::LevelRun {};

TEST_F(ContextLoss, ThePausedPlayLevelIsTheSamePictureAfterItsContextIsMadeAgain) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!testsupport::openOffscreenDisplay(64, 64))
        GTEST_SKIP() << "no offscreen GL ES 3.0 context can be made here";
    const auto before = dir_ / "before.png", after = dir_ / "after.png";
    // Paused, nothing moves: the frames before and after the loss show the same state.
    std::ofstream(dir_ / "script.json") << nlohmann::json{
        {{"frame", 20}, {"press", "/Canvas/Pause/PauseButton"}},
        {{"frame", 50}, {"screenshot", before.string()}},
        {{"frame", 51}, {"context", "lost"}},
        {{"frame", 53}, {"screenshot", after.string()}},
        {{"frame", 53}, {"dump", (dir_ / "state.json").string()}},
    }.dump();
    app::RunOptions o;
    o.headless = true;
    o.scene = "MC_maps";
    o.frames = 53;
    o.size = glm::ivec2(320, 180);
    o.prefsPath = (dir_ / "prefs.json").string();
    o.setPrefs = {{"chapter", 0}};
    o.scriptPath = (dir_ / "script.json").string();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::run(o), 0);
    const std::string errors = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(errors.find("error"), std::string::npos) << errors;
    std::ifstream dumped(dir_ / "state.json");
    state_ = nlohmann::json::parse(dumped);
    std::string error;
    auto a = engine::Texture::loadPng(before.string(), &error);
    ASSERT_TRUE(a) << error;
    auto b = engine::Texture::loadPng(after.string(), &error);
    ASSERT_TRUE(b) << error;
    ASSERT_EQ(a->width, b->width);
    ASSERT_EQ(a->height, b->height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a->rgba.size(); i += 4)
        if (!std::equal(a->rgba.begin() + std::ptrdiff_t(i), a->rgba.begin() + std::ptrdiff_t(i + 4),
                        b->rgba.begin() + std::ptrdiff_t(i)))
            ++differing;
    EXPECT_EQ(differing, 0u) << "pixels that differ after the context was made again";
    EXPECT_FLOAT_EQ(fields("/Canvas/Pause/Panel", "CanvasGroup")["alpha"].get<float>(), 1.0f);
}

} // namespace
