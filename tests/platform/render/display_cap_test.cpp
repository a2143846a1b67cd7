// How fast a window may draw: a real screen's vsync, else a cap, so that an offscreen or virtual
// display never draws as fast as every core allows.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/render/Display.h"
#include "support/LoadedLibraries.h"

namespace {

struct CapCase {
    const char* name;
    bool vsync;
    int askedCap;
    int cap;
};

class DisplayCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(DisplayCap, AnOffscreenWindowKeepsToItsCapOrSixtyWithoutVsync) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::DisplayOptions options;
    options.width = 64;
    options.height = 64;
    options.vsync = GetParam().vsync;
    options.frameCap = GetParam().askedCap;
    auto display = engine::Display::open(options, nullptr);
    if (!display) GTEST_SKIP() << "no offscreen GL ES 3.0 context can be made here";
    testsupport::keepLoadedLibraries();
    EXPECT_EQ(display->frameCap(), GetParam().cap);
    display->setFrameCap(0);
    EXPECT_EQ(display->frameCap(), GetParam().vsync ? 60 : 0) << "back to what the display's vsync gives";
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayCap,
                         ::testing::Values(CapCase{"VsyncAskedOffscreen", true, 0, 60},
                                           CapCase{"ThirtyAsked", true, 30, 30},
                                           CapCase{"NoVsyncForPictures", false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
