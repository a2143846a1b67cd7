#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include "guidance/GoalRoute.h"

namespace engine {
class Camera;
}

// The way to the current step of the chapter's goal (what the chapter's route of steps says): a pin over
// the step's object with its distance in metres while it is in view, and an arrow near the
// screen's edge pointing the way round while it is not; under the goal line, the goal's steps,
// each ticked when done. All of it hides while a panel covers the game, and when there is no
// step to go to.
class GoalMarker : public engine::Component {
    GRIP_COMPONENT(GoalMarker)

    // Anchored at the canvas's bottom-left corner, the pin with its pivot on the point it marks.
    engine::Ref<engine::RectTransform> pin;
    engine::Ref<engine::Text> pinDistance;
    // The pin's drawings and its distance's box: a point high in the view, where the goal line or
    // a tip would cover them, gets the pin upside down under it, the distance below.
    std::vector<engine::Ref<engine::Image>> pinImages;
    engine::Ref<engine::RectTransform> pinDistanceBox;
    // Canvas units under the screen's top that the pin and its distance keep clear of.
    float topClear = 20.0f;
    engine::Ref<engine::RectTransform> arrow;
    engine::Ref<engine::Image> arrowImage;
    engine::Ref<engine::Text> arrowDistance;
    // The distance's box, set beside the arrow on the side of the screen's centre.
    engine::Ref<engine::RectTransform> arrowDistanceBox;
    engine::Ref<engine::RectTransform> list;
    engine::Ref<engine::Text> listText;
    engine::Ref<engine::CanvasGroup> listGroup;
    // The panels the list gives way to while they show: the lift's, which rises into its corner
    // when the controls are large.
    std::vector<engine::Ref<engine::CanvasGroup>> listGivesWayTo;
    // The panels that cover the game when shown (the pause, the settings, the end panels); a pause
    // or an advertisement covers it too.
    std::vector<engine::Ref<engine::CanvasGroup>> covers;
    // What the marker keeps off (the controls, the message box, the tip panels): the arrow slides
    // in toward the centre of the screen until it is clear of them, the pin turns under its point
    // or gives way to the arrow.
    std::vector<engine::Ref<engine::RectTransform>> keepClear;
    // Canvas units from the screen's edge to the arrow's centre.
    float edgeMargin = 80.0f;
    // Seconds a pin must fit where the arrow shows for the same point before it takes the arrow's place.
    static constexpr float kPinSettle = 0.25f;
    // Canvas units between the arrow's disc and its distance's box, which stands on the side of
    // the screen's centre.
    float distanceGap = 8.0f;
    // The list's box grows with its lines: canvas units a line, and above and below them.
    float lineHeight = 30.0f;
    float listPadding = 16.0f;

    static constexpr const char* kDone = "\u2713 ";
    static constexpr const char* kToDo = "\u2610 ";

    // The route shown is the one that came last; `owner` is the component that offers it, so a
    // route that goes with its scene object is never read.
    void follow(engine::Component& owner, const GoalRoute& route);
    void unfollow(const engine::Component& owner);

protected:
    // It runs while the game is paused too, so the pause panel fading in hides it.
    void onCreate() override { setRunsWhilePaused(true); }
    void onStart() override;
    void onLateUpdate() override;

private:
    void hideAll();
    void showListBox(bool on);
    bool listShown() const;
    void show(engine::RectTransform* rect, bool on);
    bool covered() const;
    void showList(const GoalRoute& route);
    // Places the pin or the arrow for a point of the world (or the foot of the thing under it, when
    // only that is in view); false when there is no view to use.
    bool point(glm::vec3 world, glm::vec3 foot);
    // Places the pin upright over its point, or upside down under it; false when either way up
    // something it keeps clear of would cover it.
    bool placePin(glm::vec2 at, float canvasHeight, float scale);
    // Whether a box (canvas units) meets the list or anything the marker keeps clear of.
    bool blocked(glm::vec2 lo, glm::vec2 hi, float scale) const;
    glm::vec2 clearOf(glm::vec2 at, glm::vec2 centre, glm::vec2 half, glm::vec2 boxOffset, glm::vec2 boxHalf,
                      float scale) const;
    static std::string metres(float distance);

    engine::Ref<engine::Component> owner_;
    const GoalRoute* route_ = nullptr;
    engine::Ref<engine::Object> shownTarget_;
    bool inView_ = false;
    float distance_ = 0.0f;
    // Whether the arrow showed for the point last frame, and how long the pin has fitted since
    // (while it waits, the marker is placed again each frame).
    bool arrowShown_ = false;
    bool pinWaits_ = false;
    float pinFitted_ = 0.0f;
    // Where the marker's rectangle (the safe area) starts on the screen, in pixels.
    glm::vec2 origin_{0.0f};
    std::string listShown_;
    // The route's lines this frame, and those and the language the shown text was made from.
    std::vector<GoalRoute::Line> lines_, listedLines_;
    std::string listedLanguage_;
    // The panel groups of the rectangles kept clear of, found at the start.
    std::vector<engine::Ref<engine::CanvasGroup>> keptGroups_;
    // What the last placing was worked out from: while the eye, the point, the screen and every
    // piece of the UI stay where they were, the pin or the arrow already stands where it belongs.
    struct Placed {
        bool valid = false;
        const engine::Camera* camera = nullptr;
        glm::vec3 eye{0.0f};
        glm::quat look{1.0f, 0.0f, 0.0f, 0.0f};
        float fieldOfView = 0.0f, nearClip = 0.0f;
        glm::vec3 world{0.0f}, foot{0.0f};
        glm::vec2 screen{0.0f};
        std::uint64_t ui = 0;
        bool operator==(const Placed&) const = default;
    };
    Placed placed_;
};
