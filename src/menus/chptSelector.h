#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

// The menu's chapter screen: the four story chapters as buttons, as many of them open as the
// stored progress allows. A tap pulses the item, sweeps in its highlight, shows the chapter's
// live preview (its own camera's picture, its name and, for a locked one, the lock overlay) and
// stores the chapter for the play scene; a locked chapter is previewed but stores chapter 0.
class chptSelector : public engine::Component {
    GRIP_COMPONENT(chptSelector)

    static constexpr const char* pref_totalChptPass = "TotalPassChapter";
    static constexpr const char* pref_currentChpt = "chapter";
    // The chapter screen has four slots whatever the scene lists.
    static constexpr int kChapterSlots = 4;
    static constexpr float kPulseScale = 1.2f;
    static constexpr double kPulseSeconds = 0.1;
    static constexpr double kHighlightSeconds = 0.8;

    int selectedChpt = 0;
    std::string chpterNumber;
    bool isLocked = false;
    engine::Ref<engine::Image> SelectedImage;
    std::vector<engine::Ref<engine::Object>> Chpts;
    engine::Ref<engine::RawImage> rImage;
    std::vector<engine::Ref<engine::Object>> TextureRendererCameras;
    engine::Ref<engine::Text> txtChapterName;
    bool debugchpter = false;
    int degubcurrent_chpter = 0;

    // Bound to the chapter screen's opening: the stored chapter is shown chosen, so the preview
    // is of the chapter that Play starts. An event chapter in store shows no choice.
    void ShowStoredChapter();

    const std::string& chapterName(int k) const { return chapterNames[static_cast<std::size_t>(k)]; }
    // The story chapters' names by index, for screens that name a chapter without a selector.
    static const char* storyChapterName(int k);
    engine::Image* highlight() const { return highlightImage.get(); }

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void SetupChapters();
    void UnlockPassedChapters();
    void SetHighlightFill(float amount);
    void OnChapterClicked(int k);
    void SelectChapter(int k);
    void ShowPreview();

    std::array<std::string, kChapterSlots> chapterNames{storyChapterName(0), storyChapterName(1),
                                                        storyChapterName(2), storyChapterName(3)};
    engine::Ref<engine::Image> highlightImage;
};
