#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

// A tip panel: its moving panel "BGPanel" slides in from the "startPanel" marker with the tip's
// text and, unless it is set to stay, slides away to the "hidePanel" marker after a delay.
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
    // Runs as the delayed call "DisableInGameGuide"; pending ones are never cancelled, so an
    // earlier tip's hide also hides a later tip.
    void DisableInGameGuide();
    static glm::vec2 placeOf(const engine::Object& o);
    void slideTo(engine::Object& panel, glm::vec2 to);

    bool ShowPanel = false;
    bool HidelPanel = false;
    bool NoHides = false;
    float disableTime = 2.0f;
    engine::Ref<engine::Object> bgPanel;
    engine::Ref<engine::Object> hidePanel;
    engine::Ref<engine::Object> startPanel;
    engine::Ref<engine::Object> textDetails;
};
