/*
 * Loads small scenes written as JSON, shows tips and chapter guides in them, and checks text,
 * position and scale after simulated time has passed. The tests on the first fixture act through
 * the manager, which refers to two panels and four guide objects, and read the result from a
 * panel's BGPanel child. The two panels differ in name and in the NoHides flag, which decides
 * whether a shown text slides out again. The last test has no manager: it calls the panel
 * component directly and reads anchored positions instead of local ones.
 */
#include "guidance/GuidanceManager.h"
#include "guidance/InGameGuide.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace {

// The background starts exactly at hidePanel's place with zero scale, so it begins in the state a
// finished hide must return to. The name goes into the JSON unescaped and must hold no quotes or
// backslashes.
std::string panel(const std::string& name, bool noHides) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "InGameGuide", "NoHides": )" +
           (noHides ? "true" : "false") +
           R"(}], "children": [
        {"name": "BGPanel", "transform": {"position": [-800, 0, 0], "scale": [0, 0, 0]},
         "children": [{"name": "TextDetails", "components": [{"type": "Text"}]}]},
        {"name": "hidePanel", "transform": {"position": [-800, 0, 0]}},
        {"name": "startPanel", "transform": {"position": [-600, 40, 0]}}]})";
}

class Tips : public testsupport::SceneFixture {
protected:
    // One test calls this again to begin each round with a new scene, so whatever a round relies
    // on has to be set here.
    void SetUp() override {
        load(R"({"objects": [)" + panel("Main", false) + "," + panel("Top", true) + R"(,
          {"name": "Guides", "components": [{"type": "GuidanceManager", "inGameGuide": "/Main", "inGameTopGuide": "/Top",
             "Chapter_Guides": ["/Guides/G0", "/Guides/G1", "/Guides/G2", "/Guides/G3"]}],
           "children": [{"name": "G0"}, {"name": "G1"}, {"name": "G2"}, {"name": "G3"}]}]})");
        step();
    }
    GuidanceManager& guides() { return component<GuidanceManager>("/Guides"); }
    // Gives one digit per guide, G0 first, so "0001" means that G3 alone is on. A single
    // comparison thus also catches a guide wrongly left on.
    std::string active() {
        std::string s;
        for (int k = 0; k < 4; ++k)
            s += object("/Guides/G" + std::to_string(k)).activeSelf() ? '1' : '0';
        return s;
    }
    engine::Transform& bg(const std::string& p) { return object(p + "/BGPanel").transform(); }
    std::string label(const std::string& p) {
        return component<engine::Text>(p + "/BGPanel/TextDetails").text();
    }
};

TEST_F(Tips, OnlyTheChaptersGuidanceIsShownAndLaterChaptersShowTheLastStoryOne) {
    guides().SetGuidues(0);
    EXPECT_EQ(active(), "1000");
    // Chapter 5 lies past the last index, 3, and falls back to G3; a negative chapter turns every
    // guide off.
    guides().SetGuidues(5);
    EXPECT_EQ(active(), "0001");
    guides().SetGuidues(-1);
    EXPECT_EQ(active(), "0000");
    // A guide is switched on first, since after -1 there would be nothing left for the closing
    // call to do.
    guides().SetGuidues(2);
    guides().CloseAllGuidues();
    EXPECT_EQ(active(), "0000");
}

TEST_F(Tips, ATipSlidesInWithItsPrefixAndSlidesOutAfterItsDelay) {
    guides().InGameGuide("Pull the lever");
    EXPECT_EQ(label("/Main"), "Tips: Pull the lever");
    step();
    stepSeconds(0.5);
    EXPECT_NEAR(bg("/Main").localPosition().x, 0.0f, 1e-3);
    // The height comes from startPanel, while the x of 0 is taken from neither marker.
    EXPECT_NEAR(bg("/Main").localPosition().y, 40.0f, 1e-3);
    EXPECT_NEAR(bg("/Main").localScale().x, 1.0f, 1e-4);
    stepSeconds(1.5); // two seconds after the call the hide starts
    // The slide out takes 0.5 s; the rest is margin.
    stepSeconds(0.55);
    EXPECT_NEAR(bg("/Main").localPosition().x, -800.0f, 1e-3);
    EXPECT_NEAR(bg("/Main").localScale().x, 0.0f, 1e-4);
    // A hidden panel is moved away and scaled to nothing, but its object stays active.
    EXPECT_TRUE(object("/Main/BGPanel").activeSelf());
}

