#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// What the gripline program was asked to do.
struct RunOptions {
    // Empty: the scene a replayed session began in, else "MainScene".
    std::string scene;
    bool headless = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    // Unset: a replayed session's seed, else 1.
    std::optional<unsigned long long> seed;
    std::string prefsPath;
    std::vector<std::pair<std::string, int>> setPrefs;
    std::string scriptPath;
    std::string dumpStatePath;
    std::string screenshotPath;
    std::string audioOutPath;
    std::string recordPath;
    // A font to draw the text in instead of the game's own.
    std::string fontPath;
    // The screen's size in pixels, the same headless and in a window (1920 x 1080 unless given).
    std::optional<glm::ivec2> size;
    // The screen's unsafe edges in pixels (a phone's cut-out, system bars), in place of what the
    // window's system reports: left, top, right, bottom.
    std::optional<glm::ivec4> insets;
    // A game controller that lives in SDL only, which the script's pad actions drive (a window's
    // run; a test of the real controller path without a device).
    bool virtualPad = false;
    bool help = false;
};

struct ParseResult {
    RunOptions options;
    // One line naming the argument that is wrong; empty when all is well.
    std::string error;
};

ParseResult parseCommandLine(const std::vector<std::string>& args);

// The screens a run may draw: each side from 16 to 8192 pixels, at most 7680 x 4320 pixels in all.
// The largest real screens are well inside; past them one frame's buffers take gigabytes.
inline constexpr long long kMinScreenSide = 16, kMaxScreenSide = 8192, kMaxScreenPixels = 7680LL * 4320;
// Empty when w x h is within those bounds, else the bounds in words.
std::string screenSizeProblem(long long w, long long h);
// The same for a script's [width, height].
std::string screenSizeProblem(const nlohmann::json& size);
// The screen's insets, left, top, right and bottom: whole pixels from 0 to 4096 each.
inline constexpr int kMaxInset = 4096;
// Empty when a script's [left, top, right, bottom] holds such insets, else what is wrong.
std::string insetsProblem(const nlohmann::json& insets);
// What --help prints: the arguments, the scenes there are to open and the desktop controls.
std::string usageText();

} // namespace app
