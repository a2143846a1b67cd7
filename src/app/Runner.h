#pragma once

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {

// The gripline program: opens a scene in a window (or headless), plays a script of inputs and
// calls if given, and writes a state dump or a screenshot at the end.
// Exit codes: 0 success, 1 a scene or script error, 2 bad arguments.
int runMain(int argc, char** argv);
int run(const RunOptions& options);

} // namespace app
