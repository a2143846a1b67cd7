#pragma once

#include <string>
#include <vector>

#include "guidance/InGameGuide.h"
#include "platform/scene/Component.h"

// Shows only the current chapter's guidance object, and passes tip texts to the two tip panels.
class GuidanceManager : public engine::Component {
    GRIP_COMPONENT(GuidanceManager)

    engine::Ref<::InGameGuide> inGameGuide;
    engine::Ref<::InGameGuide> inGameTopGuide;
    std::vector<engine::Ref<engine::Object>> Chapter_Guides;

    void SetGuidues(int chapterIndex);
    void CloseAllGuidues();
    void InGameGuide(const std::string& text);
    void InGameTopGuide(const std::string& text);
};
