#pragma once

namespace testsupport {

// The GL driver keeps caches in its own globals and is unloaded when a display closes; the leak
// checker of the sanitizer build then sees those blocks as lost. Call this once a display is open:
// every library loaded so far stays in memory for the rest of the run, so those blocks stay
// reachable and only leaks of our own are reported.
void keepLoadedLibraries();

} // namespace testsupport
