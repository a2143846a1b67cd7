#pragma once

#include <vector>

namespace engine {

class Overlay;
class Scene;

// The scene's screen-space overlays. The renderer draws them after every camera, lowest order
// first; overlays of equal order keep the order they were added in. Works headless too (nothing is
// drawn then), so the UI can register itself the same way in tests.
class Overlays {
public:
    static void add(Scene& scene, Overlay* overlay);
    static void remove(Scene& scene, Overlay* overlay);
    static std::vector<Overlay*> inDrawOrder(Scene& scene);
};

} // namespace engine
