#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Input.h"
#include "platform/render/Overlay.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Button;
class Canvas;
class CanvasGroup;
class Component;
class Graphic;
class Object;
class PointerHandler;
class RectTransform;

// The scene's screen UI. At the start of each frame it lays the canvases out for the screen and
// routes the frame's pointer events (touches and mouse alike) to the topmost element hit that takes
// input; clicks fire the buttons' onClick. It draws as an overlay when a display exists; headless it
// draws nothing and behaves the same, so tests and scripts can press buttons by object.
class UiSystem : public SceneSystem, public Overlay {
public:
    // The pointer that press() uses; no finger or mouse has it.
    static constexpr int pressPointerId = -2;

    explicit UiSystem(Scene& scene);
    ~UiSystem() override;

    void onSceneLoaded() override;
    void frameBegin(double dt) override;

    int overlayOrder() const override { return 0; }
    void drawOverlay(Draw2D& draw) override;

    // Brings every canvas and element up to date with the screen and the transforms as they stand,
    // when something has changed since the last layout (see Scene::markLayoutDirty).
    void layout();
    // The player's text size: every label's text is drawn this much larger than authored. A panel
    // that grows with the text (RectTransform::growsWithText) is zoomed by it as far as it has room,
    // everything on it with it, so its lines fit as they did; elsewhere, and beyond a panel's room, a
    // line that does not fit its box shrinks back, no lower than the floor of its size as laid out.
    float textScale() const { return textScale_; }
    void setTextScale(float scale);
    // How many layouts have run: a settled screen costs none. One whose only changes were elements'
    // own values or transforms lays out only what lies under them.
    long layoutCount() const { return layoutCount_; }
    // How many elements the layouts have placed.
    long elementsPlaced() const { return elementsPlaced_; }
    glm::ivec2 screenSize() const;
    // The part of the screen clear of its insets (Input::safeInsets), in pixels, y up. Every root
    // canvas lays its children out in it; a background stretched across it on an axis is still
    // drawn out to the screen's edges there (see drawnRect), so only the game's own content keeps in.
    RectTransform::ScreenRect safeArea() const;

    // Sends one pointer event through the routing; returns the object whose handler took a click.
    Object* routePointer(const PointerEvent& e);
    // Down and up at the centre of the object's rectangle, as a tap there would. Returns the object
    // whose handler took the click (not necessarily this one, if something lies on top), or null.
    Object* press(Object& object);
    // The topmost graphic at a screen point (pixels, y up) that takes pointers, or null.
    Graphic* raycast(glm::vec2 screenPoint);
    // Whether the pointer's latest down went to a control (a button, the joystick, a slider) or to a
    // panel that takes input (anything under a panel group that is interactable and blocks pointers:
    // the message box while it shows, a pause panel): the view must not turn by a finger that is
    // pressing one. Stays so until that pointer's next down.
    bool pointerOnControl(int pointerId) const;

    // The button a pointer holds down and is still over, as it looks pressed; null if none.
    const Button* heldButton(int pointerId) const;

    // Whether every enabled panel group above the object (and on it) is interactable.
    static bool groupsAllowInteraction(const Object& object);

    // Canvases call this when they come and go; the next layout finds them again.
    void canvasesChanged();
    // A panel group's alpha changed. A fade moves nothing: unless a layout is due anyway, the next
    // one only carries the groups' values down to the elements again.
    void groupFaded();

    // Menus walked without a pointer: while a focus panel is up (CanvasGroup::focusScope: the menu
    // scene's canvas, the pause, the settings, a chapter's end), the arrow keys and the pad's
    // D-pad (or left stick) move a focus between the controls a finger could press there now, in
    // the direction pressed; Enter or the pad's A presses the focused one through the same routing
    // as a tap, and left and right move a focused slider by a step. The focus starts on the
    // control marked focusFirst, else the top-left one, and is drawn as a ring until a pointer is
    // used. Touch and mouse work beside it.
    bool navigating() const { return navigating_; }
    // The control the keys would press now; null while not navigating.
    Object* focused() const;

