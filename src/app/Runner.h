#pragma once

namespace app {
// Entry of the gripline program: parses the command line and runs the game in a window or headless.
int runMain(int argc, char** argv);
} // namespace app
