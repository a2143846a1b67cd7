#pragma once

#include <memory>
#include <string>

#include "platform/core/AssetFiles.h"

namespace engine {

// The assets as SDL's file reading finds them. On a phone, SDL_RWFromFile opens a relative name
// inside the app's package (the APK's assets/ folder), so `prefix` is empty there; elsewhere it
// reads files under `prefix`. Opens SDL2 on the first read. Cannot list a folder.
std::unique_ptr<AssetSource> sdlAssets(std::string prefix);

} // namespace engine
