#include "app/Runner.h"

#include <cstdio>

namespace app {
int runMain(int, char**) {
    std::fprintf(stderr, "gripline: the runner is being built\n");
    return 1;
}
} // namespace app
