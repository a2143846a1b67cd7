#pragma once

#include <SDL.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/render/Overlay.h"
#include "platform/scene/SceneSystem.h"

namespace engine {

class Component;
class Object;

// The debug inspector: F1 in the window shows the object tree with active flags, and each
// component's registered fields; bool fields (the game's request flags) can be flipped, and the
// game serves them at its next frame. Drawn last, above every other overlay; nothing at all
// without a display.
class Inspector : public SceneSystem, public Overlay {
public:
    explicit Inspector(Scene& scene) : SceneSystem(scene) {}
    ~Inspector() override;

    void onSceneLoaded() override;
    int overlayOrder() const override { return std::numeric_limits<int>::max(); }
    void drawOverlay(Draw2D& draw) override;

    // Shared by every scene, so the inspector stays open across scene loads.
    static bool visible();
    static void setVisible(bool on);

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
    bool handleEvent(const SDL_Event& e);

    int filterId_ = 0;
    unsigned filterGeneration_ = 0;
};

} // namespace engine
