#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
class Settings;
} // namespace engine

namespace app {

// The scene as JSON: its name, frame and time, the stored settings, and every object with its
// path, active flag, world position and Euler rotation, its position, Euler rotation and scale under
// its parent (as a scene file writes them), and each component's enabled flag and registered fields.
nlohmann::json dumpState(engine::Scene& scene, const engine::Settings& settings);

} // namespace app
