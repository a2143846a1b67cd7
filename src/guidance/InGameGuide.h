#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// A tip panel: its moving panel "BGPanel" slides in from the "startPanel" marker with the tip's
// text and, unless it is set to stay, slides away to the "hidePanel" marker after a delay. It
// slides away at full size and only shrinks to nothing once it is there, so a tip never shrinks
// while it still says something. A panel set to stay (the goal line) that is already shown takes
// a new text where it stands: the goal does not slide away and back with each step.
class InGameGuide : public engine::Component {
    GRIP_COMPONENT(InGameGuide)

    static constexpr const char* kPrefix = "Tips: ";
    static constexpr double kSlideSeconds = 0.5;

    void SetText(const std::string& text);
    void ShowInGameGuide();

protected:
    void onStart() override;
    void onUpdate() override;

private:
    // Runs as the delayed call "DisableInGameGuide". A new tip cancels the hide an earlier one
    // still had pending (and a hide already under way), so every tip stays its full delay.
    void DisableInGameGuide();
    static glm::vec2 placeOf(const engine::Object& o);
    void slideTo(engine::Object& panel, glm::vec2 to);
    void scaleTo(engine::Object& panel, glm::vec3 to, double seconds, double delay = 0.0);
    // Stops the panel's slide and scale, so a new one does not fight the last.
    void stopMoving();

    bool ShowPanel = false;
    bool HidelPanel = false;
    bool NoHides = false;
    float disableTime = 2.0f;
    engine::Ref<engine::Object> bgPanel;
    engine::Ref<engine::Object> hidePanel;
    engine::Ref<engine::Object> startPanel;
    engine::Ref<engine::Object> textDetails;
    int slideTween_ = 0;
    struct Slide {
        engine::Ref<engine::RectTransform> rect;
        glm::vec2 from{0.0f}, to{0.0f};
    };
    Slide slide_;
    int scaleTween_ = 0;
    bool standing_ = false; // a staying panel is shown (or on its way in)
};
