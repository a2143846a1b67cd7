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

    // While held, tip texts are dropped: the level is being laid out as the earlier chapters left
    // it, and the tips that their replayed events ask for belong to those chapters.
    void holdTips(bool held) { tipsHeld_ = held; }

private:
    bool tipsHeld_ = false;
};
