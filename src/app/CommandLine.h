#pragma once

#include <glm/vec2.hpp>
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
    // The screen's size in pixels, the same headless and in a window (1920 x 1080 unless given).
    std::optional<glm::ivec2> size;
    bool help = false;
};

struct ParseResult {
    RunOptions options;
    // One line naming the argument that is wrong; empty when all is well.
    std::string error;
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
// What --help prints: the arguments, the scenes there are to open and the desktop controls.
std::string usageText();

} // namespace app
