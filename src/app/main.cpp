#include "app/Runner.h"

int main(int argc, char** argv) {
    return app::runMain(argc, argv);
}
