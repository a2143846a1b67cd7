#include "guidance/GuidanceManager.h"

#include <algorithm>

GRIP_REGISTER(GuidanceManager) {
    b.field("inGameGuide", &GuidanceManager::inGameGuide);
    b.field("inGameTopGuide", &GuidanceManager::inGameTopGuide);
    b.field("Chapter_Guides", &GuidanceManager::Chapter_Guides);
    b.op("SetGuidues", &GuidanceManager::SetGuidues);
    b.op("CloseAllGuidues", &GuidanceManager::CloseAllGuidues);
    b.op("InGameGuide", &GuidanceManager::InGameGuide);
    b.op("InGameTopGuide", &GuidanceManager::InGameTopGuide);
}

// Chapters past the story ones show the last story chapter's guidance. A negative chapter has
// none, and an index past the list shows the last entry there is, so nothing is read past it.
void GuidanceManager::SetGuidues(int chapterIndex) {
    CloseAllGuidues();
    if (chapterIndex < 0 || Chapter_Guides.empty()) return;
    int last = static_cast<int>(Chapter_Guides.size()) - 1;
    int shown = std::min({chapterIndex, 3, last});
    if (engine::Object* guide = Chapter_Guides[static_cast<std::size_t>(shown)].get()) guide->setActive(true);
}

void GuidanceManager::CloseAllGuidues() {
    for (auto& g : Chapter_Guides)
        if (g) g->setActive(false);
}

void GuidanceManager::InGameGuide(const std::string& text) {
    if (inGameGuide && !tipsHeld_) inGameGuide->SetText(text);
}

void GuidanceManager::InGameTopGuide(const std::string& text) {
    if (inGameTopGuide && !tipsHeld_) inGameTopGuide->SetText(text);
}
