#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/render/Overlay.h"
#include "platform/scene/SceneSystem.h"

namespace engine {

class Component;
class Object;

// The debug inspector: F1 in the game's input (the keyboard, or a key in a script) opens and closes
// it, and its panel is clicked through the same input (a script's mouse reaches it as the real one). It shows
// the object tree with active flags, and each component's registered fields; bool fields (the game's request
// flags) can be flipped, and the game serves them at its next frame. Drawn last, above every other overlay;
// whether it is open belongs to the display (see Display::inspectorOpen), and without a display there is
// nothing at all.
class Inspector : public SceneSystem, public Overlay {
public:
    explicit Inspector(Scene& scene) : SceneSystem(scene) {}

    void onSceneLoaded() override;
    void frameBegin(double dt) override;
    int overlayOrder() const override { return std::numeric_limits<int>::max(); }
    void drawOverlay(Draw2D& draw) override;

    // A component's registered fields as the inspector lists them; flag points at the field for
    // bool fields (editable) and is null for the others (shown as their scene-file JSON).
    struct FieldRow {
        std::string name;
        std::string value;
        bool* flag = nullptr;
    };
    static std::vector<FieldRow> fieldRows(Component& component);

private:
    void drawObject(Object& object);

    // The input frame whose keys were last read, so a frame of input toggles at most once.
    std::uint64_t inputFrame_ = 0;
    double frameLength_ = 0.0;
};

} // namespace engine
