/*
 * Opens a test's display and, on success, pins the loaded libraries.
 */
#include "support/OffscreenDisplay.h"

#include <cstdlib>

#include "support/LoadedLibraries.h"

namespace testsupport {

std::unique_ptr<engine::Display> openOffscreenDisplay(int width, int height, std::string* error) {
    // The final 0 leaves a driver already set in the environment alone.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::DisplayOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    auto display = engine::Display::open(options, error);
    // Pinning reaches only libraries already loaded, so it follows the open.
    if (display) keepLoadedLibraries();
    return display;
}

} // namespace testsupport