    // An object's pieces of the layout, found in one pass over its components.
    struct LayoutParts {
        RectTransform* rect = nullptr;
        const Canvas* canvas = nullptr;
        const CanvasGroup* group = nullptr;
        const Button* button = nullptr;
        bool graphics = false;
    };

private:
    float textScale_ = 1.0f;
    struct GroupState {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocks = true;
        bool inPanel = false; // some enabled panel group is on it or above it
    };
    struct Element {
        Graphic* graphic;
        RectTransform* rect;
        GroupState groups;
        const Button* button;     // the nearest button on it or above it, for its disabled look
        const CanvasGroup* scope; // the nearest focus panel on it or above it
        int group;                // its nearest enabled panel group in groups_, or -1
    };
    // The enabled panel groups met by the last layout, each after the one it lies in.
    struct GroupEntry {
        const CanvasGroup* group;
        int parent;
    };
    struct Focusable {
        Component* handler;
        RectTransform::ScreenRect rect;
        bool first;
    };
    struct Press {
        Ref<Component> handler;
        glm::vec2 at{0.0f}; // where the pointer is now
    };

    void layoutBelow(Object& object, glm::vec2 parentSize, glm::vec2 parentPivot, GroupState groups,
                     const Button* button, const CanvasGroup* scope, int group, float zoom);
    // The groups' values carried down to the elements, as a layout does, without one.
    void refreshGroups();
    // Lays out again what lies under each element marked moved, from what its parent handed it at
    // the last layout; false if a mark needs the whole UI laid out.
    bool layoutMoved();
    void relayoutBelow(Object& object, glm::vec2 parentSize, glm::vec2 parentPivot, float zoom);
    // Places an object's rectangle in its parent's (`size` and `pivot`, which become what it hands
    // on) as every layout does; returns the zoom it hands on.
    float place(const LayoutParts& parts, float zoom, glm::vec2& size, glm::vec2& pivot);
    void navigate(Input& input);
    // The controls the focus may go to now, in draw order; whether the keys belong to them. `top`
    // is the focus panel up on top, controls or not (null when none is up).
    bool findFocusables(std::vector<Focusable>& out, const CanvasGroup*& top) const;
    // Follows the focus panel on top: one coming up over another keeps the control focused below
    // it, and when it goes the focus goes back there.
    void followScope(const CanvasGroup* top);
    bool reachable(const Component& handler, glm::vec2 at) const;
    void moveFocus(const std::vector<Focusable>& all, glm::vec2 direction);
    void drawFocus(Draw2D& draw) const;
    static bool takesPointers(const Element& e);
    RectTransform::ScreenRect drawnRect(const Element& e) const;
    const Element* raycastFrom(glm::vec2 screenPoint) const;
    static Component* handlerFor(Object& object);
    const Button* heldButton(const Press& press) const;

    std::vector<Element> elements_;
    std::vector<GroupEntry> groups_;
    std::vector<GroupState> groupStates_;
    bool faded_ = false;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> sortedCanvases_;
    bool canvasesDirty_ = true;
    std::map<int, Press> presses_;
    std::map<int, bool> downOnControl_;
    std::uint64_t routedFrame_ = 0;
    glm::ivec2 laidOutScreen_{0};
    ScreenInsets laidOutInsets_;
    RectTransform::ScreenRect safe_;
    // The root canvas being laid out, whose children go into the safe area, and that area in its units.
    const Object* layingOutCanvas_ = nullptr;
    glm::vec2 safeSize_{0.0f}, safePivot_{0.5f};
    long layoutCount_ = 0;
    long elementsPlaced_ = 0;
    std::vector<Ref<Transform>> moved_;
    std::vector<const Button*> held_;
    Ref<Component> focus_;
    bool navigating_ = false;
    bool focusShown_ = true;
    glm::vec2 lastStick_{0.0f};
    std::vector<const Component*> firsts_;
    // The focus panel on top at the last frame (compared, never read), and under it the panels it
    // came up over, each with the control that was focused there.
    const CanvasGroup* scope_ = nullptr;
    struct Below {
        const CanvasGroup* scope;
        Ref<Component> focus;
    };
    std::vector<Below> below_;
    Ref<Component> walked_;   // the focus the panel on top had at its last walked frame
    Ref<Component> returnTo_; // the control the focus goes back to once it can be reached
};

} // namespace engine
