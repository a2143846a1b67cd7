/*
 * Builds a four-item chapter menu as scene text, taps its items and checks the locks, the preview
 * and the stored choice. Stored progress decides which items are locked; a tap pulses the item and
 * then switches the preview camera, overlay, name and highlight, and writes the "chapter" setting.
 * Progress has to be stored before the scene is loaded, while later changes go through the debug
 * override. The active states of the four items or cameras are compared as strings of 0 and 1,
 * item 0 first.
 */
#include "menus/chptSelector.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "support/SceneFixture.h"

namespace {

// The child names are part of the setup: the tests look up "lock" and "SelectImage" by name. The
// highlight starts switched off, so finding it active later means a choice was made.
std::string item(int k, const std::string& label) {
    return R"({"name": "Item)" + std::to_string(k) + R"(", "components": [{"type": "Button"}], "children": [
        {"name": "txtChapterNo", "components": [{"type": "Text", "text": ")" +
           label + R"("}]},
        {"name": "lock"},
        {"name": "SelectImage", "active": false, "components": [{"type": "Image"}]}]})";
}

// Cameras start inactive and have a render texture each, so a test can tell which one feeds the
// preview.
std::string camera(int k) {
    return R"({"name": "Cam)" + std::to_string(k) +
           R"(", "active": false, "components": [{"type": "Camera", "targetTexture": "rt)" +
           std::to_string(k) + R"("}]})";
}

// The labels carry their number in different surroundings ("1", "- 2 -", "Chapter 3"), so a
// chapter has to be read from the digit inside the text. The third label can be replaced to try
// one without a digit.
std::string menu(const std::string& thirdLabel = "Chapter 3") {
    return R"({"assets": {"rt0": {"type": "RenderTexture", "width": 8, "height": 8},
                           "rt1": {"type": "RenderTexture", "width": 8, "height": 8},
                           "rt2": {"type": "RenderTexture", "width": 8, "height": 8},
                           "rt3": {"type": "RenderTexture", "width": 8, "height": 8}},
      "objects": [)" +
           item(0, "1") + "," + item(1, "- 2 -") + "," + item(2, thirdLabel) + "," + item(3, "4") + "," +
           camera(0) + "," + camera(1) + "," + camera(2) + "," + camera(3) + R"(,
        {"name": "Preview", "components": [{"type": "RawImage"}], "children": [{"name": "Overlay", "active": false}]},
        {"name": "Name", "components": [{"type": "Text"}]},
        {"name": "Selector", "components": [{"type": "chptSelector",
          "Chpts": ["/Item0", "/Item1", "/Item2", "/Item3"], "rImage": "/Preview", "txtChapterName": "/Name",
          "TextureRendererCameras": ["/Cam0", "/Cam1", "/Cam2", "/Cam3"]}]}]})";
}

class ChapterScreen : public testsupport::SceneFixture {
protected:
    void open(std::optional<int> passed, const std::string& thirdLabel = "Chapter 3") {
        // With no value the key stays unset, as on a fresh install, which is a different case from
        // a stored 0.
        if (passed) settings.setInt("TotalPassChapter", *passed);
        load(menu(thirdLabel));
        step();
    }
    chptSelector& selector() { return component<chptSelector>("/Selector"); }
    // Gives one character for each k from 0 to 3, '1' for active. With a child name it reads that
    // child's own switch instead: locks() returning "0001" means that just the last item is
    // locked.
    std::string pattern(const char* prefix, const char* child = nullptr) {
        std::string s;
        for (int k = 0; k < 4; ++k) {
            engine::Object& o = object(std::string("/") + prefix + std::to_string(k));
            s += (child ? o.child(child)->activeSelf() : o.activeSelf()) ? '1' : '0';
        }
        return s;
    }
    std::string locks() { return pattern("Item", "lock"); }
    std::string cameras() { return pattern("Cam"); }
    // A tap pulses the item for 0.2 s before the choice is made.
    void tap(int k) {
        component<engine::Button>("/Item" + std::to_string(k)).onClick.fire();
        // 0.22 s is a little over the pulse, so the choice is made when tap returns but the
        // highlight has barely begun to fill.
        stepSeconds(0.22);
    }
    engine::Image& highlight(int k) {
        return component<engine::Image>("/Item" + std::to_string(k) + "/SelectImage");
    }
    bool overlay() { return object("/Preview/Overlay").activeSelf(); }
    std::string name() { return component<engine::Text>("/Name").text(); }
};

struct UnlockCase {
    const char* label;
    std::optional<int> passed;
    const char* locks;
};

class Unlock : public ChapterScreen, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(Unlock, ItemsUpToTheStoredProgressAreOpen) {
    open(GetParam().passed);
    EXPECT_EQ(locks(), GetParam().locks);
}

