#pragma once

#include <memory>
#include <string>

#include "platform/render/Display.h"

namespace testsupport {

// A display to draw a test's pictures on, without vsync: offscreen unless the run chose another
// video driver (so the same test also runs under Xvfb). Once it is open the GL driver stays loaded
// for the rest of the run (keepLoadedLibraries). None, with the reason in `error`, where no GL ES
// 3.0 context can be made.
std::unique_ptr<engine::Display> openOffscreenDisplay(int width, int height, std::string* error = nullptr);

} // namespace testsupport
