#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

class GameSettings;

// The on-screen controls a player's thumbs use (the joystick and the hand, jump and crouch
// buttons), arranged as the player's settings say: grown or shrunk around the screen corner they
// belong to, faded, and for left-handed play mirrored to the other side, so the joystick sits on
// the right and the buttons on the left. The scene places each control for the right hand; that
// placement is kept and every arrangement starts again from it.
//
// Grown large, the controls reach the panels the game shows beside them, so each arrangement also
// keeps those clear: a control under a panel listed in `panelsOver` slides sideways toward its own
// edge of the screen, a panel in `panelsAbove` rises above the controls below it (and shrinks if
// the screen's top stops it), and a panel in `panelsBetween` moves sideways into the gap between
// the controls beside it (and shrinks if the gap is narrower than it).
//
// A panel that grows with the player's text size (RectTransform::growsWithText) is arranged at its
// grown size. Grown, a panel in `panelsOver` also keeps clear of the `neighbours` beside it (the
// goal's list, the pause button, the lift's panel) and of the room a control sliding out from under
// it needs: it moves sideways into the gap between them and shrinks if the gap is narrower than it.
// A panel in `panelsBetween` or `panelsRising` anchored to the screen's bottom grows upward from
// where its bottom was.
class ScreenControls : public engine::Component {
    GRIP_COMPONENT(ScreenControls)

    std::vector<engine::Ref<engine::RectTransform>> controls;
    // The two hands' launch buttons, among the controls: mirrored, they trade places, so the left
    // hand's button stays left of the right hand's.
    engine::Ref<engine::RectTransform> leftHandButton;
    engine::Ref<engine::RectTransform> rightHandButton;
    // The panels kept clear of the controls (direct children of the canvas, as the controls are).
    std::vector<engine::Ref<engine::RectTransform>> panelsOver;
    std::vector<engine::Ref<engine::RectTransform>> panelsAbove;
    std::vector<engine::Ref<engine::RectTransform>> panelsBetween;
    std::vector<engine::Ref<engine::RectTransform>> neighbours;
    // Each hangs from its top corner (the goal's list): grown down onto a control, it shrinks toward
    // that corner to keep above it. A neighbour that hangs so is no wall for a control sliding beside.
    std::vector<engine::Ref<engine::RectTransform>> panelsHanging;
    // Arranged last, each rises from where the scene puts it to the lowest place where it fits at
    // its size beside the controls and every panel arranged before it (the Get button above the
    // message box, the captions' strip above the controls), and shrinks only where no place is left.
    std::vector<engine::Ref<engine::RectTransform>> panelsRising;

    // Canvas units kept between a control and a panel, and between a panel and the screen's edge.
    static constexpr float kClearance = 20.0f;
    // How long the controls take to fade out when a game controller is picked up, and back.
    static constexpr double kPadFadeSeconds = 0.4;

    // Read from the stored settings when the scene starts, and again from the settings panel
    // whenever the player changes them.
    void applySettings(const GameSettings& settings);

protected:
    void onStart() override;
    // A screen of another shape (a resized window, another phone) moves the gaps between the
    // corners, so the arrangement is made again for it.
    void onLateUpdate() override;

private:
    struct Placement {
        engine::Ref<engine::RectTransform> rect;
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        glm::vec3 scale;
        engine::Ref<engine::CanvasGroup> group;
        float alpha;
        float zoom = 1.0f; // as the text size grows it, for this arrangement
    };
    struct Box {
        glm::vec2 min, max;
        bool overlaps(const Box& o, float gap) const {
            return min.x < o.max.x + gap && o.min.x < max.x + gap && min.y < o.max.y + gap &&
                   o.min.y < max.y + gap;
        }
    };
    // A control as this arrangement places it.
    struct Placed {
        engine::RectTransform* rect;
        Box box;
    };
    static Placement placementOf(engine::RectTransform& rect);
    const Placement* authoredFor(const engine::RectTransform* rect) const;
    glm::vec2 canvasSize() const;
    // Where an element sits on a canvas of this size when placed so, in canvas units from the
    // canvas's bottom-left corner.
    static Box boxOf(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                     glm::vec2 sizeDelta, float scale, glm::vec2 canvas, float zoom = 1.0f);
    static Box boxOf(const Placement& p, glm::vec2 canvas) {
        return boxOf(p.anchorMin, p.anchorMax, p.pivot, p.anchoredPosition, p.sizeDelta, p.scale.x, canvas,
                     p.zoom);
    }
    // Where an element stands now, as this arrangement and the text size have placed it.
    Box boxNow(const engine::RectTransform& rect, glm::vec2 canvas) const;
    float zoomOf(const engine::RectTransform& rect) const;
    bool neighboursChanged() const;
    void arrange();
    Box keepBeside(const Placement& panel, glm::vec2 canvas);
    void slideFromUnder(const Box& over);
    void riseAbove(const Placement& panel, glm::vec2 canvas);
    void fitBetween(const Placement& panel, glm::vec2 canvas);
    void riseToFit(const Placement& panel, glm::vec2 canvas);
    void hangAbove(const Placement& panel, glm::vec2 canvas);
    bool hangs(const engine::RectTransform* rect) const;
    // Grown with the text, a panel anchored to the screen's bottom keeps its bottom where it was.
    static Box grownFromBottom(const Placement& panel, glm::vec2 canvas);
    // Puts a panel's centre at this point of the canvas, at this share of its scene's scale.
    // At this width (zoomed, before its scale) where given and narrower than it grew.
    void place(const Placement& panel, glm::vec2 canvas, glm::vec2 centre, float scale, float width = 0.0f);
    static float narrowed(const Placement& panel, const Box& grown, float room);

    std::vector<Placement> authored_;
    std::vector<Placement> over_, above_, between_, rising_, hanging_;
    std::vector<Placed> placed_;
    std::vector<Box> arranged_;             // the panels as this arrangement has placed them so far
    std::vector<Box> inBand_;               // what stands in a band a rising panel tries
    std::vector<glm::vec2> neighbourSizes_; // the neighbours' sizes this arrangement was made for
    float size_ = 1.0f, opacity_ = 1.0f, textScale_ = 1.0f;
    // 1 shown, 0 faded out for the game controller.
    float padShown_ = 1.0f;
    void showAlpha();
    bool leftHanded_ = false;
    glm::vec2 arrangedFor_{0.0f};
};