// Item k is open when k is at most the stored progress: with 2, items 0 to 2 are open and the
// result is "0001". A missing value acts as 0, -1 locks even the first item, and a value past the
// last item opens them all.
INSTANTIATE_TEST_SUITE_P(Progress, Unlock,
                         ::testing::Values(UnlockCase{"freshInstall", std::nullopt, "0111"},
                                           UnlockCase{"reachedTwo", 2, "0001"},
                                           UnlockCase{"reachedThree", 3, "0000"},
                                           UnlockCase{"pastTheEvents", 6, "0000"},
                                           UnlockCase{"negative", -1, "1111"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ChapterScreen, TappingTheOpenThirdItemPreviewsMarketAdventureAndStoresChapterTwo) {
    open(2);
    tap(2);
    EXPECT_EQ(cameras(), "0010");
    EXPECT_FALSE(overlay());
    EXPECT_EQ(name(), "Market Adventure");
    // The stored chapter counts from zero: the label "Chapter 3" is stored as 2.
    EXPECT_EQ(settings.getInt("chapter", -1), 2);
    EXPECT_EQ(selector().selectedChpt, 2);
    EXPECT_EQ(component<engine::RawImage>("/Preview").texture(),
              component<engine::Camera>("/Cam2").targetTexture());
    EXPECT_NEAR(object("/Item2").transform().localScale().x, 1.0f, 1e-4) << "the pulse comes back";
    EXPECT_TRUE(highlight(2).object().activeSelf());
    EXPECT_LT(highlight(2).fillAmount(), 0.1f);
    // The sweep needs most of a second; by now it has ended and the highlight is full.
    stepSeconds(0.85);
    EXPECT_FLOAT_EQ(highlight(2).fillAmount(), 1.0f);
}

TEST_F(ChapterScreen, ALockedItemIsPreviewedBehindItsLockButStoresChapterZero) {
    open(2);
    // A nonzero chapter is stored first, so the 0 read at the end must have been written by the
    // tap.
    settings.setInt("chapter", 2);
    tap(3);
    EXPECT_EQ(cameras(), "0001");
    EXPECT_TRUE(overlay());
    EXPECT_EQ(name(), "Midnight Thriller");
    EXPECT_TRUE(selector().isLocked);
    EXPECT_EQ(selector().selectedChpt, 0);
    EXPECT_EQ(settings.getInt("chapter", -1), 0);
}

TEST_F(ChapterScreen, ANegativeProgressStoresChapterZeroForEveryItem) {
    // Below zero even item 0 is locked, so its tap takes the locked path.
    open(-4);
    tap(0);
    EXPECT_TRUE(overlay());
    EXPECT_EQ(settings.getInt("chapter", -1), 0);
}

// The fill step reads the selector's highlight each time, so the first sweep, still running,
// writes into the second item's highlight, not into the hidden first one.
TEST_F(ChapterScreen, ASecondChoiceWithinTheSweepHidesTheFirstHighlightAndLeavesItPartFilled) {
    open(3);
    tap(0);
    stepSeconds(0.2);
    // The second choice falls about 0.4 s into the first sweep, which is why the first highlight
    // is left partly filled, below 0.6.
    tap(1);
    EXPECT_FALSE(highlight(0).object().activeSelf());
    EXPECT_TRUE(highlight(1).object().activeSelf());
    float leftAt = highlight(0).fillAmount();
    stepSeconds(1.0);
    EXPECT_FLOAT_EQ(highlight(0).fillAmount(), leftAt) << "the first sweep went on in the new highlight";
    EXPECT_LT(leftAt, 0.6f);
    EXPECT_FLOAT_EQ(highlight(1).fillAmount(), 1.0f);
    EXPECT_EQ(settings.getInt("chapter", -1), 1);
}

TEST_F(ChapterScreen, ALabelWithoutADigitKeepsTheStoredChapterAndSaysSo) {
    open(3, "Chapter three");
    // The valid tap sets chapter 1 and its camera; the tap on the unreadable label must then leave
    // both alone and log one message.
    tap(1);
    tap(2);
    EXPECT_EQ(settings.getInt("chapter", -1), 1);
    EXPECT_EQ(cameras(), "0100");
    EXPECT_EQ(log.count("Chapter label \"Chapter three\" names no chapter; the chosen chapter stays 1"), 1);
}

TEST_F(ChapterScreen, TheDebugOverrideStoresProgressAndOpensMoreButNeverLocksAgain) {
    open(1);
    selector().degubcurrent_chpter = 3;
    selector().debugchpter = true;
    // The override is served during a step, which also clears its flag, so it has to be set again
    // for the second try.
    step();
    EXPECT_FALSE(selector().debugchpter);
    EXPECT_EQ(settings.getInt("TotalPassChapter", -1), 3);
    EXPECT_EQ(locks(), "0000");
    selector().degubcurrent_chpter = 0;
    selector().debugchpter = true;
    step();
    // Progress 0 would lock items 1 to 3 on a fresh load, but the override just takes locks away.
    EXPECT_EQ(locks(), "0000");
}

TEST_F(ChapterScreen, OpeningTheScreenShowsTheStoredChapterChosenUnlessAnEventIsStored) {
    open(3);
    settings.setInt("chapter", 1);
    // The stored choice is shown within the call itself, with no tap, pulse or step.
    selector().ShowStoredChapter();
    EXPECT_EQ(cameras(), "0100");
    EXPECT_EQ(name(), "Misty Mystery");
    EXPECT_TRUE(highlight(1).object().activeSelf());
    // Chapter 5 lies beyond the four items here, so the preview stays on item 1 and the setting is
    // not overwritten.
    settings.setInt("chapter", 5);
    selector().ShowStoredChapter();
    EXPECT_EQ(cameras(), "0100");
    EXPECT_EQ(settings.getInt("chapter", -1), 5);
}

} // namespace
