#include "app/Runner.h"

#ifdef __ANDROID__
#include "platform/sdl/SdlAssets.h"
#endif

int main(int argc, char** argv) {
#ifdef __ANDROID__
    // A phone's assets are inside the app's package, where SDL's file reading finds them.
    engine::AssetFiles::use(engine::sdlAssets(""));
#endif
    return app::runMain(argc, argv);
}