TEST_F(Tips, APanelThatStaysShowsTheTextAloneAndIsNotHidden) {
    guides().InGameTopGuide("Chapter two");
    EXPECT_EQ(label("/Top"), "Chapter two");
    // Far longer than the two seconds after which the other panel hides.
    stepSeconds(5);
    EXPECT_NEAR(bg("/Top").localPosition().x, 0.0f, 1e-3);
    // The next step's goal is written where the goal stands, with no slide away and back.
    guides().InGameTopGuide("Chapter two, step two");
    // Checked frame by frame, because a slide out and back could be over before a single check at
    // the end. At 30 frames to 0.5 s, 40 frames outlast one slide.
    for (int frame = 0; frame < 40; ++frame) {
        step();
        ASSERT_NEAR(bg("/Top").localPosition().x, 0.0f, 1e-3) << "frame " << frame;
        ASSERT_NEAR(bg("/Top").localScale().x, 1.0f, 1e-4);
    }
    EXPECT_EQ(label("/Top"), "Chapter two, step two");
}

TEST_F(Tips, AHidingTipKeepsItsFullSizeUntilItHasSlidOut) {
    guides().InGameGuide("Pull the lever");
    stepSeconds(2.0);
    for (int frame = 0; frame < 30; ++frame) { // the 0.5 s of the slide out
        step();
        // Zero scale is allowed once the panel is within a thousandth of its hidden place at -800;
        // anywhere to the right of that it must be full size.
        if (bg("/Main").localPosition().x > -800.0f + 1e-3) {
            ASSERT_NEAR(bg("/Main").localScale().x, 1.0f, 1e-4) << "shrunk on its way out, frame " << frame;
        }
    }
    stepSeconds(0.1);
    EXPECT_NEAR(bg("/Main").localScale().x, 0.0f, 1e-4);
}

TEST_F(Tips, ALaterTipStaysItsFullDelayWhateverTheEarlierTipHadPending) {
    // The second tip comes before the first one's hide is due, and while that hide slides away.
    for (double secondAt : {1.5, 2.2}) {
        SCOPED_TRACE("second tip at " + std::to_string(secondAt) + " s");
        SetUp();
        guides().InGameGuide("first");
        stepSeconds(secondAt);
        guides().InGameGuide("second");
        stepSeconds(1.9); // past the first tip's hide and its slide, short of the second's own
        EXPECT_EQ(label("/Main"), "Tips: second");
        EXPECT_NEAR(bg("/Main").localPosition().x, 0.0f, 1e-3) << "the second tip is still in place";
        EXPECT_NEAR(bg("/Main").localScale().x, 1.0f, 1e-4);
        // Now 2.6 s after the second tip, which covers its delay of 2 s and its slide of 0.5 s.
        stepSeconds(0.7); // its own hide, two seconds after it
        EXPECT_NEAR(bg("/Main").localPosition().x, -800.0f, 1e-3);
        EXPECT_NEAR(bg("/Main").localScale().x, 0.0f, 1e-4);
    }
}

} // namespace

namespace {

// A tip panel laid out on a canvas, anchored to the top-left corner of its parent.
const char* kAnchoredTips = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Tip", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                                    "anchoredPosition": [500, -100], "sizeDelta": [800, 100]}, {"type": "InGameGuide"}],
     "children": [
       {"name": "BGPanel", "transform": {"scale": [0, 0, 0]},
        "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [-1500, -30],
                        "sizeDelta": [800, 100]}],
        "children": [{"name": "TextDetails", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
       {"name": "hidePanel", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                                              "anchoredPosition": [-1500, -30], "sizeDelta": [10, 10]}]},
       {"name": "startPanel", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                                               "anchoredPosition": [-1200, -60], "sizeDelta": [10, 10]}]}]}]}]})";

using AnchoredTips = testsupport::SceneFixture;

TEST_F(AnchoredTips, ATipOnCornerAnchorsSlidesToAnchoredXZeroAndHidesAtItsMarker) {
    load(kAnchoredTips);
    step();
    auto& tip = component<InGameGuide>("/Canvas/Tip");
    auto& rect = component<engine::RectTransform>("/Canvas/Tip/BGPanel");
    tip.SetText("Look up");
    stepSeconds(0.55);
    // The markers stand at -1200 and -1500, so 0 can come from neither of them. It must be read as
    // an anchored position, which on corner anchors need not equal the local one.
    EXPECT_NEAR(rect.anchoredPosition().x, 0.0f, 1e-2);
    EXPECT_NEAR(rect.anchoredPosition().y, -60.0f, 1e-2) << "at the start marker's height";
    // About 2.65 s after the call, past the delay and the slide out. Both coordinates must now
    // match hidePanel.
    stepSeconds(2.1);
    EXPECT_NEAR(rect.anchoredPosition().x, -1500.0f, 1e-2);
    EXPECT_NEAR(rect.anchoredPosition().y, -30.0f, 1e-2);
}

} // namespace
